// The pool of loaded networks shared by every thread of the program (calling convention: see
// learned_model.h). A network must not run on two threads at once and loading one costs more
// than a use, while the station's work runs on the work pool's threads and on new ones: so a use
// leases a network from the pool (or loads one when all are in use) and gives it back at its
// end. The pool keeps as many networks of a model as were ever in use at once.
#pragma once

#include "face/models/learned_model.h"

#include <optional>
#include <string>

namespace kivrano {

// A network of one model for the length of one use. A model that did not load is not kept, so
// the next lease looks for the file again (it may be mended by then); networks loaded from
// another models folder than the present one are dropped.
class ModelLease {
public:
    explicit ModelLease(LearnedModel model);
    ~ModelLease();
    ModelLease(const ModelLease&) = delete;
    ModelLease& operator=(const ModelLease&) = delete;
    // The network; null when the model is not available.
    cv::dnn::Net* Net() { return net_ ? &*net_ : nullptr; }

private:
    LearnedModel model_;
    std::string folder_;  // the models folder it was loaded from
    std::optional<cv::dnn::Net> net_;
};

}  // namespace kivrano

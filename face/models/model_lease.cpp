// The shared pool of loaded networks (see model_lease.h).
#include "face/models/model_lease.h"

#include "face/models/entry_guard.h"

#include <algorithm>
#include <mutex>
#include <vector>

namespace kivrano {

namespace {

struct PooledNet {
    LearnedModel model;
    std::string folder;
    cv::dnn::Net net;
};

// Networks not in use, kept for the next lease.
std::mutex netPoolMutex;
std::vector<PooledNet> netPool;

// A pooled network of `model` loaded from `folder`, taken out of the pool; none when there is
// none. Networks of another folder are dropped on the way.
std::optional<cv::dnn::Net> TakePooled(LearnedModel model, const std::string& folder)
{
    const std::lock_guard lock(netPoolMutex);
    std::erase_if(netPool, [&](const PooledNet& p) { return p.folder != folder; });
    const auto found = std::find_if(netPool.begin(), netPool.end(),
                                    [&](const PooledNet& p) { return p.model == model; });
    if (found == netPool.end())
        return std::nullopt;
    std::optional<cv::dnn::Net> net = std::move(found->net);
    netPool.erase(found);
    return net;
}

}  // namespace

ModelLease::ModelLease(LearnedModel model) : model_(model)
{
    CatchAtEntry([this] {
        folder_ = ModelFolder();
        net_ = TakePooled(model_, folder_);
        if (!net_)
            net_ = LoadModel(model_);
    });
}

ModelLease::~ModelLease()
{
    if (!net_)
        return;
    // A network the pool cannot take (no memory for its entry) is simply released.
    CatchAtEntry([this] {
        const std::lock_guard lock(netPoolMutex);
        netPool.push_back({model_, folder_, std::move(*net_)});
    });
}

}  // namespace kivrano

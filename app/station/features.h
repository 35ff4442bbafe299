// The parts of the station that the main masks enter: the editor, the scaling mask, printing,
// saving and the settings mask. Each is a function the program's composition root installs at
// start-up (app/composition), so the station's dispatch does not depend on how each part is
// built and tests can put recorders in their place. A part that is not installed does nothing.
#pragma once

#include "app/core/photo_list.h"

#include <functional>

namespace kivrano {

struct StationFeatures {
    std::function<void(int entry)> open_editor;
    std::function<void()> open_scaling_mask;
    std::function<bool(AppState&)> print_sheets;
    std::function<void(AppState&)> save_photos;
    std::function<void()> open_settings;
};

StationFeatures& Features();

}  // namespace kivrano

// The USB import's start folder from the removable-drive lookup.
#include "app/station/usb_start.h"

namespace kivrano {

std::string UsbStartFolder(const std::string& excluded_letters)
{
    (void)excluded_letters;
    return {};
}

void InstallDriveRootResolver() {}

}  // namespace kivrano

// Button sets, default buttons and icons of message types.
#include "mask/dialogs/message_type.h"

#include <algorithm>

namespace kivrano {

MessageButtons FrameworkBoxButtons(unsigned type)
{
    const bool second = (type & kMessageDefault2) != 0;
    const bool third = (type & kMessageDefault3) != 0;
    switch (type & 0xF) {
        case kMessageOkCancel: return {{kIdOk, kIdCancel}, third ? kIdOk : kIdCancel};
        case kMessageYesNoCancel:
            return {{kIdYes, kIdNo, kIdCancel}, third ? kIdCancel : (second ? kIdYes : kIdCancel)};
        case kMessageYesNo: return {{kIdYes, kIdNo}, third ? kIdNo : (second ? kIdYes : kIdNo)};
        case kMessageYesNoOkCancel:
            return {{kIdYes, kIdNo, kIdOk, kIdCancel},
                    third ? kIdOk : (second ? kIdYes : kIdCancel)};
        default: return {{kIdOk}, kIdOk};
    }
}

MessageButtons PlatformBoxButtons(unsigned type)
{
    MessageButtons buttons;
    switch (type & 0xF) {
        case 1: buttons.ids = {kIdOk, kIdCancel}; break;
        case 2: buttons.ids = {kIdAbort, kIdRetry, kIdIgnore}; break;
        case 3: buttons.ids = {kIdYes, kIdNo, kIdCancel}; break;
        case 4: buttons.ids = {kIdYes, kIdNo}; break;
        case 5: buttons.ids = {kIdRetry, kIdCancel}; break;
        case 6: buttons.ids = {kIdCancel, kIdTryAgain, kIdContinue}; break;
        default: buttons.ids = {kIdOk}; break;
    }
    const std::size_t index = std::min<std::size_t>((type >> 8) & 0xF, buttons.ids.size() - 1);
    buttons.defaultId = buttons.ids[index];
    return buttons;
}

int MessageIconId(unsigned type)
{
    switch (type & 0xF0) {
        case kMessageIconStop: return 18201;
        case kMessageIconQuestion: return 18202;
        case kMessageIconExclamation: return 18203;
        case kMessageIconInformation: return 18204;
        default: return 0;
    }
}

}  // namespace kivrano

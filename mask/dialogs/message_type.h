// The type value of a message: bits 0 to 3 the button set, bits 4 to 7 the icon, bits 8 to 11
// the choice of the default button; and the ids of the buttons a message box returns.
#pragma once

#include <vector>

namespace kivrano {

enum MessageButtonId {
    kIdOk = 1,
    kIdCancel = 2,
    kIdAbort = 3,
    kIdRetry = 4,
    kIdIgnore = 5,
    kIdYes = 6,
    kIdNo = 7,
    kIdTryAgain = 10,
    kIdContinue = 11
};

// Type bits.
constexpr unsigned kMessageOk = 0x0;
constexpr unsigned kMessageOkCancel = 0x1;
constexpr unsigned kMessageYesNoCancel = 0x3;
constexpr unsigned kMessageYesNo = 0x4;
constexpr unsigned kMessageYesNoOkCancel = 0x7;
constexpr unsigned kMessageIconStop = 0x10;
constexpr unsigned kMessageIconQuestion = 0x20;
constexpr unsigned kMessageIconExclamation = 0x30;
constexpr unsigned kMessageIconInformation = 0x40;
constexpr unsigned kMessageDefault2 = 0x100;
constexpr unsigned kMessageDefault3 = 0x200;

struct MessageButtons {
    std::vector<int> ids;  // left to right
    int defaultId = kIdOk;
};

// The buttons of the framework's own box: sets 0, 1, 3, 4 and 7 with their default rules (bit
// 0x100 and 0x200 as that box reads them); any other set shows OK alone.
MessageButtons FrameworkBoxButtons(unsigned type);

// The buttons of the platform's message box for sets 0 to 6; the default is the first, second,
// third or fourth button by bits 8 to 11 (0x000, 0x100, 0x200, 0x300), the last one when the set
// has fewer. Other sets show OK alone.
MessageButtons PlatformBoxButtons(unsigned type);

// Resource id of the icon a type shows (18201 stop, 18202 question, 18203 exclamation, 18204
// information), 0 for none.
int MessageIconId(unsigned type);

}  // namespace kivrano

// Element numbers of the two main masks: the left button panel (30501) and the thumbnail page
// (30601).
#pragma once

namespace kivrano {

inline constexpr int kPanelMaskId = 30501;
inline constexpr int kPageMaskId = 30601;

namespace panel {
inline constexpr int kImportUsb = 0;
inline constexpr int kImportFolder = 1;
inline constexpr int kClear = 2;
inline constexpr int kPrint = 3;
inline constexpr int kSettings = 4;
inline constexpr int kEnd = 5;
inline constexpr int kEuPassport = 6;  // the four format buttons, in mode order
inline constexpr int kSpecialFormat = 9;
inline constexpr int kSpecialList = 10;
inline constexpr int kSave = 11;
inline constexpr int kFormatGroup = 1;  // static group box around the formats
}  // namespace panel

namespace page {
inline constexpr int kPicture = 0;  // slots 0..5
inline constexpr int kMinus = 6;
inline constexpr int kTurnClockwise = 12;
inline constexpr int kTurnCounterClockwise = 18;
inline constexpr int kCountText = 24;
inline constexpr int kPlus = 30;
inline constexpr int kBack = 36;
inline constexpr int kForward = 37;
inline constexpr int kResetAll = 38;
inline constexpr int kAllPlusOne = 39;
inline constexpr int kPageText = 40;
inline constexpr int kAllFillIn = 41;
inline constexpr int kAllFitIn = 42;
}  // namespace page

}  // namespace kivrano

// Which Qt application runs in this process, asked the same way everywhere: pictures, masks,
// dialogs, printing and the update all run also in processes without a screen (kivrano-tool,
// the hand-over copy before its window exists, tests), and leave out what needs one.
#pragma once

namespace kivrano {

// A QGuiApplication (or a QApplication) exists: fonts, cursors and screens can be used.
bool IsGuiApplication();

// A QApplication exists: widgets (message boxes, file, folder, print and progress dialogs) can be
// shown. False for a QGuiApplication without widgets and for a QCoreApplication.
bool IsWidgetApplication();

}  // namespace kivrano

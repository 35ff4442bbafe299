// The one QApplication of a test program that shows widgets. Programs built with QT create it
// before the first test (on the offscreen platform under CTest) and keep it to the end, because
// dialogs and masks may live as long as it.
#pragma once

class QApplication;

namespace kivrano::test {

QApplication& TestApplication();

}  // namespace kivrano::test

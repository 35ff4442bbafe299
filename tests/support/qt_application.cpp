// The Qt application of the widget tests and the sanitizer settings that go with Qt (see
// qt_application.h). Linked as object code, so the global test environment registers itself.
#include "tests/support/qt_application.h"

#include <QApplication>

#include <gtest/gtest.h>

namespace kivrano::test {

QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "kivrano-tests";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");  // also when a program is run by hand
    static QApplication* app = qobject_cast<QApplication*>(QApplication::instance())
                                   ? qobject_cast<QApplication*>(QApplication::instance())
                                   : new QApplication(argc, argv);
    return *app;
}

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override { TestApplication(); }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

}  // namespace kivrano::test

// GCC announces the sanitizers with __SANITIZE_*__, clang with __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define KIVRANO_TEST_ASAN 1
#endif
#if defined(__SANITIZE_THREAD__)
#define KIVRANO_TEST_TSAN 1
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KIVRANO_TEST_ASAN 1
#endif
#if __has_feature(thread_sanitizer)
#define KIVRANO_TEST_TSAN 1
#endif
#endif

#if defined(KIVRANO_TEST_TSAN)
// Qt's libraries are not built with the thread sanitizer, so their own atomics are invisible to it
// and accesses made inside them are false reports. Only Qt's own accesses are suppressed; races on
// Kivrano's data still show.
extern "C" const char* __tsan_default_suppressions()
{
    return "called_from_lib:libQt6Core.so.6\n"
           "called_from_lib:libQt6Gui.so.6\n"
           "called_from_lib:libQt6Widgets.so.6\n";
}
#endif

#if defined(KIVRANO_TEST_ASAN)
// fontconfig keeps a small cache it never frees; Kivrano's own allocations are still checked.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}
#endif

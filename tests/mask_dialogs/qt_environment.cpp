// The one QApplication the dialog and table tests share (offscreen platform under CTest).
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "mask_dialogs_tests";
            static char* argv[] = {name, nullptr};
            app_ = new QApplication(argc, argv);
        }
    }

private:
    QApplication* app_ = nullptr;  // kept until the process ends: dialogs live as long as it
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

#if defined(__SANITIZE_THREAD__)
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

// The one QApplication of the update tests (offscreen under CTest): the download runs under the
// progress dialog, which needs it.
#include <QApplication>

#include <gtest/gtest.h>

namespace {

class QtEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        if (!QApplication::instance()) {
            static int argc = 1;
            static char name[] = "update_tests";
            static char* argv[] = {name, nullptr};
            new QApplication(argc, argv);  // kept until the process ends, as the dialogs are
        }
    }
};

const auto* const g_environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

// The progress runners: the cancel rules of cancellable and non-cancellable dialogs, the result
// after a cancel, late messages of an ended run, the two-bar dialog and a worker that gives up.
#include "mask/dialogs/progress_dialog.h"
#include "mask/dialogs/progress_runner.h"
#include "mask/dialogs/wait_flag.h"
#include "ui_steps.h"

#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>

#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <string>
#include <thread>

namespace kivrano {
namespace {

using test::UiSteps;
using test::WaitFor;

template <typename T>
T* Control(CProgDlg& dialog, int id)
{
    return dialog.findChild<T*>(QStringLiteral("ctl%1").arg(id));
}

QString LabelText(CProgDlg& dialog, int id)
{
    return Control<QLabel>(dialog, id)->text();
}

void EndDialog(ProgressKind kind)
{
    ProgressDialogOf(kind).done(QDialog::Rejected);
}

TEST(ProgressRunner, NonCancellableDialogIgnoresEscapeAndCloseUntilFinished)
{
    std::atomic<bool> escapeTried{false};
    std::atomic<bool> workerSawShown{false};
    auto worker = [&](void*) {
        WaitUntilProgressShown();
        workerSawShown = ProgressRunning();
        SetProgressStatus("Bild 1 von 2", 42);
        SendProgressMessage(kProgressRefresh);
        WaitFor(escapeTried);
        SendProgressMessage(kProgressFinished);
    };
    CProgDlg& dialog = ProgressDialogOf(ProgressKind::Single);
    bool cancelVisible = true, visibleAfterEscape = false, visibleAfterClose = false;
    QString title, status;
    UiSteps steps(
        [&] {
            if (LabelText(dialog, 18008) != "42%")
                return false;
            title = LabelText(dialog, 18006);
            status = LabelText(dialog, 18007);
            cancelVisible = dialog.CancelButton()->isVisible();
            QTest::keyClick(&dialog, Qt::Key_Escape);
            visibleAfterEscape = dialog.isVisible();
            dialog.close();
            visibleAfterClose = dialog.isVisible();
            escapeTried = true;
            return true;
        },
        [] { EndDialog(ProgressKind::Single); });

    const bool finished = RunWithProgress(worker, "... Bilder werden geladen", false);
    JoinProgressWorkers();

    ASSERT_FALSE(steps.TimedOut());
    EXPECT_TRUE(finished);
    EXPECT_TRUE(workerSawShown);
    EXPECT_FALSE(cancelVisible);
    EXPECT_TRUE(visibleAfterEscape);
    EXPECT_TRUE(visibleAfterClose);
    EXPECT_EQ(title, "... Bilder werden geladen");
    EXPECT_EQ(status, "Bild 1 von 2");
    EXPECT_EQ(Control<QProgressBar>(dialog, 18005)->value(), 42);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(Progress().running.load());
}

// Longer than most: the worker, the operator's cancel and the late finish are three threads of
// one story, and splitting them apart would hide the order the test checks.
TEST(ProgressRunner, CancelReturnsFalseEvenWhenWorkerFinishesAfterwards)
{
    std::atomic<bool> cancelled{false};
    std::atomic<bool> runnerReturned{false};
    std::atomic<bool> runningAfterCancel{true};
    void* seenArgument = nullptr;
    int job = 7;
    auto worker = [&](void* argument) {
        seenArgument = argument;
        WaitUntilProgressShown();
        SetProgressStatus("Bild 1", 10);
        SendProgressMessage(kProgressRefresh);
        WaitFor(cancelled);
        runningAfterCancel = ProgressRunning();
        // The last step ends after the runner has returned; its finished message comes late.
        WaitFor(runnerReturned);
        SendProgressMessage(kProgressFinished);
    };
    CProgDlg& dialog = ProgressDialogOf(ProgressKind::Single);
    bool cancelVisible = false;
    UiSteps steps(
        [&] {
            if (LabelText(dialog, 18008) != "10%")
                return false;
            cancelVisible = dialog.CancelButton()->isVisible();
            QTest::mouseClick(dialog.CancelButton(), Qt::LeftButton);
            cancelled = true;
            return true;
        },
        [] { EndDialog(ProgressKind::Single); });

    const bool finished = RunWithProgress(worker, "... Bilder werden gespeichert", true, &job);
    runnerReturned = true;
    JoinProgressWorkers();

    ASSERT_FALSE(steps.TimedOut());
    EXPECT_FALSE(finished);
    EXPECT_TRUE(cancelVisible);
    EXPECT_FALSE(runningAfterCancel);
    EXPECT_EQ(seenArgument, &job);

    // The late finished message of the cancelled run is still queued; it must not end the next
    // run, which stays open until its own worker finishes.
    std::atomic<bool> secondChecked{false};
    auto secondWorker = [&](void*) {
        WaitUntilProgressShown();
        SetProgressStatus("Bild 2", 7);
        SendProgressMessage(kProgressRefresh);
        WaitFor(secondChecked);
        SendProgressMessage(kProgressFinished);
    };
    bool openWhileWorking = false;
    UiSteps secondSteps(
        [&] {
            if (LabelText(dialog, 18008) != "7%")
                return false;
            openWhileWorking = dialog.isVisible();
            secondChecked = true;
            return true;
        },
        [] { EndDialog(ProgressKind::Single); });
    const bool secondFinished = RunWithProgress(secondWorker, "... Bilder werden geladen", false);
    JoinProgressWorkers();
    ASSERT_FALSE(secondSteps.TimedOut());
    EXPECT_TRUE(openWhileWorking);
    EXPECT_TRUE(secondFinished);
}

TEST(ProgressRunner, TwoBarDialogShowsBothLinesAndPassesNoArgument)
{
    void* seenArgument = reinterpret_cast<void*>(1);
    std::atomic<bool> checked{false};
    auto worker = [&](void* argument) {
        seenArgument = argument;
        WaitUntilProgressShown();
        SetProgressStatus("Update-Download:", 30);
        SetProgressStatus2("kivrano.exe", 85);
        SendProgressMessage(kProgressRefresh);
        WaitFor(checked);
        SendProgressMessage(kProgressFinished);
    };
    CProgDlg& dialog = ProgressDialogOf(ProgressKind::Double);
    QString first, firstPercent, second, secondPercent;
    int firstBar = -1, secondBar = -1, firstTop = 0, secondTop = 0;
    UiSteps steps(
        [&] {
            if (LabelText(dialog, 18011) != "85%")
                return false;
            first = LabelText(dialog, 18007);
            firstPercent = LabelText(dialog, 18008);
            second = LabelText(dialog, 18010);
            secondPercent = LabelText(dialog, 18011);
            firstBar = Control<QProgressBar>(dialog, 18005)->value();
            secondBar = Control<QProgressBar>(dialog, 18009)->value();
            firstTop = Control<QLabel>(dialog, 18007)->y();
            secondTop = Control<QLabel>(dialog, 18010)->y();
            checked = true;
            return true;
        },
        [] { EndDialog(ProgressKind::Double); });

    EXPECT_TRUE(RunWithProgress2(worker, "... Update-Download", true));
    JoinProgressWorkers();
    ASSERT_FALSE(steps.TimedOut());
    EXPECT_EQ(seenArgument, nullptr);
    EXPECT_EQ(first, "Update-Download:");
    EXPECT_EQ(firstPercent, "30%");
    EXPECT_EQ(second, "kivrano.exe");
    EXPECT_EQ(secondPercent, "85%");
    EXPECT_EQ(firstBar, 30);
    EXPECT_EQ(secondBar, 85);
    EXPECT_LT(secondTop, firstTop);  // the second line sits above the first
}

TEST(ProgressRunner, WorkerThatGivesUpEndsEvenANonCancellableDialog)
{
    auto worker = [](void*) {
        WaitUntilProgressShown();
        StopProgressRunning();
        SendProgressCancel();
    };
    UiSteps watchdog([] { return false; }, [] { EndDialog(ProgressKind::Single); }, 10000);
    EXPECT_FALSE(RunWithProgress(worker, "... Bilder werden geladen", false));
    JoinProgressWorkers();
    EXPECT_FALSE(watchdog.TimedOut());
}

TEST(ProgressRunner, SecondRunOfTheSameKindInsideTheFirstIsRefused)
{
    std::atomic<bool> checked{false};
    auto worker = [&](void*) {
        WaitUntilProgressShown();
        SendProgressMessage(kProgressRefresh);
        WaitFor(checked);
        SendProgressMessage(kProgressFinished);
    };
    bool nestedResult = true;
    bool nestedWorkerRan = false;
    UiSteps steps(
        [&] {
            if (!ProgressDialogOf(ProgressKind::Single).isVisible())
                return false;
            nestedResult = RunWithProgress([&](void*) { nestedWorkerRan = true; }, "innen", true);
            checked = true;
            return true;
        },
        [] { EndDialog(ProgressKind::Single); });
    EXPECT_TRUE(RunWithProgress(worker, "aussen", false));
    JoinProgressWorkers();
    ASSERT_FALSE(steps.TimedOut());
    EXPECT_FALSE(nestedResult);
    EXPECT_FALSE(nestedWorkerRan);
    EXPECT_FALSE(RunWithProgress(nullptr, "ohne Arbeit", true));
}

TEST(ProgressRunner, LongTitleAndStatusAreCutTo199Bytes)
{
    const std::string longText(300, 'x');
    std::atomic<bool> checked{false};
    auto worker = [&](void*) {
        WaitUntilProgressShown();
        SetProgressStatus(longText, 150);
        SendProgressMessage(kProgressRefresh);
        WaitFor(checked);
        SendProgressMessage(kProgressFinished);
    };
    CProgDlg& dialog = ProgressDialogOf(ProgressKind::Single);
    qsizetype titleLength = 0, statusLength = 0;
    int bar = -1;
    UiSteps steps(
        [&] {
            if (LabelText(dialog, 18008) != "150%")
                return false;
            titleLength = LabelText(dialog, 18006).size();
            statusLength = LabelText(dialog, 18007).size();
            bar = Control<QProgressBar>(dialog, 18005)->value();
            checked = true;
            return true;
        },
        [] { EndDialog(ProgressKind::Single); });
    EXPECT_TRUE(RunWithProgress(worker, longText, false));
    JoinProgressWorkers();
    ASSERT_FALSE(steps.TimedOut());
    EXPECT_EQ(titleLength, 199);
    EXPECT_EQ(statusLength, 199);
    EXPECT_EQ(bar, 100);  // the bar stays within its range
}

TEST(CutText, KeepsWholeUtf8Characters)
{
    // 198 ASCII bytes, then a two-byte character that would straddle the 199-byte limit.
    const std::string text = std::string(198, 'a') + "\xC3\xA4" + "b";
    EXPECT_EQ(CutText(text, 200), std::string(198, 'a'));
    EXPECT_EQ(CutText("kurz", 200), "kurz");
    EXPECT_EQ(CutText("abc", 0), "");
}

TEST(WaitUntilSet, ReturnsSoonAfterTheFlagIsSetAndGivesUpAfterFiveSeconds)
{
    using Clock = std::chrono::steady_clock;
    std::atomic<bool> flag{false};
    std::thread setter([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        flag = true;
    });
    auto start = Clock::now();
    WaitUntilSet(flag);
    const auto setAfter = Clock::now() - start;
    setter.join();
    EXPECT_TRUE(flag.load());
    EXPECT_LT(setAfter, std::chrono::milliseconds(4000));

    std::atomic<bool> never{false};
    start = Clock::now();
    WaitUntilSet(never);
    const auto gaveUpAfter = Clock::now() - start;
    EXPECT_GE(gaveUpAfter, std::chrono::milliseconds(4950));
    EXPECT_LT(gaveUpAfter, std::chrono::milliseconds(30000));
}

}  // namespace
}  // namespace kivrano

// A main window with masks opened from mask texts, for the widget tests: events, range
// messages and help requests are recorded instead of reaching an application or a dialog.
#pragma once

#include "mask/lang/load_mask.h"
#include "mask/ui/main_window.h"
#include "mask/ui/mask_manager.h"
#include "tests/support/qt_application.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>
#include <string>
#include <tuple>
#include <vector>

namespace kivrano::test {

// One recorder call as (slot, element, code); the defaulted equality lets tests compare whole
// vectors of events with EXPECT_EQ.
struct Event {
    int slot, element, code;
    bool operator==(const Event&) const = default;
};

// gtest finds this through argument-dependent lookup, so failed comparisons print events as
// triples instead of raw bytes.
inline void PrintTo(const Event& e, std::ostream* out)
{
    *out << "(" << e.slot << ", " << e.element << ", " << e.code << ")";
}

class MaskFixture : public ::testing::Test {
protected:
    // The application must exist before the manager and the window are set up. Options are reset
    // to their defaults on each run so one test's settings do not reach the next.
    void SetUp() override
    {
        TestApplication();
        MaskManager& manager = MaskManager::Instance();
        manager.InitMaskFramework(128, {});
        manager.Options() = WindowOptions{};
        manager.Options().functionKeyBar = true;
        // The handlers capture this and only append, so each test reads the messages and help
        // contexts from its own vectors.
        manager.SetRangeMessageHandler(
            [this](QWidget*, const std::string& text) { messages.push_back(text); });
        manager.SetHelpOpener([this](int context) { helpContexts.push_back(context); });
        window = new CMainFrame;
        window->resize(1000, 700);
        window->show();
        window->activateWindow();
        // The key helpers send to the focused widget, so a window that never becomes active would
        // make them fail; the assert stops the test here instead.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    }

    void TearDown() override
    {
        // Masks close before the window is deleted, and Settle then runs the deletions and focus
        // work queued meanwhile.
        MaskManager::Instance().CloseAllMasks();
        delete window;
        window = nullptr;
        Settle();
    }

    // Lets deferred work (focus returns, deletions) run.
    static void Settle()
    {
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    MaskCallback Recorder()
    {
        // Captures this, so the callback is valid only while the fixture lives; TearDown closes
        // every mask before that ends.
        return [this](int slot, int element, int code) { events.push_back({slot, element, code}); };
    }

    // Opens, loads, builds and shows a mask written as a .msk text.
    CMask* Open(const std::string& text, bool modal = false, MaskCallback callback = {})
    {
        // An empty callback falls back to the recorder; if no mask opens, nothing is loaded, built
        // or shown.
        CMask* mask = MaskManager::Instance().OpenMask(callback ? callback : Recorder(), modal);
        if (!mask)
            return nullptr;
        // EXPECT rather than ASSERT: a failed load is reported, yet the mask is still built and
        // shown.
        EXPECT_EQ(LoadMaskFromFileBytes(
                      *mask, {reinterpret_cast<const uint8_t*>(text.data()), text.size()}),
                  kLoadMaskRead);
        lastBuild = BuildMask(mask);
        ShowMask(mask);
        Settle();
        return mask;
    }

    static QWidget* Focused() { return QApplication::focusWidget(); }

    static void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        // Keys go to whatever holds the focus now, so they follow focus moves the mask makes; a
        // failed assert returns only from this helper, not from the test.
        QWidget* target = Focused();
        ASSERT_NE(target, nullptr) << "no widget has the focus";
        QTest::keyClick(target, key, modifiers);
        Settle();
    }

    static void Type(const char* text)
    {
        QWidget* target = Focused();
        ASSERT_NE(target, nullptr);
        QTest::keyClicks(target, QString::fromUtf8(text));
        Settle();
    }

    CMainFrame* window = nullptr;
    std::vector<Event> events;
    std::vector<std::string> messages;
    std::vector<int> helpContexts;
    int lastBuild = 0;
};

}  // namespace kivrano::test

// The mask stack: the limit of 100 masks, modal and non-modal stacking, closing through the
// frame, masks whose grid check fails, events for closed masks and callbacks that close their
// own mask.
#include "mask/elements/push_button.h"
#include "mask/ui/mask_frame.h"
#include "tests/mask/mask_fixture.h"

#include <QMdiSubWindow>

namespace kivrano::test {
namespace {

const char* kOneButton = "MASK\nELEMENT PUSHBUTTON\n  TEXTVALUE 'OK'\nENDMASK\n";

using MaskStack = MaskFixture;

TEST_F(MaskStack, TheHundredAndFirstMaskIsRefused)
{
    MaskManager& manager = MaskManager::Instance();
    for (int i = 0; i < kMaxOpenMasks; ++i)
        ASSERT_NE(manager.OpenMask(Recorder(), false), nullptr) << "mask " << i;
    EXPECT_EQ(manager.TopSlot(), 99);
    EXPECT_EQ(manager.OpenMask(Recorder(), false), nullptr);
    manager.CloseTopMask();
    EXPECT_NE(manager.OpenMask(Recorder(), false), nullptr);
}

TEST_F(MaskStack, ModalAndNonModalStacking)
{
    CMask* base = Open(kOneButton);
    CMask* modal = Open(kOneButton, true);
    QWidget* baseFrame = MaskFrameWindow(base);
    QWidget* modalFrame = MaskFrameWindow(modal);
    EXPECT_FALSE(baseFrame->isEnabled());  // a modal mask disables every frame below
    EXPECT_TRUE(modalFrame->isEnabled());
    // A non-modal mask over the modal one disables the modal one only.
    Open(kOneButton);
    EXPECT_FALSE(modalFrame->isEnabled());
    EXPECT_FALSE(baseFrame->isEnabled());
    MaskManager::Instance().CloseTopMask();
    EXPECT_TRUE(modalFrame->isEnabled());
    EXPECT_FALSE(baseFrame->isEnabled());  // still under the modal one
    MaskManager::Instance().CloseTopMask();
    EXPECT_TRUE(baseFrame->isEnabled());
}

TEST_F(MaskStack, NonModalMasksBelowANonModalTopAreEnabledAgain)
{
    CMask* first = Open(kOneButton, true);
    CMask* second = Open(kOneButton);
    Open(kOneButton, true);  // disables both
    MaskManager::Instance().CloseTopMask();
    EXPECT_TRUE(MaskFrameWindow(second)->isEnabled());
    // The first mask was disabled by the non-modal second one opening over it (it is modal).
    EXPECT_FALSE(MaskFrameWindow(first)->isEnabled());
}

TEST_F(MaskStack, ClosingACaptionedFrameSendsEscapeAndLeavesItOpen)
{
    CMask* mask = Open("MASK\n  TITLE 'Einstellungen'\nELEMENT PUSHBUTTON\nENDMASK\n");
    auto* frame = qobject_cast<QMdiSubWindow*>(MaskFrameWindow(mask));
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->windowTitle().toStdString(), "Einstellungen");
    frame->close();
    Settle();
    EXPECT_EQ(events, (std::vector<Event>{{0, -1, 27}}));
    EXPECT_TRUE(frame->isVisible());
    EXPECT_EQ(MaskManager::Instance().TopSlot(), 0);
    MaskManager::Instance().CloseTopMask();  // the application decides
    EXPECT_EQ(MaskManager::Instance().TopSlot(), -1);
    Settle();
    EXPECT_EQ(events.size(), 1u);  // closing by the application sends nothing
}

TEST_F(MaskStack, AFailedGridCheckLeavesAnEmptyFrameThatCanBeClosed)
{
    struct Case {
        const char* name;
        const char* text;
        const char* diagnostic;
    };
    const Case cases[] = {{"collision", "MASK\nELEMENT EDITTEXT\nELEMENT EDITTEXT\nENDMASK\n",
                           "double Raster: x=0, y=0"},
                          {"no elements", "MASK\nENDMASK\n", "m_iElements = 0"},
                          {"none enabled", "MASK\nELEMENT STATICTEXT\n  DISABLE\nENDMASK\n",
                           "(active) m_iElements = 0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMask* mask = Open(c.text);
        EXPECT_EQ(lastBuild, -1);
        EXPECT_EQ(MaskManager::Instance().LastError(), c.diagnostic);
        QWidget* frame = MaskFrameWindow(mask);
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->isVisible());
        EXPECT_EQ(ElementWindow(mask, 0), nullptr);
        MaskManager::Instance().CloseTopMask();
        Settle();
        EXPECT_EQ(MaskManager::Instance().TopSlot(), -1);
    }
}

TEST_F(MaskStack, EventsForAClosedMaskAreDropped)
{
    CMask* mask = Open(kOneButton);
    MaskManager::Instance().CloseTopMask();
    SendMaskEvent(mask, 0, 13);
    NavigateKey(mask, 0, 13);
    SetDefaultElement(mask, 0);
    ShowMask(mask);
    EXPECT_EQ(BuildMask(mask), -1);
    EXPECT_EQ(ElementWindow(mask, 0), nullptr);
    Settle();
    EXPECT_TRUE(events.empty());
}

TEST_F(MaskStack, ACallbackMayCloseItsOwnMaskFromAnyKindOfEvent)
{
    MaskManager& manager = MaskManager::Instance();
    int calls = 0;
    auto closer = [&](int, int, int) {
        ++calls;
        manager.CloseTopMask();
    };
    // From a mouse press on a button.
    CMask* mask = Open(kOneButton, false, closer);
    QTest::mouseClick(ElementWindow(mask, 0)->Widget(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(manager.TopSlot(), -1);
    // From Enter forwarded to the default button while a field loses the focus.
    mask = Open("MASK\n DEFAULTELEMENT 1\nELEMENT EDITINT\nELEMENT PUSHBUTTON\n XPOS 1\nENDMASK\n",
                false, closer);
    Key(Qt::Key_Return);
    EXPECT_EQ(manager.TopSlot(), -1);
    // From Escape in a field, with a second mask below that then gets the focus.
    CMask* below = Open("MASK\nELEMENT EDITTEXT\nENDMASK\n");
    Open("MASK\nELEMENT EDITTEXT\nENDMASK\n", false, closer);
    Key(Qt::Key_Escape);
    EXPECT_EQ(manager.TopSlot(), 0);
    EXPECT_EQ(Focused(), ElementWindow(below, 0)->Widget());
    EXPECT_EQ(calls, 3);
    Key(Qt::Key_Escape);  // the mask below still works
    EXPECT_EQ(events, (std::vector<Event>{{0, 0, 27}}));
}

TEST_F(MaskStack, AFieldOfAClosingMaskChecksNothing)
{
    MaskManager& manager = MaskManager::Instance();
    CMask* below = Open("MASK\nELEMENT EDITTEXT\nENDMASK\n");
    CMask* top = Open(
        "MASK\nELEMENT EDITINT\n  LIMITMIN 1, LIMITMAX 9\nELEMENT PUSHBUTTON\n"
        "  XPOS 1\nENDMASK\n",
        false, [&](int, int, int) { manager.CloseTopMask(); });
    Type("50");  // out of range, still in the field
    QTest::mouseClick(ElementWindow(top, 1)->Widget(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(manager.TopSlot(), 0);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Focused(), ElementWindow(below, 0)->Widget());
}

TEST_F(MaskStack, ElementWindowsCarryTheirControlIds)
{
    CMask* mask = Open(R"(MASK
ELEMENT EDITTEXT
ELEMENT PUSHBUTTON
  XPOS 1
STATICELEMENT GROUPBOX
  XPOS 0, CXPOS 2, TITLE 'Gruppe'
ENDMASK
)");
    EXPECT_EQ(ElementWindow(mask, 0)->Widget()->property("controlId").toInt(), 12100);
    EXPECT_EQ(ElementWindow(mask, 1)->Widget()->property("controlId").toInt(), 12101);
    QWidget* box = MaskFrameWindow(mask)->findChild<QWidget*>("static0");
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->property("controlId").toInt(), 12102);
    // The group box lies under the elements and takes no clicks.
    EXPECT_TRUE(box->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(MaskStack, MasksAreLaidOutAgainWhenTheWindowChangesSize)
{
    CMask* mask = Open("MASK\n STRETCHX, STRETCHY\nELEMENT EDITTEXT\n STRETCHX\nENDMASK\n");
    const int before = MaskFrameWindow(mask)->width();
    window->resize(800, 600);
    Settle();
    const int after = MaskFrameWindow(mask)->width();
    EXPECT_LT(after, before);
    EXPECT_EQ(after, window->AvailableArea().width());
    // Hiding the logo bar gives the masks its 50 pixels.
    const int height = MaskFrameWindow(mask)->height();
    window->ToggleLogoBar();
    Settle();
    EXPECT_EQ(MaskFrameWindow(mask)->height(), height + 50);
}

// A frame without a title has a dialog border (a modal mask must not float borderless over the
// one below), NOBORDER removes it, and a title brings the caption with its own border.
TEST_F(MaskStack, FramesWithoutATitleHaveABorderUnlessNoBorder)
{
    struct Case {
        const char* header;
        bool border, caption;
    };
    for (const Case& c : {Case{"MASK\n", true, false}, Case{"MASK\n  NOBORDER\n", false, false},
                          Case{"MASK\n  TITLE 'Skalieren'\n", true, true}}) {
        SCOPED_TRACE(c.header);
        CMask* mask =
            Open(std::string(c.header) + "ELEMENT PUSHBUTTON\n  TEXTVALUE 'OK'\nENDMASK\n", true);
        auto* frame = qobject_cast<CMaskFrame*>(MaskFrameWindow(mask));
        ASSERT_NE(frame, nullptr);
        const int border = frame->BorderWidth() + frame->Client()->frameWidth();
        EXPECT_EQ(border > 0, c.border);
        EXPECT_EQ(frame->TopOverhead() > frame->BorderWidth(), c.caption);
        // The elements sit inside the border.
        const QPoint corner = ElementWindow(mask, 0)->Widget()->mapTo(frame, QPoint(0, 0));
        EXPECT_GE(corner.x(), border);
        EXPECT_GE(corner.y(), border);
        MaskManager::Instance().CloseAllMasks();
        Settle();
    }
}

}  // namespace
}  // namespace kivrano::test

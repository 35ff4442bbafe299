// The keyboard rules of a mask on real element windows: Enter and the default button, arrows at
// the edge of the grid, Tab, Escape with the restore text, function keys and the function-key bar.
#include "mask/elements/edit_text.h"
#include "mask/elements/push_button.h"
#include "mask/ui/function_key_bar.h"
#include "tests/mask/mask_fixture.h"

namespace kivrano::test {
namespace {

// Two number fields in a row and a push button below them.
const char* kFieldsAndButton = R"(MASK
  DEFAULTELEMENT 2, FOCUSELEMENT 0
ELEMENT EDITINT
  XPOS 0, YPOS 0
ELEMENT EDITINT
  XPOS 1, YPOS 0
ELEMENT PUSHBUTTON
  XPOS 1, YPOS 1, TEXTVALUE 'OK'
ENDMASK
)";

using KeyboardRules = MaskFixture;

// Element indices follow the ELEMENT order in the mask text. Enter in field 0 produces event 13
// for the default element 2, moves the focus to the button and leaves "42" in the field.
TEST_F(KeyboardRules, EnterInAFieldPressesTheDefaultButton)
{
    CMask* mask = Open(kFieldsAndButton);
    ASSERT_EQ(lastBuild, 0);
    ASSERT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    Type("42");
    Key(Qt::Key_Return);
    EXPECT_EQ(events, (std::vector<Event>{{0, 2, 13}}));
    EXPECT_EQ(Focused(), ElementWindow(mask, 2)->Widget());
    EXPECT_EQ(Element<CEditText>(mask, 0)->Text(), "42");
}

TEST_F(KeyboardRules, EnterWithADisabledDefaultMovesToTheNextField)
{
    std::string text = kFieldsAndButton;
    // The 14 replaced characters are exactly "TEXTVALUE 'OK'", so the button is disabled from the
    // start.
    text.replace(text.find("TEXTVALUE 'OK'"), 14, "TEXTVALUE 'OK', DISABLE");
    CMask* mask = Open(text);
    // A default element of -1 means there is none. Enter then moves to the next field, here
    // element 1.
    EXPECT_EQ(mask->defaultElement, -1);  // the grid check dropped it
    Key(Qt::Key_Return);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
}

TEST_F(KeyboardRules, EnterNeverPressesADefaultButtonDisabledLater)
{
    CMask* mask = Open(kFieldsAndButton);
    ASSERT_EQ(mask->defaultElement, 2);
    // The enabled state is checked at each Enter, not only at build time. Disabling the button
    // stops the event, and enabling it again brings the event back.
    ElementWindow(mask, 2)->SetElementEnabled(false);
    Key(Qt::Key_Return);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
    ElementWindow(mask, 2)->SetElementEnabled(true);
    Key(Qt::Key_Return);
    EXPECT_EQ(events, (std::vector<Event>{{0, 2, 13}}));
}

// The steps build on one another. The focus starts in element 0 and the Right step leaves it in
// element 1. Element 1 then holds "12", so Left only moves the caret, and Up from row 0 sends 38
// for element 1.
TEST_F(KeyboardRules, ArrowsMoveBetweenFieldsAndReportTheEdge)
{
    CMask* mask = Open(kFieldsAndButton);
    // Left with the caret at the start of the leftmost field: event 37 for that field.
    Key(Qt::Key_Left);
    EXPECT_EQ(events, (std::vector<Event>{{0, 0, 37}}));
    events.clear();
    // Right at the end of the text moves to the right neighbour; no event.
    Type("5");
    Key(Qt::Key_Right);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
    // Inside a text Left moves the caret and stays in the field.
    Type("12");
    Key(Qt::Key_Left);
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
    EXPECT_TRUE(events.empty());
    // Up from the top row: event 38.
    Key(Qt::Key_Up);
    EXPECT_EQ(events, (std::vector<Event>{{0, 1, 38}}));
}

// The first Escape brings back "7", the text the field had when it took the focus, and sends
// nothing. Only a second Escape, with nothing left to restore, sends 27.
TEST_F(KeyboardRules, EscapeRestoresFirstAndThenSendsEvent27)
{
    CMask* mask = Open(kFieldsAndButton);
    auto* field = Element<CEditText>(mask, 0);
    field->SetText("7");
    field->FocusElement();
    Settle();
    Type("89");
    ASSERT_NE(field->Text(), "7");
    Key(Qt::Key_Escape);
    EXPECT_EQ(field->Text(), "7");
    EXPECT_TRUE(events.empty());
    Key(Qt::Key_Escape);
    EXPECT_EQ(events, (std::vector<Event>{{0, 0, 27}}));
}

// The static text cannot take the focus, so Tab, Enter and Shift+Tab have no target. Unlike the
// arrows at the edge of the grid, they send no event.
TEST_F(KeyboardRules, TabAndEnterInTheOnlyEnabledElementStayAndSendNothing)
{
    CMask* mask = Open(
        "MASK\nELEMENT EDITTEXT\nELEMENT STATICTEXT\n  XPOS 1, TEXTVALUE 'x'\n"
        "ENDMASK\n");
    ASSERT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    Key(Qt::Key_Tab);
    Key(Qt::Key_Return);
    // Qt delivers Shift+Tab as Key_Backtab with the Shift modifier, so both are given.
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
}

TEST_F(KeyboardRules, TabCyclesThroughTheTabOrderSkippingReadOnlyFields)
{
    CMask* mask = Open(
        "MASK\nELEMENT EDITTEXT\nELEMENT EDITTEXT\n  XPOS 1, READONLY\n"
        "ELEMENT EDITTEXT\n  XPOS 2\nENDMASK\n");
    // Tab skips the READONLY element 1, wraps from element 2 back to element 0, and Shift+Tab
    // wraps backwards to element 2.
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), ElementWindow(mask, 2)->Widget());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    Key(Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(Focused(), ElementWindow(mask, 2)->Widget());
    EXPECT_TRUE(events.empty());
}

TEST_F(KeyboardRules, ArrowsPassOverElementsTheApplicationDisabled)
{
    CMask* mask = Open(
        "MASK\nELEMENT EDITTEXT\nELEMENT EDITTEXT\n  XPOS 1\nELEMENT EDITTEXT\n"
        "  XPOS 2\nENDMASK\n");
    // Disabling element 1 at run time takes it out of both arrow and Tab movement. Enabling it
    // puts it back into the Tab order.
    ElementWindow(mask, 1)->SetElementEnabled(false);
    Key(Qt::Key_Right);
    EXPECT_EQ(Focused(), ElementWindow(mask, 2)->Widget());
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    ElementWindow(mask, 1)->SetElementEnabled(true);
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
    EXPECT_TRUE(events.empty());
}

TEST_F(KeyboardRules, KeysWithNowhereToGoBecomeEvents)
{
    struct Case {
        Qt::Key key;
        int code;
    };
    const Case cases[] = {{Qt::Key_PageUp, 33}, {Qt::Key_PageDown, 34}, {Qt::Key_End, 35},
                          {Qt::Key_Home, 36},   {Qt::Key_Up, 38},       {Qt::Key_Down, 40},
                          {Qt::Key_F11, 122}};
    // With a single field none of these keys has a target. Each one becomes exactly one event for
    // element 0 with the listed code, and the focus stays put. Clearing events in every round
    // checks each key on its own.
    CMask* mask = Open("MASK\nELEMENT EDITTEXT\nENDMASK\n");
    for (const Case& c : cases) {
        events.clear();
        Key(c.key);
        EXPECT_EQ(events, (std::vector<Event>{{0, 0, c.code}})) << "key " << c.code;
        EXPECT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    }
}

TEST_F(KeyboardRules, PageKeysJumpToTheEndsOfTheTabOrder)
{
    CMask* mask = Open(
        "MASK\nELEMENT EDITTEXT\nELEMENT EDITTEXT\n  XPOS 1\nELEMENT EDITTEXT\n"
        "  XPOS 2\nENDMASK\n");
    // Once other fields exist, PageDown and PageUp jump to the last and first field of the Tab
    // order instead of becoming events 34 and 33.
    Key(Qt::Key_PageDown);
    EXPECT_EQ(Focused(), ElementWindow(mask, 2)->Widget());
    Key(Qt::Key_PageUp);
    EXPECT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    EXPECT_TRUE(events.empty());
}

TEST_F(KeyboardRules, F12ShowsTheContextMenuWithoutBlocking)
{
    CMask* mask = Open(kFieldsAndButton);
    Type("5");
    Key(Qt::Key_F12);
    // The menu is found by its object name under the main window. It is still open and visible
    // here, so showing it did not block the test.
    QWidget* menu = window->findChild<QWidget*>("FrameworkContextMenu");
    ASSERT_NE(menu, nullptr);
    EXPECT_TRUE(menu->isVisible());
    menu->close();
    Settle();
    EXPECT_TRUE(events.empty());
    // The menu did not count as leaving the field: Escape still restores the text it had.
    ASSERT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    Key(Qt::Key_Escape);
    // The "5" typed before the menu still counts as an edit made during the same visit, so Escape
    // returns the field to its empty text.
    EXPECT_EQ(ElementWindow(mask, 0)->Text(), "");
    EXPECT_TRUE(events.empty());
}

TEST_F(KeyboardRules, FunctionKeysInAFieldBecomeEventsAndF1OpensTheHelp)
{
    Open(kFieldsAndButton);
    Key(Qt::Key_F4);
    Key(Qt::Key_F1);
    // F4 and F1 become events 115 and 112 for the focused field. F1 additionally records one help
    // context.
    EXPECT_EQ(events, (std::vector<Event>{{0, 0, 115}, {0, 0, 112}}));
    EXPECT_EQ(helpContexts.size(), 1u);
}

TEST_F(KeyboardRules, F3OnTheFunctionKeyBarReachesTheLastFocusedField)
{
    CMask* mask = Open(kFieldsAndButton);
    ASSERT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    CFButton* f3 = window->FunctionKeyBar()->Button(3);
    ASSERT_TRUE(f3->isVisible());
    // The click lands on the bar, yet the event goes to element 0, the field that had the focus,
    // with F3's code 114.
    QTest::mouseClick(f3, Qt::LeftButton);
    Settle();
    EXPECT_EQ(events, (std::vector<Event>{{0, 0, 114}}));
    // The right mouse button works as well, and the focus stays in the field.
    QTest::mouseClick(window->FunctionKeyBar()->Button(0), Qt::RightButton);
    Settle();
    EXPECT_EQ(events.back(), (Event{0, 0, 27}));
    EXPECT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
}

TEST_F(KeyboardRules, FunctionKeyLabelsFollowTheFocus)
{
    CMask* mask = Open(R"(MASK
  DEFAULTELEMENT 1
ELEMENT EDITTEXT
  FUNTEXT 3 'Neu', HELPTEXT 'Name des Kunden'
ELEMENT PUSHBUTTON
  XPOS 1, TEXTVALUE 'Speichern'
ENDMASK
)");
    const auto& keys = MaskManager::Instance().FunctionKeyTexts();
    // Index 3 comes from the field's FUNTEXT 3, and index 1 shows "Hilfe". Index 13 carries the
    // default button's caption.
    EXPECT_EQ(keys[3], "Neu");
    EXPECT_EQ(keys[1], "Hilfe");
    EXPECT_EQ(keys[13], "Speichern");  // the default button's caption
    EXPECT_EQ(window->FunctionKeyBar()->Button(3)->text().toStdString(), "F3: Neu");
    EXPECT_EQ(window->StatusText().toStdString(), "Name des Kunden");
    Key(Qt::Key_Tab);
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
    // On the button, the field's label and help text are cleared.
    EXPECT_EQ(keys[3], "");
    EXPECT_EQ(window->StatusText().toStdString(), "");
}

TEST_F(KeyboardRules, ButtonsSendEnterAndCancelButtonsEscape)
{
    CMask* mask = Open(R"(MASK
ELEMENT PUSHBUTTON
  TEXTVALUE 'OK'
ELEMENT PUSHBUTTON
  XPOS 1, TEXTVALUE 'Abbrechen', CANCELBUTTON
ENDMASK
)");
    ElementWindow(mask, 1)->FocusElement();
    Settle();
    // Enter on the cancel button sends 27, not 13. The click on OK sends 13 for element 0, and the
    // events are recorded in the order of the actions.
    Key(Qt::Key_Return);
    QTest::mouseClick(ElementWindow(mask, 0)->Widget(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(events, (std::vector<Event>{{0, 1, 27}, {0, 0, 13}}));
    // A click does not move the focus.
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
}

TEST_F(KeyboardRules, MultiLineFieldKeepsEnter)
{
    CMask* mask = Open(
        "MASK\nELEMENT EDITTEXT\n  MULTILINE, CYMIN 60\nELEMENT PUSHBUTTON\n"
        "  XPOS 1\nDEFAULTELEMENT 1\nENDMASK\n");
    // A MULTILINE field keeps Enter as a line break, so default element 1 is not pressed.
    Type("a");
    Key(Qt::Key_Return);
    Type("b");
    EXPECT_EQ(ElementWindow(mask, 0)->Text(), "a\nb");
    EXPECT_TRUE(events.empty());
}

}  // namespace
}  // namespace kivrano::test

// Edit and text elements in a mask: range messages on leaving, typed-character filters,
// reformatting, KASSASTIL highlighting and colour texts.
#include "mask/elements/colors.h"
#include "mask/elements/edit_text.h"
#include "mask/elements/static_text.h"
#include "tests/mask/mask_fixture.h"
#include "tests/support/german_locale.h"

namespace kivrano::test {
namespace {

using EditFields = MaskFixture;

std::string FieldsMask(const char* firstField)
{
    return std::string("MASK\nELEMENT ") + firstField + "\nELEMENT EDITTEXT\n  XPOS 1\nENDMASK\n";
}

TEST_F(EditFields, OutOfRangeIntegerKeepsTheFocusAndShowsTheLimits)
{
    CMask* mask = Open(FieldsMask("EDITINT\n  LIMITMIN 1, LIMITMAX 99"));
    Type("150");
    Key(Qt::Key_Tab);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Außerhalb des Gültigkeitsbereichs !\n1  ...  99");
    EXPECT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    // Enter checks the range before it acts.
    Key(Qt::Key_Return);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
    // A valid value lets the focus go.
    Element<CEditText>(mask, 0)->selectAll();
    Type("42");
    Key(Qt::Key_Tab);
    EXPECT_EQ(messages.size(), 2u);
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
    EXPECT_TRUE(events.empty());
}

TEST_F(EditFields, EqualLimitsMeanNoRange)
{
    CMask* mask = Open(FieldsMask("EDITINT"));
    Type("150");
    Key(Qt::Key_Tab);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
}

TEST_F(EditFields, ClickingAnotherFieldChecksTheValueToo)
{
    CMask* mask = Open(FieldsMask("EDITINT\n  LIMITMIN 1, LIMITMAX 99"));
    Type("0");
    QTest::mouseClick(ElementWindow(mask, 1)->Widget(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(Focused(), ElementWindow(mask, 0)->Widget());
}

TEST_F(EditFields, MovingTheFocusFromTheApplicationSkipsTheCheck)
{
    CMask* mask = Open(FieldsMask("EDITINT\n  LIMITMIN 1, LIMITMAX 99"));
    Type("500");
    ElementWindow(mask, 1)->FocusElement();
    Settle();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
}

TEST_F(EditFields, DecimalFieldTakesACommaAsPointAndFormatsOnLeaving)
{
    CMask* mask = Open(FieldsMask("EDITDEC\n  KOMMA 2"));
    auto* field = Element<CEditText>(mask, 0);
    Type("3,5");
    EXPECT_EQ(field->Text(), "3.5");
    Type(".x-");  // a second point, a letter and a late minus are dropped
    EXPECT_EQ(field->Text(), "3.5");
    Key(Qt::Key_Tab);
    EXPECT_EQ(field->Text(), "3.50");
    EXPECT_DOUBLE_EQ(field->GetDouble(), 3.5);
    // A minus is taken as the first character.
    field->FocusElement();
    Settle();
    Type("-2");
    EXPECT_EQ(field->Text(), "-2");
}

TEST_F(EditFields, DateFieldChecksTheDateAndAcceptsAnEmptyOne)
{
    CMask* mask = Open(FieldsMask("EDITDATE"));
    auto* field = Element<CEditText>(mask, 0);
    EXPECT_EQ(field->Text(), "__.__.____");
    Type("31.02.2010");
    Key(Qt::Key_Tab);
    ASSERT_EQ(messages, (std::vector<std::string>{"Außerhalb des Gültigkeitsbereichs !"}));
    field->selectAll();
    Key(Qt::Key_Delete);
    Key(Qt::Key_Tab);
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(field->Text(), "__.__.____");
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
}

TEST_F(EditFields, AmountFieldTypesACommaForAPoint)
{
    CMask* mask = Open(FieldsMask("EDITBET"));
    auto* field = Element<CEditText>(mask, 0);
    EXPECT_EQ(field->Text(), "0,00");
    Type("1234.5");
    Key(Qt::Key_Tab);
    EXPECT_EQ(field->Text(), "1.234,50");
}

// The digits typed after a click land where the click put the caret, also in a field that holds
// the '_' of an empty date or the thousands point of a formatted amount.
TEST_F(EditFields, TypingAfterAClickKeepsTheDigits)
{
    struct Case {
        const char* kind;
        const char* typeFirst;  // typed and left before the click, "" for none
        const char* held;       // the text the field holds when it is clicked
    };
    for (const Case& c :
         {Case{"EDITDATE", "", "__.__.____"}, Case{"EDITBET", "1234.5", "1.234,50"}}) {
        SCOPED_TRACE(c.kind);
        CMask* mask = Open(FieldsMask(c.kind));
        auto* field = Element<CEditText>(mask, 0);
        if (*c.typeFirst) {
            Type(c.typeFirst);
            Key(Qt::Key_Tab);
        }
        ASSERT_EQ(field->Text(), c.held);
        QTest::mouseClick(field, Qt::LeftButton, Qt::NoModifier, QPoint(4, field->height() / 2));
        Settle();
        ASSERT_EQ(Focused(), field);
        ASSERT_FALSE(field->hasSelectedText());
        std::string expected = c.held;
        expected.insert(static_cast<size_t>(field->cursorPosition()), "12");
        Type("12");
        EXPECT_EQ(field->Text(), expected);
        MaskManager::Instance().CloseAllMasks();
        Settle();
    }
}

// A decimal field reads and writes its value with '.' also when the process runs under a German
// locale, whose decimal point is ','.
TEST_F(EditFields, DecimalFieldIgnoresTheProcessLocale)
{
    test::GermanLocale german;
    ASSERT_TRUE(german.Active()) << "the de_DE.UTF-8 locale is missing: run tools/setup --test";
    CMask* mask = Open(FieldsMask("EDITDEC\n  KOMMA 2, LIMITMIN 0, LIMITMAX 10"));
    auto* field = Element<CEditText>(mask, 0);
    Type("3,5");
    Key(Qt::Key_Tab);
    EXPECT_EQ(field->Text(), "3.50");
    EXPECT_DOUBLE_EQ(field->GetDouble(), 3.5);
    EXPECT_TRUE(messages.empty());
    field->SetDouble(7.25);
    EXPECT_EQ(field->Text(), "7.25");
}

TEST_F(EditFields, SetTextBecomesTheRestoreText)
{
    CMask* mask = Open(FieldsMask("EDITTEXT\n  UPPERCASE"));
    auto* field = Element<CEditText>(mask, 0);
    field->SetText("Alt");
    Type("neu");
    EXPECT_EQ(field->Text(), "NEU");
    Key(Qt::Key_Escape);
    EXPECT_EQ(field->Text(), "Alt");
    EXPECT_EQ(field->RestoreText(), "Alt");
    // Texts are read back with at most 499 characters.
    field->SetText(std::string(600, 'x'));
    EXPECT_EQ(field->Text().size(), 499u);
    EXPECT_TRUE(field->RestoreText().size() == 600u);
}

TEST_F(EditFields, KassastilFieldIsAmberWhileFocused)
{
    CMask* mask = Open(FieldsMask("EDITTEXT\n  KASSASTIL"));
    QWidget* field = ElementWindow(mask, 0)->Widget();
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(255, 192, 0));
    Key(Qt::Key_Tab);
    EXPECT_EQ(field->palette().color(QPalette::Base), QColor(255, 255, 255));
}

TEST_F(EditFields, StaticTextsStayOutOfTheTabOrder)
{
    CMask* mask = Open(
        "MASK\nELEMENT STATICTEXT\n  TEXTVALUE 'Name :'\nELEMENT EDITTEXT\n"
        "  XPOS 1\nENDMASK\n");
    EXPECT_FALSE(mask->elements[0].enabled);
    EXPECT_EQ(mask->tabOrder, (std::vector<int>{1}));
    EXPECT_EQ(Focused(), ElementWindow(mask, 1)->Widget());
    auto* label = Element<CStaticText>(mask, 0);
    EXPECT_EQ(label->Text(), "Name :");
    label->SetText("Vorname :");
    EXPECT_EQ(label->Text(), "Vorname :");
}

TEST_F(EditFields, ColorTextDrawsMarkedPartsInTheirColour)
{
    CMask* mask = Open(R"(MASK
ELEMENT COLORTEXT
  CXMIN 120, CYMIN 40, FONTHEIGHT 36, FONTBOLD, COLORBACKGROUND 255 255 255
  COLORFOREGROUND 0 0 255, TEXTVALUE 'M#FF0000M'
ELEMENT EDITTEXT
  XPOS 1
ENDMASK
)");
    QWidget* text = ElementWindow(mask, 0)->Widget();
    ASSERT_EQ(ElementWindow(mask, 0)->Text(), "M#FF0000M");
    const QImage image = text->grab().toImage();
    // The first letter is drawn in the foreground colour (blue), the marked one after it in red.
    int blue = 0, red = 0, blueMaxX = -1, redMinX = image.width();
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (c.blue() > 200 && c.red() < 80 && c.green() < 80) {
                ++blue;
                blueMaxX = std::max(blueMaxX, x);
            }
            if (c.red() > 200 && c.blue() < 80 && c.green() < 80) {
                ++red;
                redMinX = std::min(redMinX, x);
            }
        }
    }
    EXPECT_GT(blue, 20);
    EXPECT_GT(red, 20);
    EXPECT_LT(blueMaxX, redMinX);
}

}  // namespace
}  // namespace kivrano::test

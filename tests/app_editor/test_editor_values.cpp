// The editor's value buttons: ranges and limits, the wrapping fine rotation, the count buttons.
#include "app/editor/editor_values.h"

#include <climits>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

// Checks the editor's value buttons through PressValueButton and FindValueButtons. A parameterised
// case writes a start value into the field an element's buttons point at, presses that element a
// number of times and compares the result. Single tests cover the changed-or-not result of a
// press, elements that are no value buttons, the count step StepCount and the number text IntText.
struct PressCase {
    const char* name;
    int element;
    int start;
    int presses;
    int expected;
};

// Yields the member pointer of the field an element's buttons change, or null when
// FindValueButtons finds no buttons, so the test can assert before writing through it.
int CorrectionValues::*ValueOf(int element)
{
    const EditorValueButtons* buttons = FindValueButtons(element);
    return buttons ? buttons->value : nullptr;
}

class ValuePresses : public ::testing::TestWithParam<PressCase> {};

TEST_P(ValuePresses, StopAtTheLimitOrWrap)
{
    const PressCase& c = GetParam();
    int CorrectionValues::*value = ValueOf(c.element);
    ASSERT_NE(value, nullptr);
    CorrectionValues values;
    values.*value = c.start;
    for (int i = 0; i < c.presses; ++i)
        PressValueButton(c.element, values);
    EXPECT_EQ(values.*value, c.expected);
    // Setting the pressed field back to 0 and comparing with a default CorrectionValues proves
    // that no other field moved.
    CorrectionValues others = values;
    others.*value = 0;
    EXPECT_EQ(others, CorrectionValues{}) << "only the pressed value changes";
}

// Brightness and dominance stop at 10 and -10, and sharpness stops at 0 and 5. Fine rotation
// instead wraps over 360 values: 179 + 1 gives -180, so 360 presses from 5 come back to 5. A start
// outside the range is accepted: brightness 50 pressed down gives 9, and rotation 900 pressed up
// gives 1.
INSTANTIATE_TEST_SUITE_P(
    Editor, ValuePresses,
    ::testing::Values(
        PressCase{"BrightnessElevenUpStopsAtTen", 7, 0, 11, 10},
        PressCase{"BrightnessElevenDownStopsAtMinusTen", 8, 0, 11, -10},
        PressCase{"RedUp", 11, 3, 1, 4}, PressCase{"BlueDownStops", 18, -10, 1, -10},
        PressCase{"ContrastUp", 31, 9, 3, 10}, PressCase{"SharpnessStopsAtFive", 35, 0, 7, 5},
        PressCase{"SharpnessStopsAtZero", 36, 1, 3, 0}, PressCase{"HighlightsDown", 43, 0, 2, -2},
        PressCase{"ShadowsUp", 46, 0, 1, 1}, PressCase{"DominanceDown", 51, 10, 20, -10},
        PressCase{"FineRotationWrapsUp", 28, 179, 1, -180},
        PressCase{"FineRotationWrapsDown", 29, -180, 1, 179},
        PressCase{"FineRotationFullTurn", 28, 5, 360, 5},
        PressCase{"OutOfRangeValueComesBack", 8, 50, 1, 9},
        PressCase{"OutOfRangeRotationRestarts", 28, 900, 1, 1}),
    [](const auto& info) { return info.param.name; });

// PressValueButton returns false when the value already sits at its limit, and true once it moves,
// here from 10 down to 9.
TEST(ValuePresses, PressAtTheLimitReportsNoChange)
{
    CorrectionValues values;
    values.brightness = 10;
    EXPECT_FALSE(PressValueButton(7, values));
    EXPECT_TRUE(PressValueButton(8, values));
    EXPECT_EQ(values.brightness, 9);
}

TEST(ValuePresses, ElementsThatAreNoValueButtonsChangeNothing)
{
    // Element 9 shows the brightness number but is no button; the others lie beside or far outside
    // the button numbers.
    for (int element : {-1, 0, 5, 9, 20, 38, 57, 300}) {
        CorrectionValues values;
        EXPECT_FALSE(PressValueButton(element, values)) << element;
        EXPECT_EQ(values, CorrectionValues{}) << element;
    }
}

TEST(CountButtons, MinusOnlyFromOneUpPlusWithoutLimit)
{
    // StepCount never goes below 0 and adds without an upper bound, except that INT_MAX is kept
    // rather than overflowing.
    EXPECT_EQ(StepCount(0, -1), 0);
    EXPECT_EQ(StepCount(1, -1), 0);
    EXPECT_EQ(StepCount(0, 1), 1);
    EXPECT_EQ(StepCount(999, 1), 1000);
    EXPECT_EQ(StepCount(INT_MAX, 1), INT_MAX);
}

TEST(ValueText, WholeNumbersWithoutLocale)
{
    // The text has no grouping separator, so 12345 stays 12345. INT_MIN, whose negation does not
    // fit in an int, still prints in full.
    EXPECT_EQ(IntText(0), "0");
    EXPECT_EQ(IntText(-10), "-10");
    EXPECT_EQ(IntText(12345), "12345");
    EXPECT_EQ(IntText(INT_MIN), "-2147483648");
}

}  // namespace
}  // namespace kivrano

// The scaling mask's values: the fields on opening, the width and height adjustment, the free
// size in pixels, and the field texts without the process locale.
#include "app/editor/scaling_values.h"
#include "tests/support/german_locale.h"

#include <gtest/gtest.h>
#include <string>

namespace kivrano {
namespace {

// Tests the functions behind the scaling mask on an AppState that OnePhoto builds with one entry
// of a given pixel size and rotation. The tests cover the field values on opening and the width
// and height adjusted by the photo's aspect. They also cover centimetres to pixels at 300 dpi and
// back, and the comma texts printed and parsed in the default and a German locale.
AppState OnePhoto(int width, int height, int rotation)
{
    AppState state;
    state.list.count = 1;
    state.list.entries[0].photo_width = width;
    state.list.entries[0].photo_height = height;
    state.list.entries[0].rotation = rotation;
    return state;
}

TEST(ScalingFields, PhotoSizeFreeSizeOrNothing)
{
    AppState state = OnePhoto(1200, 1600, 0);
    ScalingFields fields = ScalingFieldsOnOpen(state);
    EXPECT_DOUBLE_EQ(fields.width_cm, 10.16);
    EXPECT_NEAR(fields.height_cm, 13.546666, 1e-6);
    EXPECT_TRUE(fields.adjust_enabled);

    // Rotation 3 swaps width and height.
    state.list.entries[0].rotation = 3;
    fields = ScalingFieldsOnOpen(state);
    EXPECT_NEAR(fields.width_cm, 13.546666, 1e-6);
    EXPECT_DOUBLE_EQ(fields.height_cm, 10.16);

    state.list.free_width = 413;
    state.list.free_height = 531;
    fields = ScalingFieldsOnOpen(state);
    EXPECT_NEAR(fields.width_cm, 3.4967, 1e-4);
    EXPECT_NEAR(fields.height_cm, 4.4958, 1e-4);

    // With an empty list the fields are 0 even though a free size is still set, and adjusting is
    // off.
    state.list.count = 0;
    fields = ScalingFieldsOnOpen(state);
    EXPECT_EQ(fields.width_cm, 0);
    EXPECT_EQ(fields.height_cm, 0);
    EXPECT_FALSE(fields.adjust_enabled);
}

TEST(ScalingAdjust, KeepsThePhotoAspect)
{
    const AppState state = OnePhoto(1200, 1600, 0);
    // The last argument is the field's current value, returned unchanged when the photo size is
    // unknown.
    EXPECT_DOUBLE_EQ(AdjustedWidth(state, 10, 99), 7.5);
    EXPECT_NEAR(AdjustedHeight(state, 7.5, 99), 10, 1e-12);
    const AppState turned = OnePhoto(1200, 1600, 1);
    // Rotation 1 swaps the aspect, so a height of 7.5 now needs a width of 10.
    EXPECT_NEAR(AdjustedWidth(turned, 7.5, 99), 10, 1e-12);
    // A photo whose size is not known yet leaves the other field alone.
    const AppState unknown = OnePhoto(0, 0, 0);
    EXPECT_EQ(AdjustedWidth(unknown, 10, 4.2), 4.2);
    EXPECT_EQ(AdjustedHeight(unknown, 10, 4.2), 4.2);
}

TEST(ScalingPixels, CentimetresAtThreeHundredDpi)
{
    // Pixels are cm / 2.54 x 300, so 10.16 cm is exactly 1200. Zero and negative values give 0,
    // and huge ones are capped at 1,000,000.
    EXPECT_EQ(CentimetresToPixels(3.5), 413);
    EXPECT_EQ(CentimetresToPixels(4.5), 531);
    EXPECT_EQ(CentimetresToPixels(10.16), 1200);
    EXPECT_EQ(CentimetresToPixels(0), 0);
    EXPECT_EQ(CentimetresToPixels(-3), 0);
    EXPECT_EQ(CentimetresToPixels(1e300), 1'000'000);
    EXPECT_DOUBLE_EQ(PixelsToCentimetres(300), 2.54);
}

void ExpectLocaleFreeTexts()
{
    // One decimal with a comma: 13.546666 gives 13,5 and 10.16 gives 10,2.
    EXPECT_EQ(CentimetreText(13.546666), "13,5");
    EXPECT_EQ(CentimetreText(10.16), "10,2");
    EXPECT_EQ(CentimetreText(0), "0,0");
    // Parsing takes a comma or a point, surrounding spaces and a plus sign. A unit suffix, an
    // overflowing exponent, nan, a doubled sign, letters or an empty text give 0.
    EXPECT_EQ(CentimetreValue("3,5"), 3.5);
    EXPECT_EQ(CentimetreValue(" 4.5 "), 4.5);
    EXPECT_EQ(CentimetreValue("+7"), 7);
    for (const char* bad : {"", "abc", "3,5cm", "1e999", "nan", "--1"})
        EXPECT_EQ(CentimetreValue(bad), 0) << bad;
}

TEST(ScalingText, OneDecimalWithCommaInAnyLocale)
{
    ExpectLocaleFreeTexts();
    // The same checks run again under the German locale, whose decimal sign is a comma, so the
    // texts must not depend on the process locale.
    test::GermanLocale german;
    if (!german.Active())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (tools/setup --test)";
    ExpectLocaleFreeTexts();
}

}  // namespace
}  // namespace kivrano

// The picture button: which state bitmap it shows, LIGHTGRAYBACK, the photo with its rotation and
// second-file rule, and the aspect guide.
#include "mask/elements/colors.h"
#include "mask/elements/picture_button.h"
#include "mask/elements/pictures.h"
#include "tests/mask/mask_fixture.h"
#include "tests/support/temp_folder.h"

#include <QFileInfo>

namespace kivrano::test {
namespace {

using PictureButton = MaskFixture;

TEST_F(PictureButton, DisabledBitmapOnlyWhenThereIsOne)
{
    CMask* mask = Open(R"(MASK
ELEMENT PICTUREBUTTON
  CXMIN 160, CYMIN 32, IDNORMAL 30114, IDDISABLED 30115
ELEMENT PICTUREBUTTON
  XPOS 1, CXMIN 160, CYMIN 32, IDNORMAL 30116
ENDMASK
)");
    ASSERT_FALSE(ResourceImage(30114).isNull()) << "the button bitmaps are compiled in";
    auto* withDisabled = Element<CPictureButton>(mask, 0);
    auto* withoutDisabled = Element<CPictureButton>(mask, 1);
    using Shown = CPictureButton::ShownImage;
    withDisabled->grab();
    EXPECT_EQ(withDisabled->LastShownImage(), Shown::Normal);
    withDisabled->SetElementEnabled(false);
    withoutDisabled->SetElementEnabled(false);
    EXPECT_FALSE(mask->elements[0].enabled);  // the record follows
    withDisabled->grab();
    withoutDisabled->grab();
    EXPECT_EQ(withDisabled->LastShownImage(), Shown::Disabled);
    EXPECT_EQ(withoutDisabled->LastShownImage(), Shown::Normal);
}

TEST_F(PictureButton, LightGrayBackTakesTheButtonFace)
{
    CMask* mask = Open(R"(MASK
ELEMENT PICTUREBUTTON
  CXMIN 160, CYMIN 32, IDNORMAL 30102, LIGHTGRAYBACK
ELEMENT PICTUREBUTTON
  XPOS 1, CXMIN 160, CYMIN 32, IDNORMAL 30102
ENDMASK
)");
    // The corner pixel of bitmap 30102 is the light grey (212, 208, 200) the flag replaces.
    ASSERT_EQ(ResourceImage(30102).pixelColor(0, 0), QColor(212, 208, 200));
    const QImage replaced = ElementWindow(mask, 0)->Widget()->grab().toImage();
    const QImage kept = ElementWindow(mask, 1)->Widget()->grab().toImage();
    EXPECT_EQ(replaced.pixelColor(0, 0), ToQColor(ButtonFaceColor()));
    EXPECT_EQ(kept.pixelColor(0, 0), QColor(212, 208, 200));
}

TEST_F(PictureButton, TransparentColourShowsTheMaskBackground)
{
    CMask* mask = Open(R"(MASK
  COLOR 10 20 30
ELEMENT PICTUREBUTTON
  CXMIN 32, CYMIN 32, IDNORMAL 30110, COLORTRANSPARENT 191 227 223
ELEMENT PICTUREBUTTON
  XPOS 1, CXMIN 32, CYMIN 32, IDNORMAL 30110
ENDMASK
)");
    ASSERT_EQ(ResourceImage(30110).pixelColor(0, 0), QColor(191, 227, 223));
    const QImage keyed = ElementWindow(mask, 0)->Widget()->grab().toImage();
    const QImage plain = ElementWindow(mask, 1)->Widget()->grab().toImage();
    EXPECT_EQ(keyed.pixelColor(0, 0), QColor(10, 20, 30));
    EXPECT_EQ(plain.pixelColor(0, 0), QColor(191, 227, 223));
    EXPECT_EQ(keyed.pixelColor(16, 16), plain.pixelColor(16, 16));  // the face itself stays
}

TEST_F(PictureButton, PhotoIsTurnedFittedAndGuided)
{
    TempFolder dir;
    QImage photo(400, 300, QImage::Format_RGB32);  // landscape on disk
    photo.fill(QColor(20, 120, 200));
    const QString file = QString::fromStdString(dir / "photo.bmp");
    ASSERT_TRUE(photo.save(file));
    CMask* mask = Open("MASK\nELEMENT PICTUREBUTTON\n  CXMIN 300, CYMIN 400\nENDMASK\n");
    auto* button = Element<CPictureButton>(mask, 0);
    button->SetPhoto(file.toStdString(), {}, false, 1);  // a quarter turn: 300 x 400 upright
    button->SetAspectGuide(1.29);
    const QImage shot = button->grab().toImage();
    EXPECT_EQ(button->PhotoRect(), QRect(0, 0, 300, 400));
    EXPECT_EQ(button->GuideRect(), QRect(0, 6, 300, 387));
    EXPECT_EQ(shot.pixelColor(150, 200), QColor(20, 120, 200));
    EXPECT_EQ(shot.pixelColor(150, 6), QColor(255, 0, 0));  // the guide's top line
}

TEST_F(PictureButton, MissingPhotoIsMadeFromTheSecondFile)
{
    TempFolder dir;
    QImage source(800, 600, QImage::Format_RGB32);
    source.fill(Qt::darkGreen);
    const QString second = QString::fromStdString(dir / "original.bmp");
    const QString first = QString::fromStdString(dir / "thumb.jpg");
    ASSERT_TRUE(source.save(second));
    CMask* mask = Open("MASK\nELEMENT PICTUREBUTTON\n  CXMIN 180, CYMIN 180\nENDMASK\n");
    auto* button = Element<CPictureButton>(mask, 0);
    button->SetPhoto(first.toStdString(), second.toStdString(), true, 0);
    button->grab();
    EXPECT_TRUE(QFileInfo::exists(first));
    EXPECT_FALSE(button->MakeFromSecondFile());
    EXPECT_EQ(QImage(first).size(), QSize(180, 135));
    // A photo that cannot be read leaves only the background.
    button->SetPhoto(dir / "missing.jpg", {}, false, 0);
    button->grab();
    EXPECT_TRUE(button->PhotoRect().isNull());
}

}  // namespace
}  // namespace kivrano::test

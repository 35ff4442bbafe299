// Buttons and picture elements in a mask: radio runs, check toggling, the push button's look,
// and the picture box's cut frame dragged with the mouse.
#include "mask/elements/picture_box.h"
#include "mask/elements/picture_button.h"
#include "mask/elements/push_button.h"
#include "tests/mask/mask_fixture.h"

#include <QPainter>

namespace kivrano::test {
namespace {

using Buttons = MaskFixture;

// Elements 0..4 are other kinds; 5, 6, 7 form a run of radio elements; 8 a check button.
const char* kRadioMask = R"(MASK
ELEMENT EDITTEXT
ELEMENT EDITTEXT
  XPOS 1
ELEMENT PUSHBUTTON
  XPOS 2
ELEMENT CHECKBUTTON
  XPOS 3, TEXTVALUE 'a'
ELEMENT STATICTEXT
  XPOS 4, TEXTVALUE 'b'
ELEMENT RADIOBUTTON
  YPOS 1, TEXTVALUE 'eins'
ELEMENT RADIOBUTTON
  YPOS 1, XPOS 1, TEXTVALUE 'zwei'
ELEMENT RADIOBUTTON
  YPOS 1, XPOS 2, TEXTVALUE 'drei'
ELEMENT CHECKBUTTON
  YPOS 2, TEXTVALUE 'Automatische Update-Funktion', CXMIN 130
ENDMASK
)";

std::vector<bool> RadioStates(CMask* mask)
{
    std::vector<bool> states;
    for (int n = 5; n <= 7; ++n)
        states.push_back(Element<CRadioButton>(mask, n)->GetCheck());
    return states;
}

TEST_F(Buttons, RadioRunChecksOneAndFallsBackToTheFirstEnabled)
{
    CMask* mask = Open(kRadioMask);
    Element<CRadioButton>(mask, 5)->SetCheck(true);
    Element<CRadioButton>(mask, 6)->SetCheck(true);
    EXPECT_EQ(RadioStates(mask), (std::vector<bool>{false, true, false}));
    Element<CRadioButton>(mask, 6)->SetCheck(false);
    EXPECT_EQ(RadioStates(mask), (std::vector<bool>{true, false, false}));
    // With the first one disabled the fallback is the first enabled one, which may be itself.
    Element<CRadioButton>(mask, 6)->SetCheck(true);
    Element<CRadioButton>(mask, 5)->SetElementEnabled(false);
    Element<CRadioButton>(mask, 6)->SetCheck(false);
    EXPECT_EQ(RadioStates(mask), (std::vector<bool>{false, true, false}));
    // The check button before the run is not part of it.
    EXPECT_FALSE(Element<CCheckButton>(mask, 3)->GetCheck());
}

TEST_F(Buttons, ClickingARadioSetsItWithoutMovingTheFocus)
{
    CMask* mask = Open(kRadioMask);
    QWidget* focused = Focused();
    QTest::mouseClick(ElementWindow(mask, 7)->Widget(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(RadioStates(mask), (std::vector<bool>{false, false, true}));
    EXPECT_EQ(Focused(), focused);
    EXPECT_TRUE(events.empty());
}

TEST_F(Buttons, CheckButtonToggles)
{
    CMask* mask = Open(kRadioMask);
    auto* check = Element<CCheckButton>(mask, 8);
    check->SetCheck(true);  // set by the application
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    Settle();
    EXPECT_FALSE(check->GetCheck());
    QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(6, check->height() / 2));
    Settle();
    EXPECT_TRUE(check->GetCheck());
    // The space key toggles through the keyboard rules.
    check->FocusElement();
    Settle();
    Key(Qt::Key_Space);
    EXPECT_FALSE(check->GetCheck());
    EXPECT_TRUE(events.empty());
}

TEST_F(Buttons, PushButtonIsOwnerDrawnOnlyWithOwnColours)
{
    CMask* mask = Open(R"(MASK
ELEMENT PUSHBUTTON
  TEXTVALUE 'Standard'
ELEMENT PUSHBUTTON
  XPOS 1, TEXTVALUE 'Weiss', COLORBACKGROUND WHITE
ENDMASK
)");
    EXPECT_TRUE(Element<CPushButton>(mask, 0)->StandardLook());
    auto* white = Element<CPushButton>(mask, 1);
    EXPECT_FALSE(white->StandardLook());
    const QImage image = white->grab().toImage();
    EXPECT_EQ(image.pixelColor(image.width() / 2, 3), QColor(255, 255, 255));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(0, 0, 0));  // the one-pixel black border
}

TEST_F(Buttons, FocusedPushButtonBecomesTheDefault)
{
    CMask* mask = Open(R"(MASK
  DEFAULTELEMENT 0
ELEMENT PUSHBUTTON
  TEXTVALUE 'Eins'
ELEMENT PUSHBUTTON
  XPOS 1, TEXTVALUE 'Zwei'
ELEMENT PUSHBUTTON
  XPOS 2, TEXTVALUE 'Drei', NODEFAULTELEMENT
ENDMASK
)");
    EXPECT_EQ(mask->defaultElement, 0);
    Key(Qt::Key_Tab);
    EXPECT_EQ(mask->defaultElement, 1);
    EXPECT_TRUE(Element<CPushButton>(mask, 1)->isDefault());
    EXPECT_FALSE(Element<CPushButton>(mask, 0)->isDefault());
    Key(Qt::Key_Tab);
    EXPECT_EQ(mask->defaultElement, 1);  // NODEFAULTELEMENT keeps the old one
    SetDefaultElement(mask, 5);
    EXPECT_EQ(mask->defaultElement, -1);
}

TEST_F(Buttons, PictureButtonCaptionLinesAndSelection)
{
    CMask* mask = Open("MASK\nELEMENT PICTUREBUTTON\n  CXMIN 100, CYMIN 60\nENDMASK\n");
    auto* button = Element<CPictureButton>(mask, 0);
    button->SetText("eins\nzwei");
    EXPECT_EQ(CaptionLines(QString::fromStdString(button->Text())).size(), 2);
    QString many;
    for (int i = 0; i < 12; ++i)
        many += QString("Zeile %1\n").arg(i);
    EXPECT_EQ(CaptionLines(many).size(), 10);
    EXPECT_EQ(CaptionLines(QString(300, 'x')).front().size(), 199);
    button->SetSelected(true);
    EXPECT_TRUE(button->Selected());
}

// A picture box with a 300 x 400 picture and a locked cut frame.
class CutFrameBox : public MaskFixture {
protected:
    void SetUp() override
    {
        MaskFixture::SetUp();
        mask = Open("MASK\nELEMENT PICTUREBOX\n  CXMIN 320, CYMIN 420, PICRAND 10\nENDMASK\n");
        box = Element<CPictureBox>(mask, 0);
        ASSERT_NE(box, nullptr);
        QImage picture(300, 400, QImage::Format_RGB32);
        picture.fill(Qt::gray);
        box->SetPicture(picture);
        // A photo of 3000 x 4000 with a crop of 1000 x 1300 at (500, 500), aspect locked.
        box->SetCutFrame({500, 500, 1500, 1800}, 3000, 4000, true);
        box->EnsureLayout();
    }

    void Drag(QPoint from, QPoint to)
    {
        QTest::mousePress(box, Qt::LeftButton, {}, from);
        QMouseEvent move(QEvent::MouseMove, to, box->mapToGlobal(to), Qt::NoButton, Qt::LeftButton,
                         Qt::NoModifier);
        QCoreApplication::sendEvent(box, &move);
        QTest::mouseRelease(box, Qt::LeftButton, {}, to);
        Settle();
    }

    CMask* mask = nullptr;
    CPictureBox* box = nullptr;
};

TEST_F(CutFrameBox, PendingFrameIsShownInPictureCoordinates)
{
    EXPECT_EQ(box->ImageRect(), (PixelRect{10, 10, 310, 410}));
    EXPECT_EQ(box->CutFrame(), (PixelRect{60, 60, 160, 190}));
    EXPECT_DOUBLE_EQ(box->AspectLock(), 1.3);
}

TEST_F(CutFrameBox, DraggingTheRightEdgeKeepsTheAspect)
{
    Drag({160, 125}, {200, 125});
    const PixelRect frame = box->CutFrame();
    EXPECT_EQ(frame.left, 60);
    EXPECT_EQ(frame.right, 200);
    EXPECT_NEAR(static_cast<double>(frame.Height()) / frame.Width(), 1.3, 0.01);
    EXPECT_EQ(CurrentCutFrame().pen, PenSolid3);
}

TEST_F(CutFrameBox, DraggingBeyondThePictureIsRefused)
{
    const PixelRect before = box->CutFrame();
    Drag({160, 125}, {360, 125});
    EXPECT_EQ(box->CutFrame(), before);
    // Moving the whole frame far out keeps it inside the picture with its size.
    Drag({100, 100}, {600, 100});
    const PixelRect moved = box->CutFrame();
    EXPECT_EQ(moved.right, 310);
    EXPECT_EQ(moved.Width(), before.Width());
    EXPECT_EQ(moved.Height(), before.Height());
}

TEST_F(CutFrameBox, WithoutEditingAClickPressesTheBox)
{
    CMask* other = Open("MASK\nELEMENT PICTUREBOX\n  CXMIN 50, CYMIN 50, NOCUTFRAME\nENDMASK\n");
    QTest::mouseClick(ElementWindow(other, 0)->Widget(), Qt::LeftButton);
    Settle();
    EXPECT_EQ(events, (std::vector<Event>{{1, 0, 13}}));
}

TEST_F(CutFrameBox, GuidesAndTheDrawHookWhileEditingIsOff)
{
    CMask* other = Open(R"(MASK
ELEMENT PICTUREBOX
  CXMIN 200, CYMIN 200, NOCUTFRAME, COLORBACKGROUND 255 255 255
ENDMASK
)");
    auto* thumb = Element<CPictureBox>(other, 0);
    QImage picture(200, 100, QImage::Format_RGB32);  // landscape
    picture.fill(Qt::white);
    thumb->SetPicture(picture);
    thumb->SetGuideRatio(2.0);  // a portrait ratio turned for the landscape picture: 200 x 100
    int hookCalls = 0;
    thumb->SetDrawHook([&](QPainter& painter) {
        ++hookCalls;
        painter.fillRect(0, 0, 2, 2, Qt::green);
    });
    QImage shot = thumb->grab().toImage();
    EXPECT_EQ(hookCalls, 1);
    EXPECT_EQ(shot.pixelColor(0, 0), QColor(Qt::green));
    EXPECT_EQ(shot.pixelColor(100, 50), QColor(255, 0, 0));  // guide's top edge
    EXPECT_EQ(shot.pixelColor(100, 100), QColor(255, 255, 255));
    // A fixed guide rectangle replaces the ratio.
    thumb->SetFixedGuide({40, 60, 160, 140}, PenSolid1);
    shot = thumb->grab().toImage();
    EXPECT_EQ(shot.pixelColor(100, 60), QColor(255, 0, 0));
    EXPECT_EQ(shot.pixelColor(100, 50), QColor(255, 255, 255));
    EXPECT_TRUE(thumb->CutFrame().Empty());
}

// A guide in the picture's pixels is placed where the picture is drawn when the box paints.
TEST_F(CutFrameBox, APictureGuideLandsOnTheDrawnPicture)
{
    CMask* other = Open(R"(MASK
ELEMENT PICTUREBOX
  CXMIN 200, CYMIN 200, NOCUTFRAME, COLORBACKGROUND 255 255 255
ENDMASK
)");
    auto* thumb = Element<CPictureBox>(other, 0);
    ASSERT_EQ(thumb->size(), QSize(200, 200));
    QImage picture(200, 100, QImage::Format_RGB32);  // drawn at (0, 50)
    picture.fill(Qt::white);
    thumb->SetPicture(picture);
    thumb->SetPictureGuide({20, 10, 120, 90}, PenSolid1);
    const QImage shot = thumb->grab().toImage();
    EXPECT_EQ(shot.pixelColor(70, 60), QColor(255, 0, 0));   // top edge at 50 + 10
    EXPECT_EQ(shot.pixelColor(20, 100), QColor(255, 0, 0));  // left edge
    EXPECT_EQ(shot.pixelColor(70, 59), QColor(255, 255, 255));
    EXPECT_EQ(shot.pixelColor(70, 70), QColor(255, 255, 255));
    // A fixed guide set afterwards is in client coordinates again.
    thumb->SetFixedGuide({20, 10, 120, 90}, PenSolid1);
    EXPECT_EQ(thumb->grab().toImage().pixelColor(70, 10), QColor(255, 0, 0));
}

TEST_F(CutFrameBox, APictureThatCannotBeLoadedLeavesNoImageRectangle)
{
    box->SetPictureFile("/nonexistent/photo.jpg", 1);
    box->EnsureLayout();
    EXPECT_TRUE(box->ImageRect().Empty());
    EXPECT_TRUE(box->CutFrame().Empty());
    Drag({100, 100}, {150, 150});  // nothing to draw a frame on
    EXPECT_TRUE(box->CutFrame().Empty());
    box->grab();  // paints without a picture
}

}  // namespace
}  // namespace kivrano::test

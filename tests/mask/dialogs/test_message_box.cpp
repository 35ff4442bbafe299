// ShowMessage on screen: plain texts in the platform's box, markup in CMyMessageBox with its runs,
// icon, buttons and default button; Enter gives the default, Escape and the close box Cancel.
#include "mask/dialogs/message_box.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/show_message.h"
#include "resources/resources.h"
#include "ui_steps.h"

#include <QApplication>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

#include <cstdio>
#include <ostream>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace kivrano {
namespace {

using test::UiSteps;

void CloseModal()
{
    if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
        dialog->done(-1);
}

// Shows the message, lets inspect look at the modal box, then presses key on it.
int ShowAndPress(std::string_view text, unsigned type, Qt::Key key,
                 const std::function<void(QWidget*)>& inspect = {})
{
    UiSteps steps(
        [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible())
                return false;
            if (inspect)
                inspect(modal);
            QWidget* target = modal->focusWidget() ? modal->focusWidget() : modal;
            QTest::keyClick(target, key);
            return true;
        },
        CloseModal);
    const int result = ShowMessage(text, type);
    EXPECT_FALSE(steps.TimedOut());
    return result;
}

TEST(ShowMessage, PlainTextUsesThePlatformBoxWithItsIcon)
{
    bool platformBox = false;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    const int result =
        ShowAndPress("Kein Drucker gefunden", 0x30, Qt::Key_Return, [&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            platformBox = box != nullptr;
            if (box)
                icon = box->icon();
        });
    EXPECT_TRUE(platformBox);
    EXPECT_EQ(icon, QMessageBox::Warning);
    // The caption is the application's title, not the name of the program file.
    QString caption;
    ShowAndPress("Kein Drucker gefunden", 0x30, Qt::Key_Return,
                 [&](QWidget* modal) { caption = modal->windowTitle(); });
    EXPECT_EQ(caption.toStdString(), std::string(ResourceString(128)));
    EXPECT_NE(caption, QCoreApplication::applicationName());
    EXPECT_EQ(result, kIdOk);

    // Enter presses the default button (the first, or the second with 0x100).
    EXPECT_EQ(ShowAndPress("Wirklich?", 0x24, Qt::Key_Return), kIdYes);
    EXPECT_EQ(ShowAndPress("Wirklich?", 0x124, Qt::Key_Return), kIdNo);
}

// Escape and the close box answer Cancel (2) in every button set, whatever the default button:
// never "Ja" on a question whose default it is.
struct CancelCase {
    const char* box;  // "plain" (the platform's box) or "markup" (the framework's)
    unsigned type;    // button set | default bits
    const char* how;  // "escape" or "close"
};

void PrintTo(const CancelCase& c, std::ostream* out)
{
    *out << c.box << " box, type 0x" << std::hex << c.type << std::dec << ", " << c.how;
}

class EscapeAndCloseBox : public ::testing::TestWithParam<CancelCase> {};

TEST_P(EscapeAndCloseBox, AnswerCancel)
{
    const CancelCase& c = GetParam();
    const std::string text =
        std::string(c.box) == "markup" ? "<B>Update</B> jetzt einspielen?" : "Update einspielen?";
    bool acted = false;
    // Acts once on the box, then waits for it to go; a box that stays is ended by the test.
    UiSteps steps(
        [&] {
            QWidget* modal = QApplication::activeModalWidget();
            const bool open = modal && modal->isVisible();
            if (acted || !open)
                return acted && !open;
            acted = true;
            if (std::string(c.how) == "escape")
                QTest::keyClick(modal->focusWidget() ? modal->focusWidget() : modal,
                                Qt::Key_Escape);
            else
                modal->close();  // as the window's close box does
            return false;
        },
        CloseModal, 2000);
    EXPECT_EQ(ShowMessage(text, c.type | kMessageIconQuestion), kIdCancel);
    EXPECT_TRUE(acted);
    EXPECT_FALSE(steps.TimedOut()) << "the box stayed open";
}

std::vector<CancelCase> CancelCases()
{
    std::vector<CancelCase> cases;
    for (const char* how : {"escape", "close"}) {
        for (const unsigned set : {0u, 1u, 2u, 3u, 4u, 5u, 6u})
            for (const unsigned bits : {0x000u, 0x100u, 0x200u})
                cases.push_back({"plain", set | bits, how});
        for (const unsigned set : {0u, 1u, 3u, 4u, 7u})
            for (const unsigned bits : {0x000u, 0x100u, 0x200u, 0x300u})
                cases.push_back({"markup", set | bits, how});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryButtonSet, EscapeAndCloseBox, ::testing::ValuesIn(CancelCases()),
                         [](const ::testing::TestParamInfo<CancelCase>& info) {
                             char label[64];
                             std::snprintf(label, sizeof label, "%s_%03x_%s", info.param.box,
                                           info.param.type, info.param.how);
                             return std::string(label);
                         });

struct DefaultCase {
    unsigned type;
    int enterResult;
};

class MarkupBoxDefault : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(MarkupBoxDefault, EnterPressesTheDefaultAndEscapeCancels)
{
    EXPECT_EQ(ShowAndPress("<B>Frage</B> weiter?", GetParam().type, Qt::Key_Return),
              GetParam().enterResult);
    EXPECT_EQ(ShowAndPress("<B>Frage</B> weiter?", GetParam().type, Qt::Key_Escape), kIdCancel);
}

INSTANTIATE_TEST_SUITE_P(Types, MarkupBoxDefault,
                         ::testing::Values(DefaultCase{0x4, kIdNo}, DefaultCase{0x104, kIdYes},
                                           DefaultCase{0x0, kIdOk}, DefaultCase{0x1, kIdCancel},
                                           DefaultCase{0x201, kIdOk}, DefaultCase{0x103, kIdYes},
                                           DefaultCase{0x307, kIdOk}));

TEST(CMyMessageBox, BoldWordExclamationIconAndOneOkButton)
{
    CMyMessageBox box("<B>Achtung</B> Drucker fehlt", 0x30);
    box.show();
    ASSERT_EQ(box.Runs().size(), 2u);
    const auto& rects = box.Layout().runRects;
    EXPECT_EQ(rects[0].x, 64);
    EXPECT_EQ(rects[1].x, rects[0].x + rects[0].width);
    EXPECT_GT(rects[0].width, 0);
    // The bold run is wider than the same word set plain.
    MarkupRun plain = box.Runs()[0];
    plain.bold = false;
    EXPECT_GT(QFontMetrics(box.RunFont(box.Runs()[0])).horizontalAdvance("Achtung"),
              QFontMetrics(box.RunFont(plain)).horizontalAdvance("Achtung"));

    EXPECT_TRUE(box.Icon(18203)->isVisible());
    for (int other : {18201, 18202, 18204}) {
        EXPECT_FALSE(box.Icon(other)->isVisible());
        EXPECT_FALSE(box.Icon(other)->isEnabled());
    }
    EXPECT_TRUE(box.Button(kIdOk)->isVisible());
    for (int other : {kIdCancel, kIdYes, kIdNo})
        EXPECT_FALSE(box.Button(other)->isVisible());
    EXPECT_EQ(box.width(), box.Layout().width);
    EXPECT_EQ(box.height(), box.Layout().height);
    // The single button sits centred.
    const QRect ok = box.Button(kIdOk)->geometry();
    EXPECT_NEAR(ok.center().x(), box.width() / 2, 1);
    EXPECT_EQ(ok.bottom() + 1, box.height() - 16);
}

TEST(CMyMessageBox, LineHeightsGrowTheBoxAndNoIconMovesTextLeft)
{
    CMyMessageBox box("A\n\nB", 0x0);
    const MessageLayout& layout = box.Layout();
    ASSERT_EQ(layout.lineHeights.size(), 3u);
    const int lineHeight = layout.lineHeights[0];
    EXPECT_GT(lineHeight, 5);
    EXPECT_EQ(layout.lineHeights[1], lineHeight);
    const int buttonHeight = box.Button(kIdOk)->height();
    EXPECT_EQ(layout.height, buttonHeight + 100 + 3 * lineHeight - 16);
    EXPECT_EQ(layout.runRects[0].x, 32);
    EXPECT_EQ(layout.runRects[1].y + layout.runRects[1].height, 16 + 3 * lineHeight);

    CMyMessageBox withIcon("A\n\nB", 0x40);
    EXPECT_EQ(withIcon.Layout().runRects[0].x, 64);
}

TEST(CMyMessageBox, PaintsRunsInTheirColour)
{
    CMyMessageBox box("<H40><C255000000>MMMM</C><c000000255>MMMM", 0x0);
    box.show();
    const QImage image = box.grab().toImage();
    const auto& rects = box.Layout().runRects;
    ASSERT_EQ(rects.size(), 2u);
    auto countColour = [&](const BoxRect& rect, auto isColour) {
        int count = 0;
        for (int y = rect.y; y < rect.y + rect.height; ++y)
            for (int x = rect.x; x < rect.x + rect.width; ++x)
                if (isColour(image.pixelColor(x, y)))
                    ++count;
        return count;
    };
    auto red = [](QColor c) { return c.red() > 200 && c.green() < 60 && c.blue() < 60; };
    auto blue = [](QColor c) { return c.blue() > 200 && c.red() < 60 && c.green() < 60; };
    EXPECT_GT(countColour(rects[0], red), 20);
    EXPECT_EQ(countColour(rects[0], blue), 0);
    EXPECT_GT(countColour(rects[1], blue), 20);
    EXPECT_EQ(countColour(rects[1], red), 0);
}

}  // namespace
}  // namespace kivrano

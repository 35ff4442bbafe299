// Qt's German texts as the operator meets them: the standard buttons of a message box.
#include "app/start/qt_translations.h"
#include "tests/support/qt_application.h"

#include <QApplication>
#include <QFileInfo>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

namespace kivrano {
namespace {

// The button's text as shown, without the mark of its shortcut key.
QString ShownText(QMessageBox& box, QMessageBox::StandardButton which)
{
    QAbstractButton* button = box.button(which);
    return button ? button->text().remove('&') : QStringLiteral("(no button)");
}

TEST(QtTranslations, MessageBoxButtonsAreGerman)
{
    const QString file =
        QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_de.qm");
    if (!QFileInfo::exists(file))
        GTEST_SKIP() << file.toStdString() << " is missing (qt6-translations-l10n)";
    QApplication& app = test::TestApplication();
    ASSERT_TRUE(InstallQtTranslations(app));

    QMessageBox box;
    box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(ShownText(box, QMessageBox::Yes), QStringLiteral("Ja"));
    EXPECT_EQ(ShownText(box, QMessageBox::No), QStringLiteral("Nein"));
    EXPECT_EQ(ShownText(box, QMessageBox::Cancel), QStringLiteral("Abbrechen"));
}

}  // namespace
}  // namespace kivrano

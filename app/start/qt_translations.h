// Qt's own German texts: the buttons of message boxes ("Ja", "Nein", "Abbrechen"), the file and
// print dialogs. They come from qtbase_de.qm in Qt's translations folder (Debian's
// qt6-translations-l10n); without that file the standard dialogs stay in Qt's English.
#pragma once

class QCoreApplication;

namespace kivrano {

// Installs a translator with qtbase_de.qm into `app` (it lives as long as `app`). False when the
// file is missing or cannot be read; nothing is installed then.
bool InstallQtTranslations(QCoreApplication& app);

}  // namespace kivrano

// The application's title (string 128 of the string table): the caption of the main window and
// of the message boxes, so no box shows the name of the program file instead.
#pragma once

#include <QString>

namespace kivrano {

// String 128, or "Kivrano V2.4" when the string table has none.
QString ApplicationTitle();

}  // namespace kivrano

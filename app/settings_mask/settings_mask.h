// The settings mask (30801): the printers, the print format, the excluded USB drive letters, the
// logo and the certificate, the date-stamp offset, the automatic update, the default rotation and
// the special-format table, edited at the counter and written to the ini folder.
#pragma once

namespace kivrano {

// Closes the main masks and opens the settings mask on the station's settings.
void OpenSettingsMask();

}  // namespace kivrano

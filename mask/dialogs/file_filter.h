// The file filter texts of the program ("Bild-Dateien (*.jpg)|*.jpg; *.bmp|...||": descriptions
// and patterns in pairs separated by '|') turned into name filters for Qt's file dialog. Each
// pattern is also offered upper-cased, as Linux file names differ in case and photo files often
// carry ".JPG".
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

// One entry per description/pattern pair: "description (pattern pattern ...)". Pairs without a
// pattern are skipped.
std::vector<std::string> ParseFileFilter(std::string_view filter);

}  // namespace kivrano

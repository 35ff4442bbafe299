// Readable, unique labels for the cases of parameterised tests, so that test lists and CTest
// show "Forms/ParseDateTable.GivesTheDate/24.12.2010" instead of the bytes of a case record.
// Letters, digits and ".,:-+_" stay; every other byte is written as %XX; an empty text is "empty".
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace kivrano::test {

inline std::string CaseLabel(std::string_view text)
{
    if (text.empty())
        return "empty";
    std::string label;
    for (char c : text) {
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                    std::string_view(".,:-+_").find(c) != std::string_view::npos;
        if (keep) {
            label += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
            label += escaped;
        }
    }
    return label;
}

}  // namespace kivrano::test

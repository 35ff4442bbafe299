// ParseFileFilter: pairs of description and patterns into Qt name filters.
#include "mask/dialogs/file_filter.h"

#include <algorithm>
#include <cctype>

namespace kivrano {

namespace {

std::vector<std::string> Split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (start <= text.size()) {
        const std::size_t end = std::min(text.find(separator, start), text.size());
        parts.emplace_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

std::string Trimmed(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return std::string(text.substr(first, last - first + 1));
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::vector<std::string> ParseFileFilter(std::string_view filter)
{
    std::vector<std::string> filters;
    const std::vector<std::string> fields = Split(filter, '|');
    for (std::size_t i = 0; i + 1 < fields.size(); i += 2) {
        const std::string description = Trimmed(fields[i]);
        std::vector<std::string> patterns;
        for (const auto& raw : Split(fields[i + 1], ';')) {
            const std::string pattern = Trimmed(raw);
            if (pattern.empty())
                continue;
            patterns.push_back(pattern);
            const std::string upper = Upper(pattern);
            if (upper != pattern)
                patterns.push_back(upper);
        }
        if (description.empty() && patterns.empty())
            continue;
        if (patterns.empty())
            continue;
        std::string entry = description + " (";
        for (std::size_t p = 0; p < patterns.size(); ++p)
            entry += (p ? " " : "") + patterns[p];
        filters.push_back(entry + ")");
    }
    return filters;
}

}  // namespace kivrano

// ParseFtpListing: splits a LIST answer into lines and reads each in the Unix or the DOS form.
#include "update/transfer/ftp_listing.h"

#include <charconv>
#include <optional>

namespace kivrano {
namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The next blank-separated word from pos on; pos moves behind it.
std::string_view NextWord(std::string_view line, std::size_t& pos)
{
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos]))
        ++pos;
    return line.substr(start, pos - start);
}

std::string_view RestAfterBlanks(std::string_view line, std::size_t pos)
{
    while (pos < line.size() && IsBlank(line[pos]))
        ++pos;
    return line.substr(pos);
}

std::optional<std::uint64_t> ParseSize(std::string_view word)
{
    std::uint64_t value = 0;
    auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (word.empty() || error != std::errc() || end != word.data() + word.size())
        return std::nullopt;
    return value;
}

// permissions, links, owner, group, size, month, day, time or year, name
std::optional<FtpListEntry> ParseUnixLine(std::string_view line)
{
    const char type = line.front();
    if (type != '-' && type != 'd' && type != 'l')
        return std::nullopt;
    std::size_t pos = 0;
    std::string_view words[8];
    for (std::string_view& word : words) {
        word = NextWord(line, pos);
        if (word.empty())
            return std::nullopt;
    }
    const std::optional<std::uint64_t> size = ParseSize(words[4]);
    if (!size)
        return std::nullopt;
    std::string_view name = RestAfterBlanks(line, pos);
    if (type == 'l')
        name = name.substr(0, name.find(" -> "));
    return FtpListEntry{std::string(name), type == 'd' ? 0 : *size, type == 'd'};
}

// date, time, "<DIR>" or size, name
std::optional<FtpListEntry> ParseDosLine(std::string_view line)
{
    std::size_t pos = 0;
    const std::string_view date = NextWord(line, pos);
    const std::string_view time = NextWord(line, pos);
    const std::string_view kind = NextWord(line, pos);
    if (date.size() < 8 || date[2] != '-' || time.empty() || kind.empty())
        return std::nullopt;
    const std::string name(RestAfterBlanks(line, pos));
    if (kind == "<DIR>")
        return FtpListEntry{name, 0, true};
    const std::optional<std::uint64_t> size = ParseSize(kind);
    if (!size)
        return std::nullopt;
    return FtpListEntry{name, *size, false};
}

// A name with a control character (a stray CR, a NUL that would cut the path handed to the
// system) cannot be a file the update wants.
bool HasControlCharacter(std::string_view name)
{
    for (char c : name)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return true;
    return false;
}

}  // namespace

std::vector<FtpListEntry> ParseFtpListing(std::string_view listing)
{
    std::vector<FtpListEntry> entries;
    std::size_t pos = 0;
    while (pos < listing.size()) {
        std::size_t end = listing.find('\n', pos);
        if (end == std::string_view::npos)
            end = listing.size();
        std::string_view line = listing.substr(pos, end - pos);
        pos = end + 1;
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (line.empty())
            continue;
        const bool dos = line.front() >= '0' && line.front() <= '9';
        std::optional<FtpListEntry> entry = dos ? ParseDosLine(line) : ParseUnixLine(line);
        if (!entry || entry->name.empty() || entry->name == "." || entry->name == ".." ||
            HasControlCharacter(entry->name))
            continue;
        entries.push_back(std::move(*entry));
    }
    return entries;
}

}  // namespace kivrano

// The mount table reader; see drives_mount_info.h.
#include "system/drives_mount_info.h"

#include "system/files.h"

#include <array>
#include <charconv>
#include <cstdio>

namespace kivrano {

namespace {

constexpr std::size_t kMountInfoLimit = 16u << 20;

bool IsOctalDigit(char c)
{
    return c >= '0' && c <= '7';
}

std::vector<std::string_view> SplitAtBlanks(std::string_view line)
{
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (start < line.size()) {
        std::size_t end = line.find(' ', start);
        if (end == std::string_view::npos)
            end = line.size();
        if (end > start)
            fields.push_back(line.substr(start, end - start));
        start = end + 1;
    }
    return fields;
}

bool ParseNumber(std::string_view text, unsigned& value)
{
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    return !text.empty() && error == std::errc() && stop == end;
}

bool ParseMountLine(std::string_view line, MountEntry& entry)
{
    const std::vector<std::string_view> fields = SplitAtBlanks(line);
    if (fields.size() < 5 || !ParseDeviceNumber(fields[2], entry.major, entry.minor))
        return false;
    std::size_t separator = 6;
    while (separator < fields.size() && fields[separator] != "-")
        ++separator;
    if (separator >= fields.size())
        return false;
    entry.root = DecodeMountInfoField(fields[3]);
    entry.mountPath = DecodeMountInfoField(fields[4]);
    if (separator + 1 < fields.size())
        entry.fileSystem = DecodeMountInfoField(fields[separator + 1]);
    if (separator + 2 < fields.size())
        entry.source = DecodeMountInfoField(fields[separator + 2]);
    return true;
}

}  // namespace

bool ParseDeviceNumber(std::string_view text, unsigned& major, unsigned& minor)
{
    const std::size_t colon = text.find(':');
    return colon != std::string_view::npos && ParseNumber(text.substr(0, colon), major) &&
           ParseNumber(text.substr(colon + 1), minor);
}

std::string DecodeMountInfoField(std::string_view field)
{
    std::string decoded;
    decoded.reserve(field.size());
    for (std::size_t i = 0; i < field.size(); ++i) {
        const bool escape = field[i] == '\\' && i + 3 < field.size() &&
                            IsOctalDigit(field[i + 1]) && IsOctalDigit(field[i + 2]) &&
                            IsOctalDigit(field[i + 3]);
        const int value =
            escape ? (field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 + (field[i + 3] - '0')
                   : 0;
        if (value >= 1 && value <= 255) {
            decoded += static_cast<char>(value);
            i += 3;
        } else {
            decoded += field[i];
        }
    }
    return decoded;
}

std::vector<MountEntry> ParseMountInfo(std::string_view text)
{
    std::vector<MountEntry> mounts;
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos)
            end = text.size();
        MountEntry entry;
        if (ParseMountLine(text.substr(start, end - start), entry))
            mounts.push_back(std::move(entry));
        start = end + 1;
    }
    return mounts;
}

std::vector<MountEntry> ReadMountInfo(const std::string& procRoot)
{
    // The path is taken byte for byte: no separator or drive-letter rules of FileOpen apply.
    FilePtr file(std::fopen((procRoot + "/self/mountinfo").c_str(), "rb"));
    if (!file)
        return {};
    std::string text;
    std::array<char, 65536> block;
    std::size_t read;
    while (text.size() < kMountInfoLimit &&
           (read = std::fread(block.data(), 1, block.size(), file.get())) > 0)
        text.append(block.data(), read);
    if (text.size() >= kMountInfoLimit) {
        text.resize(kMountInfoLimit);
        const std::size_t lastLineEnd = text.rfind('\n');
        text.resize(lastLineEnd == std::string::npos ? 0 : lastLineEnd);
    }
    return ParseMountInfo(text);
}

}  // namespace kivrano

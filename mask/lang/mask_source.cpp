// Line sources of mask texts: the string table and .msk files.
#include "mask/lang/mask_source.h"

#include "mask/lang/cmask.h"
#include "mask/lang/mask_text.h"
#include "resources/resources.h"
#include "system/encoding.h"

#include <climits>

namespace kivrano {

std::optional<std::string> StringTableLineSource::NextLine()
{
    if (ended_ || !HasResourceString(nextId_)) {
        ended_ = true;
        return std::nullopt;
    }
    std::string line = masktext::CutToChars(ResourceString(nextId_), kMaxMaskLineLength);
    if (nextId_ == INT_MAX)
        ended_ = true;
    else
        ++nextId_;
    return line;
}

int FileLineSource::NextByte()
{
    if (stream_) {
        auto c = stream_->rdbuf()->sbumpc();
        return c == std::char_traits<char>::eof() ? -1 : static_cast<unsigned char>(c);
    }
    if (position_ >= bytes_.size())
        return -1;
    return bytes_[position_++];
}

namespace {

// A line cut inside a UTF-8 character would no longer read as UTF-8: its broken end goes.
// (For Windows-1252 text the dropped bytes lie far beyond the 499 characters kept anyway.)
void DropIncompleteUtf8Tail(std::string& raw)
{
    std::size_t end = raw.size();
    int continuation = 0;
    while (end > 0 && continuation < 4 &&
           (static_cast<unsigned char>(raw[end - 1]) & 0xC0) == 0x80) {
        --end;
        ++continuation;
    }
    if (end == 0)
        return;
    auto lead = static_cast<unsigned char>(raw[end - 1]);
    int length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    if (length > 1 && continuation + 1 < length)
        raw.erase(end - 1);
}

}  // namespace

std::optional<std::string> FileLineSource::NextLine()
{
    if (ended_)
        return std::nullopt;
    // Up to four bytes a character are kept, enough for 499 characters in either encoding.
    constexpr std::size_t kKeptBytes = 4 * kMaxMaskLineLength;
    std::string raw;
    bool sawByte = false;
    bool truncated = false;
    while (true) {
        int byte = NextByte();
        if (byte < 0) {
            ended_ = true;
            if (!sawByte)
                return std::nullopt;
            break;
        }
        sawByte = true;
        if (byte == '\n')
            break;
        if (raw.size() < kKeptBytes)
            raw += static_cast<char>(byte);
        else
            truncated = true;
    }
    if (truncated)
        DropIncompleteUtf8Tail(raw);
    if (firstLine_ && raw.rfind("\xEF\xBB\xBF", 0) == 0)
        raw.erase(0, 3);
    firstLine_ = false;
    if (!raw.empty() && raw.back() == '\r')
        raw.pop_back();
    std::string line = Utf8OrWindows1252ToUtf8(raw);
    CutToCharacters(line, kMaxMaskLineLength);
    return line.substr(0, line.find(';'));
}

}  // namespace kivrano

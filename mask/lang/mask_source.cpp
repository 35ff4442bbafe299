// Line sources of mask texts: the string table and .msk files.
#include "mask/lang/mask_source.h"

#include "mask/lang/cmask.h"
#include "mask/lang/mask_text.h"
#include "resources/resources.h"

#include <climits>

namespace kivrano {

std::optional<std::string> StringTableLineSource::NextLine()
{
    if (ended_ || !HasResourceString(nextId_)) {
        ended_ = true;
        return std::nullopt;
    }
    std::string line = masktext::CutToChars(ResourceString(nextId_), kMaxLineLength);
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

std::optional<std::string> FileLineSource::NextLine()
{
    if (ended_)
        return std::nullopt;
    std::string raw;
    bool sawByte = false;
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
        if (raw.size() < static_cast<std::size_t>(kMaxLineLength))
            raw += static_cast<char>(byte);
    }
    if (!raw.empty() && raw.back() == '\r')
        raw.pop_back();
    raw = raw.substr(0, raw.find(';'));
    return masktext::Windows1252ToUtf8(raw);
}

}  // namespace kivrano

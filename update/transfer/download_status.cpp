// DownloadStatusText and PartOf.
#include "update/transfer/download_status.h"

#include <algorithm>
#include <charconv>

namespace kivrano {
namespace {

void AppendNumber(std::string& text, std::uint64_t value)
{
    char digits[24];
    const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value);
    text.append(digits, end);
}

}  // namespace

std::string DownloadStatusText(int number, int count, std::uint64_t copied, std::uint64_t total)
{
    std::string text = "(";
    AppendNumber(text, static_cast<std::uint64_t>(std::max(number, 0)));
    text += '/';
    AppendNumber(text, static_cast<std::uint64_t>(std::max(count, 0)));
    text += ") ... ";
    AppendNumber(text, copied / 1000);
    text += "kB / ";
    AppendNumber(text, total / 1000);
    text += "kB";
    return text;
}

int PartOf(std::uint64_t done, std::uint64_t whole, int scale)
{
    if (whole == 0)
        return 0;
    done = std::min(done, whole);
    // done * scale overflows 64 bits for sizes near 2^64; 128 bits hold it.
    const unsigned __int128 product =
        static_cast<unsigned __int128>(done) * static_cast<unsigned>(scale);
    return static_cast<int>(product / whole);
}

}  // namespace kivrano

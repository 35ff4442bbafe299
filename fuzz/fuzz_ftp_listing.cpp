// links: kivrano_update_transfer
// FTP folder listings from a hostile server: every entry has a usable name, no control character
// inside it, and never more entries than lines.
#include "update/transfer/ftp_listing.h"
#include "update/transfer/update_source.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view listing(reinterpret_cast<const char*>(data), size);
    const std::vector<kivrano::FtpListEntry> entries = kivrano::ParseFtpListing(listing);
    const auto lines =
        static_cast<std::size_t>(std::count(listing.begin(), listing.end(), '\n')) + 1;
    if (entries.size() > lines)
        __builtin_trap();
    for (const kivrano::FtpListEntry& entry : entries) {
        if (entry.name.empty() || entry.name == "." || entry.name == ".." ||
            std::any_of(entry.name.begin(), entry.name.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20; }))
            __builtin_trap();
        if (entry.folder && entry.size != 0)
            __builtin_trap();
        // A name that passes the check can never leave the folder it is joined to.
        if (kivrano::IsSafeEntryName(entry.name) && entry.name.find('/') != std::string::npos)
            __builtin_trap();
    }
    return 0;
}

// ParseFtpListing: the Unix and DOS forms of LIST answers, and lines that are neither.
#include "update/transfer/ftp_listing.h"

#include <gtest/gtest.h>

namespace kivrano {
namespace {

struct ListingCase {
    const char* line;
    const char* name;  // nullptr: the line is skipped
    std::uint64_t size;
    bool folder;
};

class ListingLine : public ::testing::TestWithParam<ListingCase> {};

TEST_P(ListingLine, GivesNameSizeAndKind)
{
    const ListingCase& c = GetParam();
    const std::vector<FtpListEntry> entries = ParseFtpListing(std::string(c.line) + "\r\n");
    if (c.name == nullptr) {
        EXPECT_TRUE(entries.empty()) << entries.front().name;
        return;
    }
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, c.name);
    EXPECT_EQ(entries[0].size, c.size);
    EXPECT_EQ(entries[0].folder, c.folder);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, ListingLine,
    ::testing::Values(
        ListingCase{"-rw-r--r--   1 owner group   12345 Jan 02 10:00 kivrano", "kivrano", 12345,
                    false},
        ListingCase{"-rw-r--r--   1 owner group   12345 Jan 02  2023 name with  blanks.txt",
                    "name with  blanks.txt", 12345, false},
        ListingCase{"drwxr-xr-x   2 owner group    4096 Jan 02 10:00 msk", "msk", 0, true},
        ListingCase{"lrwxrwxrwx   1 owner group       7 Jan 02 10:00 link -> target", "link", 7,
                    false},
        ListingCase{"-rw-r--r--   1 owner group 18446744073709551615 Jan 02 10:00 huge", "huge",
                    18446744073709551615ull, false},
        ListingCase{"-rw-r--r-- 1 owner group   Müll.txt", nullptr, 0, false},
        ListingCase{"-rw-r--r--   1 owner group 18446744073709551616 Jan 02 10:00 overflow",
                    nullptr, 0, false},
        ListingCase{"-rw-r--r--   1 owner group    -12 Jan 02 10:00 negative", nullptr, 0, false},
        ListingCase{"drwxr-xr-x   2 owner group    4096 Jan 02 10:00 ..", nullptr, 0, false},
        ListingCase{"drwxr-xr-x   2 owner group    4096 Jan 02 10:00 .", nullptr, 0, false},
        ListingCase{"-rw-r--r--   1 owner group     3 Jan 02 10:00 ", nullptr, 0, false},
        ListingCase{"01-02-23  10:00AM       <DIR>          daten", "daten", 0, true},
        ListingCase{"01-02-23  10:00AM                 4711 version.ini", "version.ini", 4711,
                    false},
        ListingCase{"01-02-23  10:00AM                 47x1 version.ini", nullptr, 0, false},
        ListingCase{"total 12", nullptr, 0, false},
        ListingCase{"-rw-r--r--   1 owner group     3 Jan 02 10:00 cut\rhere", nullptr, 0, false},
        ListingCase{"550 No such file", nullptr, 0, false}),
    [](const ::testing::TestParamInfo<ListingCase>& info) {
        return "Line" + std::to_string(info.index);
    });

TEST(ParseFtpListing, ReadsEveryLineOfAMixedListingInOrder)
{
    const std::vector<FtpListEntry> entries = ParseFtpListing(
        "total 8\n"
        "-rw-r--r-- 1 o g 10 Jan 02 10:00 a.jpg\n"
        "\n"
        "drwxr-xr-x 2 o g 4096 Jan 02 10:00 sub\r\n"
        "-rw-r--r-- 1 o g 20 Jan 02 10:00 b.bmp");
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].name, "a.jpg");
    EXPECT_EQ(entries[1].name, "sub");
    EXPECT_TRUE(entries[1].folder);
    EXPECT_EQ(entries[2].name, "b.bmp");
    EXPECT_EQ(entries[2].size, 20u);
}

}  // namespace
}  // namespace kivrano

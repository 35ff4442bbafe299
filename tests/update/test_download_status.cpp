// The download's status line and percentages: integer kilobytes, no locale, no division by zero
// and no overflow for the largest sizes.
#include "update/transfer/download_status.h"

#include <clocale>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>

namespace kivrano {
namespace {

TEST(DownloadStatusText, CountsFilesAndWholeKilobytes)
{
    EXPECT_EQ(DownloadStatusText(1, 7, 0, 0), "(1/7) ... 0kB / 0kB");
    EXPECT_EQ(DownloadStatusText(3, 7, 120999, 2048000), "(3/7) ... 120kB / 2048kB");
    EXPECT_EQ(DownloadStatusText(12, 12, 999, 1000), "(12/12) ... 0kB / 1kB");
    // Under a locale with digit grouping the numbers stay plain.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") != nullptr) {
        EXPECT_EQ(DownloadStatusText(1, 2, 12345678, 98765432), "(1/2) ... 12345kB / 98765kB");
        std::setlocale(LC_ALL, "C");
    }
}

TEST(PartOf, IsCutAndBounded)
{
    EXPECT_EQ(PartOf(0, 0, 80), 0);
    EXPECT_EQ(PartOf(5, 0, 100), 0);
    EXPECT_EQ(PartOf(50, 100, 80), 40);
    EXPECT_EQ(PartOf(99, 100, 100), 99);
    EXPECT_EQ(PartOf(100, 100, 100), 100);
    EXPECT_EQ(PartOf(250, 100, 100), 100);  // a source longer than listed never shows above 100 %
    const std::uint64_t most = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(PartOf(most / 2, most, 80), 39);
    EXPECT_EQ(PartOf(most, most, 80), 80);
}

}  // namespace
}  // namespace kivrano

// The status line of the download: "(3/7) ... 120kB / 2048kB".
#pragma once

#include <cstdint>
#include <string>

namespace kivrano {

// The file's number (from 1), the number of files, and the bytes copied so far and in all,
// each divided by 1000 (whole kilobytes, cut). Written without the process locale.
std::string DownloadStatusText(int number, int count, std::uint64_t copied, std::uint64_t total);

// The percentage part done of a whole, cut to a whole number; 0 for an empty whole, at most
// scale.
int PartOf(std::uint64_t done, std::uint64_t whole, int scale);

}  // namespace kivrano

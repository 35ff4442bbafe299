// Reading a whole file into memory with a size cap, for the decoders that work on bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivrano {

// Larger files are refused by every reader: no supported picture within kMaxPicturePixels needs
// more.
inline constexpr std::uint64_t kMaxImageFileBytes = 1ull << 30;

// False when the file cannot be opened or read, or is larger than `cap` bytes.
bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes,
                   std::uint64_t cap = kMaxImageFileBytes);

}  // namespace kivrano

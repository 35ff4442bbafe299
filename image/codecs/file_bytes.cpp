// Whole-file reads for the byte-based decoders.
#include "image/codecs/file_bytes.h"

#include <cstdio>
#include <memory>

namespace kivrano {

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>& bytes, std::uint64_t cap)
{
    bytes.clear();
    // The unique_ptr closes the file on every return path.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                         &std::fclose);
    if (!file)
        return false;
    if (std::fseek(file.get(), 0, SEEK_END) != 0)
        return false;
    // ftell returns -1 on failure; that case and any size above the cap are refused before memory
    // is reserved.
    const long size = std::ftell(file.get());
    if (size < 0 || static_cast<std::uint64_t>(size) > cap ||
        std::fseek(file.get(), 0, SEEK_SET) != 0)
        return false;
    bytes.resize(static_cast<std::size_t>(size));
    // An empty file is a success with no bytes; a short read clears the buffer so no partial data
    // is returned.
    if (size > 0 && std::fread(bytes.data(), 1, bytes.size(), file.get()) != bytes.size()) {
        bytes.clear();
        return false;
    }
    return true;
}

}  // namespace kivrano

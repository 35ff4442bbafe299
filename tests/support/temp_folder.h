// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test ends; and small helpers to put files there and read them back.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano::test {

class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    // The path of `name` (which may hold sub-folders) inside the folder.
    std::string operator/(std::string_view name) const { return path_ + "/" + std::string(name); }

private:
    std::string path_;
};

// Writes the bytes to `path`, replacing what was there.
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);
void WriteBytes(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes);
// The whole file, empty when it cannot be read.
std::string ReadBytes(const std::filesystem::path& path);
std::vector<std::uint8_t> ReadByteVector(const std::filesystem::path& path);

}  // namespace kivrano::test

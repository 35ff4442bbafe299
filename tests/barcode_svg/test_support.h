// Helpers shared by the barcode and SVG tests: temporary folders, pictures saved as PNG through
// a wrapping QImage, and running external programs.
#pragma once

#include "image/picture.h"

#include <QImage>

#include <filesystem>
#include <string>

namespace kivrano::test {

// A fresh folder below the system's temporary folder, removed with the object.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    const std::filesystem::path& Path() const { return path_; }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A deep copy of the picture's pixels as an RGB image.
QImage ToQImage(const CPicture& picture);
// The picture with a white border of `margin` pixels on every side.
QImage WithMargin(const CPicture& picture, int margin);

// Runs a shell command; returns its exit status and fills `output` with its standard output.
int Run(const std::string& command, std::string* output = nullptr);
bool HaveProgram(const std::string& name);

void WriteFile(const std::string& path, const std::string& content);
std::string ReadFile(const std::string& path);

}  // namespace kivrano::test

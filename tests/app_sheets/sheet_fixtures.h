// Small fixtures of the sheet tests: a program folder with its ini pictures, solid-colour photo
// files, stand-in date-stamp glyphs with a colour per glyph, and pixel checks with a tolerance.
#pragma once

#include "app/core/photo_list.h"
#include "image/bitmap_resources.h"
#include "image/picture.h"
#include "system/program_folders.h"
#include "tests/support/temp_folder.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <span>
#include <string>
#include <vector>

namespace kivrano::test {

// Colours 0x00BBGGRR.
constexpr std::uint32_t kWhite = 0xFFFFFF;
constexpr std::uint32_t kPhotoColour = 0x2060C0;        // the photos
constexpr std::uint32_t kLogoColour = 0x10A020;         // logo.bmp
constexpr std::uint32_t kCertificateColour = 0xA04010;  // zertifikat.bmp
constexpr std::uint32_t kSeparatorColour = 0x00C800;

// Digit d of the stand-in glyphs.
inline std::uint32_t DigitColour(int digit)
{
    return 0x640000u | static_cast<std::uint32_t>(20 + 20 * digit);
}

inline bool NearColour(std::uint32_t a, std::uint32_t b, int tolerance = 12)
{
    for (int shift : {0, 8, 16}) {
        if (std::abs(static_cast<int>((a >> shift) & 0xFF) -
                     static_cast<int>((b >> shift) & 0xFF)) > tolerance)
            return false;
    }
    return true;
}

inline bool IsRed(std::uint32_t colour)
{
    return (colour & 0xFF) > 200 && ((colour >> 8) & 0xFF) < 60 && ((colour >> 16) & 0xFF) < 60;
}

inline std::vector<std::uint8_t> BmpBytes(int width, int height, std::uint32_t colour)
{
    TempFolder folder;
    CPicture picture;
    picture.CreateBlank(width, height, colour);
    picture.Save(folder / "glyph.bmp");
    const std::string bytes = ReadBytes(folder / "glyph.bmp");
    return {bytes.begin(), bytes.end()};
}

// Glyphs 30180..30189 (23 x 32, DigitColour) and 30190 (13 x 32, kSeparatorColour).
inline std::span<const std::uint8_t> StandInGlyphs(int id)
{
    static const std::map<int, std::vector<std::uint8_t>> glyphs = [] {
        std::map<int, std::vector<std::uint8_t>> made;
        for (int digit = 0; digit < 10; ++digit)
            made[30180 + digit] = BmpBytes(23, 32, DigitColour(digit));
        made[30190] = BmpBytes(13, 32, kSeparatorColour);
        return made;
    }();
    const auto found = glyphs.find(id);
    if (found == glyphs.end())
        return {};
    return found->second;
}

// A program folder (ini, tmp) with the settings' defaults, the stand-in glyphs installed.
class SheetTest : public ::testing::Test {
protected:
    SheetTest()
    {
        SetBaseFolder(base.Path());
        std::filesystem::create_directories(base / "ini");
        std::filesystem::create_directories(base / "tmp");
        previous_glyphs_ = SetBitmapResourceSource(&StandInGlyphs);
    }
    ~SheetTest() override
    {
        SetBitmapResourceSource(previous_glyphs_);
        SetBaseFolder("");
    }

    // logo.bmp (1100 x 275) and zertifikat.bmp (412 x 400), switched on in the settings.
    void AddLogoAndCertificate()
    {
        CPicture picture;
        picture.CreateBlank(1100, 275, kLogoColour);
        picture.Save(base / "ini/logo.bmp");
        picture.CreateBlank(412, 400, kCertificateColour);
        picture.Save(base / "ini/zertifikat.bmp");
        state.settings.logo_name = "logo.bmp";
        state.settings.certificate_name = "zertifikat.bmp";
    }

    // A solid photo file of the given size (BMP: exact colours) appended to the list.
    PhotoEntry& AddPhoto(const std::string& name, int width, int height, int count = 1,
                         std::uint32_t colour = kPhotoColour)
    {
        const std::string path = base / name;
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        CPicture photo;
        photo.CreateBlank(width, height, colour);
        EXPECT_EQ(photo.Save(path), 0) << path;
        PhotoEntry& entry = state.list.entries[state.list.count++];
        entry = PhotoEntry{};  // a table of cases reuses the entries
        entry.file_path = path;
        entry.photo_width = width;
        entry.photo_height = height;
        entry.print_count = count;
        return entry;
    }

    // A special format appended to the settings and selected.
    void SelectSpecialFormat(const std::string& name, int x, int y, int printer,
                             bool landscape = false)
    {
        SpecialFormat& format = state.settings.special_formats[state.settings.special_format_count];
        format = {name, x, y, printer, landscape};
        state.selected_special_format = state.settings.special_format_count++;
        state.settings.special_formats_on = true;
        state.mode = FormatMode::SpecialFormat;
    }

    TempFolder base;
    AppState state;

private:
    BitmapResourceSource previous_glyphs_ = nullptr;
};

}  // namespace kivrano::test

// Reading a mask text into the description records of a CMask.
//
// LoadMask returns 0 when the mask was read, 1 when there is no text (no file and
// firstStringId 0, or the first string missing), 2 when the first line does not begin with MASK,
// and 3 when an ELEMENT or COLUMN line names a kind the language does not know (the mask is then
// left empty, since skipping the line would renumber the elements after it). Nothing throws.
#pragma once

#include "mask/lang/cmask.h"

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>

namespace kivrano {

inline constexpr int kLoadMaskRead = 0;
inline constexpr int kLoadMaskNoText = 1;
inline constexpr int kLoadMaskNotAMask = 2;
inline constexpr int kLoadMaskUnknownKind = 3;

// Reads <mask folder>/<maskFileName>.msk when maskFileName is not empty and that file exists,
// else the string table from firstStringId on. Call it on a fresh CMask.
int LoadMask(CMask& mask, int firstStringId, const std::string& maskFileName, int moduleContext,
             int helpContext);

// Reads the mask from a .msk file given by its full path (the command-line tool's form).
// 1 when the file cannot be read.
int LoadMaskFile(CMask& mask, const std::filesystem::path& path);

// Reads the mask from the bytes of a .msk file (Windows-1252, ";" comments, 499-character lines).
int LoadMaskFromFileBytes(CMask& mask, std::span<const std::uint8_t> bytes);

// The folder .msk files are looked up in (default: "msk" below the working directory).
std::filesystem::path MaskFolder();
void SetMaskFolder(const std::filesystem::path& folder);

}  // namespace kivrano

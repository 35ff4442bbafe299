// What the commands of kivrano-tool share in reading their arguments: whole numbers and lists of
// them (read without the process locale), and the mask named by a string id or a .msk path.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano {
struct CMask;
}

namespace kivrano::cli {

// The whole text as a whole number within [minimum, maximum]; with `hex` also "0x" and hex digits
// (colours). Nothing for an empty text, a sign or character too many, or a number out of range.
std::optional<long long> ParseWholeNumber(std::string_view text, long long minimum,
                                          long long maximum, bool hex = false);

// Exactly `count` whole numbers separated by `separator` ("0,0,200,100", "1280x800"), each within
// [minimum, maximum].
std::optional<std::vector<int>> ParseNumberList(std::string_view text, char separator,
                                                std::size_t count, int minimum, int maximum);

// The mask named by `source`, a positive string id or a path (one with a '/' or ending in ".msk").
// Gives LoadMask's code, or kNoMaskSource when `source` is neither.
inline constexpr int kNoMaskSource = -1;
int LoadMaskSource(CMask& mask, const std::string& source);
// Why a mask could not be loaded, for a LoadMaskSource code.
const char* MaskLoadFailure(int code);

// Makes `folder` the base folder (settings, masks, tmp) for the command named `command`. False,
// with the reason on stderr, when the folder does not exist or its path is too long for one (the
// command would otherwise read and write the current directory's files instead).
bool UseBaseFolder(std::string_view command, const std::string& folder);

// The program folder the commands work on when --base is left out: an installed station's
// (system/installation.h, e.g. /var/lib/kivrano), else `portable` (the current folder for the
// commands that always took it, empty for those that need --base in a build or a copied folder).
std::string DefaultBaseFolder(const std::string& portable);

}  // namespace kivrano::cli

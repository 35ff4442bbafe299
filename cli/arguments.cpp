// Argument helpers of kivrano-tool (see arguments.h).
#include "cli/arguments.h"

#include "mask/lang/load_mask.h"
#include "system/files.h"
#include "system/installation.h"
#include "system/program_folders.h"

#include <charconv>
#include <cstdint>
#include <iostream>

namespace kivrano::cli {

std::optional<long long> ParseWholeNumber(std::string_view text, long long minimum,
                                          long long maximum, bool hex)
{
    int base = 10;
    if (hex && text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty())
        return std::nullopt;
    long long value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    if (error != std::errc() || end != text.data() + text.size() || value < minimum ||
        value > maximum)
        return std::nullopt;
    return value;
}

std::optional<std::vector<int>> ParseNumberList(std::string_view text, char separator,
                                                std::size_t count, int minimum, int maximum)
{
    std::vector<int> numbers;
    while (numbers.size() < count) {
        const std::size_t end = text.find(separator);
        const auto number = ParseWholeNumber(text.substr(0, end), minimum, maximum);
        if (!number)
            return std::nullopt;
        numbers.push_back(static_cast<int>(*number));
        if (end == std::string_view::npos)
            return numbers.size() == count ? std::optional(numbers) : std::nullopt;
        text.remove_prefix(end + 1);
    }
    return std::nullopt;  // more numbers than `count`
}

int LoadMaskSource(CMask& mask, const std::string& source)
{
    const bool isPath = source.find('/') != std::string::npos || source.ends_with(".msk");
    if (isPath)
        return LoadMaskFile(mask, source);
    const auto id = ParseWholeNumber(source, 1, INT32_MAX);
    if (!id)
        return kNoMaskSource;
    return LoadMask(mask, static_cast<int>(*id), "", 0, 0);
}

const char* MaskLoadFailure(int code)
{
    switch (code) {
        case kLoadMaskNoText: return "no mask text";
        case kLoadMaskNotAMask: return "the first line is not MASK";
        case kLoadMaskUnknownKind: return "unknown element or column kind";
        case kNoMaskSource: return "not a string id or .msk path";
        default: return "cannot be read";
    }
}

bool UseBaseFolder(std::string_view command, const std::string& folder)
{
    if (!FolderExists(folder)) {
        std::cerr << "kivrano-tool " << command << ": no such folder: " << folder << "\n";
        return false;
    }
    if (!SetBaseFolder(folder)) {
        std::cerr << "kivrano-tool " << command << ": folder path longer than "
                  << kMaxBaseFolderBytes << " bytes: " << folder << "\n";
        return false;
    }
    return true;
}

std::string DefaultBaseFolder(const std::string& portable)
{
    const Installation& installation = RunningInstallation();
    return installation.packaged ? installation.program_folder : portable;
}

}  // namespace kivrano::cli

// kivrano-tool mask: loads a mask from the string table or a .msk file, checks its grid, lays it
// out in a given area and prints where the frame and every element end up.
#include "cli/arguments.h"
#include "cli/command.h"
#include "mask/lang/load_mask.h"
#include "mask/layout/grid_layout.h"

#include <iostream>
#include <optional>

namespace kivrano::cli {

namespace {

constexpr const char* kUsage =
    "mask ID|PATH.msk --area L,T,R,B [--decoration B,T]\n"
    "    Loads the mask with first string id ID (or the .msk file PATH), runs both grid checks,\n"
    "    lays it out in the area L,T,R,B with a frame border B and top overhead T (default 0,0)\n"
    "    and prints the frame, every element (number, kind, cell, tab position, neighbours\n"
    "    left/right/up/down), the static elements, the default and focus element.";

// Comma-separated coordinates, exactly `count` of them, each within +-16777216.
std::optional<std::vector<int>> ParseNumbers(const std::string& text, std::size_t count)
{
    return ParseNumberList(text, ',', count, -(1 << 24), 1 << 24);
}

std::string Rect(const MaskRect& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

void PrintLayout(const CMask& mask, const RecordingMaskWindows& windows)
{
    std::cout << "frame " << Rect(windows.frame) << "\n";
    for (const auto& e : mask.elements) {
        std::cout << "element " << e.number << " " << ElementKindWord(e.kind) << " cell "
                  << Rect(e.cell) << " tab " << e.tabPosition << " neighbours " << e.neighbourLeft
                  << " " << e.neighbourRight << " " << e.neighbourUp << " " << e.neighbourDown
                  << "\n";
    }
    for (const auto& s : mask.statics)
        std::cout << "static " << s.number << " " << StaticKindWord(s.kind) << " " << Rect(s.rect)
                  << "\n";
    std::cout << "default " << mask.defaultElement << "\nfocus " << mask.focusElement << "\n";
}

int RunMask(const std::vector<std::string>& args)
{
    std::string source;
    std::optional<std::vector<int>> area;
    std::optional<std::vector<int>> decoration = std::vector<int>{0, 0};
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--area" && i + 1 < args.size())
            area = ParseNumbers(args[++i], 4);
        else if (args[i] == "--decoration" && i + 1 < args.size())
            decoration = ParseNumbers(args[++i], 2);
        else if (source.empty() && args[i].rfind("--", 0) != 0)
            source = args[i];
        else
            area = std::nullopt, source.clear(), i = args.size();
    }
    if (source.empty() || !area || !decoration || (*decoration)[0] < 0 || (*decoration)[1] < 0) {
        std::cerr << "usage: kivrano-tool " << kUsage << "\n";
        return 2;
    }

    CMask mask;
    const int loaded = LoadMaskSource(mask, source);
    if (loaded != kLoadMaskRead) {
        std::cerr << "kivrano-tool mask: " << source << ": " << MaskLoadFailure(loaded) << " ("
                  << loaded << ")\n";
        return 1;
    }
    std::string diagnostic;
    for (int pass : {0, 1}) {
        if (pass == 1)
            DisableTextOnlyElements(mask);  // as the element windows do once created
        if (CheckGrid(mask, pass, &diagnostic) != 0) {
            std::cout << "diagnostic pass " << pass << ": " << diagnostic << "\n";
            return 1;
        }
    }
    RecordingMaskWindows windows((*decoration)[0], (*decoration)[1]);
    ArrangeMask(mask, {(*area)[0], (*area)[1], (*area)[2], (*area)[3]}, windows);
    PrintLayout(mask, windows);
    return 0;
}

const CommandRegistration registration("mask", kUsage, RunMask);

}  // namespace

}  // namespace kivrano::cli

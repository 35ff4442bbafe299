// kivrano-tool background PHOTO OUT [--colour white|grey] [--alpha FILE]: replaces the
// background of a portrait with white or light grey, as the station does for a photo whose
// "Hintergrund ersetzen" is on, and saves the result (and the person's alpha) by extension.
#include "cli/command.h"
#include "face/background/background.h"
#include "image/picture.h"
#include "system/text.h"

#include <iostream>
#include <string>

namespace kivrano::cli {

namespace {

constexpr const char* kUsage =
    "usage: kivrano-tool background PHOTO OUT [--colour white|grey] "
    "[--alpha FILE]\n";

struct BackgroundArguments {
    std::string photo;
    std::string out;
    std::string alpha;
    BackgroundColour colour = BackgroundColour::kWhite;
};

bool ParseArguments(const std::vector<std::string>& args, BackgroundArguments& parsed)
{
    std::vector<std::string> files;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--colour" && hasValue) {
            const std::string& value = args[++i];
            if (value != "white" && value != "grey")
                return false;
            parsed.colour = value == "grey" ? BackgroundColour::kGrey : BackgroundColour::kWhite;
        } else if (arg == "--alpha" && hasValue) {
            parsed.alpha = args[++i];
        } else if (arg.starts_with("--")) {
            return false;
        } else {
            files.push_back(arg);
        }
    }
    if (files.size() != 2)
        return false;
    parsed.photo = files[0];
    parsed.out = files[1];
    return true;
}

int RunBackground(const std::vector<std::string>& args)
{
    BackgroundArguments parsed;
    if (!ParseArguments(args, parsed)) {
        std::cerr << kUsage;
        return 2;
    }
    CPicture photo;
    if (photo.Load(parsed.photo, 0, true) != 0) {
        std::cerr << "kivrano-tool background: cannot read " << parsed.photo << "\n";
        return 1;
    }
    if (!PersonSegmentationAvailable()) {
        std::cerr << "kivrano-tool background: Hintergrund ersetzen nicht verfügbar\n";
        return 1;
    }
    RegionMatte made;
    if (MakeRegionMatte(photo, 1, photo.Width(), photo.Height(), nullptr, kMatteLongSide, made) !=
        0) {
        std::cerr << "kivrano-tool background: no person found in " << parsed.photo << "\n";
        return 1;
    }
    if (!parsed.alpha.empty()) {
        CPicture alpha;
        if (RegionMatteAlpha(made, alpha) != 0 ||
            alpha.Save(parsed.alpha) != 0) {
            std::cerr << "kivrano-tool background: cannot write " << parsed.alpha << "\n";
            return 1;
        }
    }
    if (CompositeRegionMatte(photo, made, parsed.colour) != 0 ||
        photo.Save(parsed.out) != 0) {
        std::cerr << "kivrano-tool background: cannot write " << parsed.out << "\n";
        return 1;
    }
    const PersonMatte& matte = made.matte;
    std::cout << "background: " << (matte.plain ? "plain" : "busy")
              << "\nrefinement: " << (matte.plain ? "colour unmixing" : "guided filter")
              << "\nresidual: " << FormatOneDecimal(matte.residual)
              << "\ncolour: " << BackgroundColourName(parsed.colour) << "\n";
    return 0;
}

const CommandRegistration registration(
    "background",
    "kivrano-tool background PHOTO OUT [--colour white|grey] [--alpha FILE]\n"
    "    Replaces the background of PHOTO (loaded upright by its EXIF orientation) with white\n"
    "    (255,255,255, the default) or light grey (230,230,230) and saves OUT by its extension\n"
    "    (.jpg, .bmp). --alpha FILE also saves the person's alpha (white = person). Prints\n"
    "    'background: plain|busy', 'refinement: colour unmixing|guided filter', 'residual: N'\n"
    "    (the background's deviation from a smooth field, levels) and 'colour: NAME'.\n"
    "    Exit code 1 when the photo cannot be read, the model is missing ('Hintergrund\n"
    "    ersetzen nicht verfügbar'), no person is found or a file cannot be written; 2 for bad\n"
    "    arguments.",
    &RunBackground);

}  // namespace

}  // namespace kivrano::cli

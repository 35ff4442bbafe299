// kivrano-tool thumbs OUTDIR FILE...: makes the 180-pixel thumbnails of photos the way the
// thumbnail page does (loaded upright, fitted into 180 x 180, saved as JPEG), on every core.
#include "cli/command.h"
#include "image/codecs/thumbnail.h"

#include <cstdio>
#include <filesystem>
#include <iostream>

namespace kivrano::cli {

namespace {

int RunThumbs(const std::vector<std::string>& args)
{
    if (args.size() < 2) {
        std::cerr << "usage: kivrano-tool thumbs OUTDIR FILE...\n";
        return 2;
    }
    const std::filesystem::path outDir = args[0];
    std::error_code error;
    std::filesystem::create_directories(outDir, error);
    std::vector<ThumbnailJob> jobs;
    for (std::size_t i = 1; i < args.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "thumb_%03zu.jpg", i - 1);
        jobs.push_back({args[i], (outDir / name).string()});
    }
    const std::vector<ThumbnailResult> results = MakeThumbnails(jobs);
    int failures = 0;
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        if (results[i].ok) {
            std::cout << jobs[i].photo << ": " << results[i].photoWidth << " x "
                      << results[i].photoHeight << "\n";
        } else {
            std::cout << jobs[i].photo << ": cannot be read\n";
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}

const CommandRegistration registration(
    "thumbs",
    "kivrano-tool thumbs OUTDIR FILE...\n"
    "    Makes the thumbnail of each photo as OUTDIR/thumb_NNN.jpg (NNN from 000 in the order\n"
    "    given): loaded upright by its EXIF orientation, fitted into 180 x 180 pixels, saved as\n"
    "    JPEG. Prints 'FILE: W x H' with each photo's upright size, or 'FILE: cannot be read'\n"
    "    (exit code 1). JPEGs are decoded at a reduced scale; the work runs on every core.",
    &RunThumbs);

}  // namespace

}  // namespace kivrano::cli

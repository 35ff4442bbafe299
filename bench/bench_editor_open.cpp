// links: kivrano_app
// The editor's opening work on a camera photo against the plain decode + fit into the display
// box. The editor: the base stage of the display picture (Load with the EXIF flag, sharpness and
// tone correction off, FitSquare 550, saved as zoom_tmp.bmp), the tone stage on the saved base,
// and the image handed to the picture element. The peer: Load and FitSquare 550. The ratio
// editor / peer is printed per photo size (target: at most 1.5); "editor-sharpen" shows the same
// with sharpness 1, whose full-size sharpening the display picture needs before scaling.
//
// usage: bench_editor_open [PHOTOS_12MP [PHOTOS_24MP]] [benchmark flags]
//   each a JPEG file or a folder (its first .jpg is used); otherwise the environment variables
//   KIVRANO_BENCH_PHOTOS_12MP and KIVRANO_BENCH_PHOTOS_24MP (made by tools/bench).
#include "app/editor/display_picture.h"
#include "bench/bench_photos.h"
#include "image/picture.h"
#include "mask/elements/pictures.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

namespace {

// The editor's display picture for `photo`, up to the image the picture element draws.
void EditorOpen(const std::string& photo, const std::string& zoom, int sharpness)
{
    kivrano::BaseRequest request;
    request.photo_path = photo;
    request.sharpness = sharpness;
    request.base_path = zoom;
    kivrano::CPicture base;
    kivrano::BuildBasePicture(request, base);
    kivrano::CPicture shown;
    kivrano::MakeTonedPicture(zoom, base, kivrano::CorrectionValues{}, shown);
    QImage image = kivrano::PictureImage(shown);
    benchmark::DoNotOptimize(image.constBits());
}

void PlainDecodeAndFit(const std::string& photo)
{
    kivrano::CPicture picture;
    picture.Load(photo);
    picture.FitSquare(kivrano::kDisplaySide);
    benchmark::DoNotOptimize(picture.Store().bytes.data());
}

class MedianReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
            if (run.aggregate_name == "median")
                medians[run.run_name.function_name] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> medians;
};

void Register(const std::string& name, std::function<void()> work)
{
    benchmark::RegisterBenchmark(name.c_str(),
                                 [work](benchmark::State& state) {
                                     for (auto _ : state)
                                         work();
                                 })
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(5)
        ->ReportAggregatesOnly(true);
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> sources;
    std::vector<char*> flags = {argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--", 2) == 0)
            flags.push_back(argv[i]);
        else
            sources.push_back(argv[i]);
    }
    char pattern[] = "/tmp/kivrano-bench-editor-XXXXXX";
    const char* folder = ::mkdtemp(pattern);
    if (!folder) {
        std::perror("mkdtemp");
        return 1;
    }
    const std::string zoom = std::string(folder) + "/zoom_tmp.bmp";
    std::vector<std::string> used;
    for (const auto& [label, photo] : kivrano::bench::PhotosBySize(sources)) {
        std::cout << label << ": " << photo << "\n";
        used.push_back(label);
        Register("peer-decode-fit/" + label, [photo] { PlainDecodeAndFit(photo); });
        Register("editor/" + label, [photo, zoom] { EditorOpen(photo, zoom, 0); });
        Register("editor-sharpen/" + label, [photo, zoom] { EditorOpen(photo, zoom, 1); });
    }
    int flagCount = static_cast<int>(flags.size());
    benchmark::Initialize(&flagCount, flags.data());
    MedianReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const std::string& label : used) {
        const double peer = reporter.medians["peer-decode-fit/" + label];
        const double editor = reporter.medians["editor/" + label];
        const double sharpen = reporter.medians["editor-sharpen/" + label];
        if (peer > 0 && editor > 0)
            std::printf(
                "Editor opening vs decode + FitSquare(550), %s: editor %.1f ms, peer %.1f ms, "
                "ratio %.2f (target at most 1.5); with sharpness 1: %.1f ms, ratio %.2f\n",
                label.c_str(), editor, peer, editor / peer, sharpen, sharpen / peer);
    }
    benchmark::Shutdown();
    std::filesystem::remove_all(folder);
    return 0;
}

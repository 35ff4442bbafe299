// links: kivrano_app_composition Qt6::Widgets
// The station's thumbnail page with 300 camera photos in the list (the 12 MP photos of
// $KIVRANO_BENCH_PHOTOS, repeated): how long the first page takes to show its six thumbnails
// against six scaled decodes of the same photos in one process, how long paging takes once the
// thumbnails exist, and how late the user-interface thread answers a 10 ms timer while the
// background worker makes the rest, and the whole import of the 300 with face finding off and on.
#include "app/composition/start_up.h"
#include "app/core/entry_thumbnail.h"
#include "app/station/station.h"
#include "bench/bench_photos.h"
#include "image/picture.h"
#include "mask/dialogs/background_worker.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "mask/ui/main_window.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <thread>

namespace {

std::vector<std::string> ListPhotos()
{
    return kivrano::bench::JpegsIn(
        kivrano::bench::FolderFromEnvironment("KIVRANO_BENCH_PHOTOS", "bench/photos"));
}

using namespace kivrano;

std::vector<std::string> ThreeHundred()
{
    const std::vector<std::string> photos = ListPhotos();
    std::vector<std::string> list;
    for (int i = 0; !photos.empty() && i < kMaxPhotos; ++i)
        list.push_back(photos[static_cast<std::size_t>(i) % photos.size()]);
    return list;
}

void EmptyTheList()
{
    Station& station = Station::Instance();
    station.StopThumbnailWorker();
    ClearPhotoList(station.State());
    station.ShowPage();  // deletes every thumbnail
}

// Face finding off (argument 0) or on (1) for one benchmark.
class FaceFinding {
public:
    explicit FaceFinding(const benchmark::State& state)
        : saved_(Station::Instance().State().face_finding)
    {
        Station::Instance().State().face_finding = state.range(0) == 1;
    }
    ~FaceFinding() { Station::Instance().State().face_finding = saved_; }

private:
    bool saved_;
};

void FirstPage(benchmark::State& state)
{
    const std::vector<std::string> photos = ThreeHundred();
    const FaceFinding face_finding(state);
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTheList();
        state.ResumeTiming();
        Station::Instance().AddPhotos(photos);  // returns once the first page is shown
        state.PauseTiming();
        Station::Instance().StopThumbnailWorker();
        state.ResumeTiming();
    }
}

void SixScaledDecodes(benchmark::State& state)
{
    const std::vector<std::string> photos = ThreeHundred();
    for (auto _ : state) {
        std::atomic<int> next{0};
        auto decode = [&] {
            for (int i = next++; i < kThumbnailsPerPage; i = next++) {
                CPicture picture;
                int width = 0, height = 0;
                benchmark::DoNotOptimize(
                    picture.LoadReduced(photos[static_cast<std::size_t>(i)], 360, width, height));
            }
        };
        std::thread helper(decode);
        decode();
        helper.join();
    }
}

void PagingWithThumbnails(benchmark::State& state)
{
    Station& station = Station::Instance();
    EmptyTheList();
    station.AddPhotos(ThreeHundred());
    station.WaitForThumbnailWorker();
    int page = 0;
    for (auto _ : state) {
        station.State().list.current_page = page;
        station.ShowPage();
        page = (page + 1) % 50;
    }
}

// The longest delay of a 10 ms timer on the user-interface thread while the background worker
// makes the thumbnails of the other 294 photos.
void AnswerWhileWorking(benchmark::State& state)
{
    Station& station = Station::Instance();
    const std::vector<std::string> photos = ThreeHundred();
    double worst = 0;
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTheList();
        station.AddPhotos(photos);
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        qint64 expected = 10;
        while (BackgroundWorkerActive()) {
            QEventLoop loop;
            QTimer::singleShot(10, &loop, &QEventLoop::quit);
            loop.exec();
            worst = std::max(worst, static_cast<double>(clock.elapsed() - expected));
            expected = clock.elapsed() + 10;
        }
    }
    state.counters["worst_delay_ms"] = worst;
}

// The whole import as the operator waits for it: the 300 photos added and every thumbnail made
// (the first page and the background worker's rest), with face finding off (0) or on (1).
void WholeImport(benchmark::State& state)
{
    Station& station = Station::Instance();
    const std::vector<std::string> photos = ThreeHundred();
    const FaceFinding face_finding(state);
    for (auto _ : state) {
        state.PauseTiming();
        EmptyTheList();
        state.ResumeTiming();
        station.AddPhotos(photos);
        station.WaitForThumbnailWorker();
    }
}

}  // namespace

BENCHMARK(FirstPage)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(SixScaledDecodes)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(PagingWithThumbnails)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(AnswerWhileWorking)->Unit(benchmark::kMillisecond)->Iterations(1);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / "kivrano-bench-station";
    std::filesystem::remove_all(base);  // thumbnails a broken earlier run left behind
    std::filesystem::create_directories(base);
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;  // a message box would stop the run; they are counted instead
    SetDialogService(&dialogs);
    InitStation("", base.string(), false);
    CMainFrame window;
    window.resize(1280, 1024);
    window.show();
    // The station starts from the start-up timer after the first paint, as in the program:
    // every measurement starts once the page is there.
    QElapsedTimer started;
    started.start();
    while (Station::Instance().StartResult() == 0 && started.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    if (Station::Instance().StartResult() != 1) {
        std::fprintf(stderr, "the station did not start\n");
        return 1;
    }
    // Face finding off and on in turns, so a change of the machine's load hits both alike.
    for (int round = 0; round < 3; ++round) {
        for (int face : {0, 1})
            benchmark::RegisterBenchmark("WholeImport", WholeImport)
                ->Arg(face)
                ->Unit(benchmark::kMillisecond)
                ->Iterations(1);
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    for (const ScriptedDialogs::AskedMessage& message : dialogs.Messages())
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
    Station::Instance().StopThumbnailWorker();
    std::filesystem::remove_all(base);
    return 0;
}

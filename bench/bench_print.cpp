// links: kivrano_app Qt6::Widgets
// Printing 20 EU passport sheets of 12 MP photos (the photos of $KIVRANO_BENCH_PHOTOS) on a
// cups-pdf queue, from the press of the print button to the last job spooled, against the floor
// measured in the same process in alternating rounds: decoding the 20 photos and composing their
// sheets at 300 dpi. Reports the medians and their ratio, the peak memory of the process during a
// print run (VmHWM, reset before each run) and the spool size per sheet (the bytes CUPS took for
// the job, from its access log). The queue comes from tools/bench: $CUPS_SERVER, the queue name in
// $KIVRANO_PRINT_QUEUE and the daemon's state folder in $KIVRANO_CUPS_STATE. Without them the
// bench says so and ends. ROUNDS=N (default 3) alternating rounds.
#include "app/sheets/photo_sizes.h"
#include "app/sheets/print_sheets.h"
#include "app/sheets/sheet_layout.h"
#include "bench/bench_photos.h"
#include "mask/dialogs/scripted_dialogs.h"
#include "system/program_folders.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace kivrano;

constexpr int kSheets = 20;

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

// The process's resident peak since the last reset, in MB.
double PeakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0)
            return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
    }
    return 0;
}

// Sets the resident peak back to the present size (Linux clear_refs 5).
void ResetPeakResident()
{
    std::ofstream("/proc/self/clear_refs") << "5";
}

// The bytes of the last document CUPS took on `queue` (its access log's Send-Document line).
long long LastSpooledBytes(const std::string& state, const std::string& queue)
{
    std::ifstream log(state + "/log/access_log");
    std::string line;
    long long bytes = -1;
    const std::string resource = "/printers/" + queue + " ";
    while (std::getline(log, line)) {
        if (line.find(resource) == std::string::npos ||
            (line.find(" Send-Document ") == std::string::npos &&
             line.find(" Print-Job ") == std::string::npos))
            continue;
        std::istringstream words(line.substr(line.find("\" ") + 2));
        int status = 0;
        words >> status >> bytes;
    }
    return bytes;
}

double Seconds(const QElapsedTimer& timer)
{
    return static_cast<double>(timer.nsecsElapsed()) / 1e9;
}

// The floor: every photo decoded and its sheet composed, as the print run does, without a printer.
double FloorRun(AppState& state)
{
    SheetOptions options;
    options.date = Today();
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < state.list.count; ++i) {
        CPicture sheet;
        ComposeSheet(state, i, options, sheet);
    }
    return Seconds(timer);
}

}  // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const char* queue = std::getenv("KIVRANO_PRINT_QUEUE");
    const char* cups_state = std::getenv("KIVRANO_CUPS_STATE");
    if (queue == nullptr || std::getenv("CUPS_SERVER") == nullptr) {
        std::printf("skipped: no print queue (tools/bench starts one; needs root for cups-pdf)\n");
        return 0;
    }
    const std::vector<std::string> photos =
        bench::JpegsIn(bench::FolderFromEnvironment("KIVRANO_BENCH_PHOTOS", "bench/photos"));
    if (photos.size() < static_cast<std::size_t>(kSheets)) {
        std::printf("skipped: %d photos needed in $KIVRANO_BENCH_PHOTOS\n", kSheets);
        return 0;
    }
    const int rounds = std::max(1, std::atoi(std::getenv("ROUNDS") ? std::getenv("ROUNDS") : "3"));
    QApplication app(argc, argv);
    ScriptedDialogs dialogs;  // the operator confirms the print dialog, as unanswered
    SetDialogService(&dialogs);
    const std::filesystem::path base =
        std::filesystem::temp_directory_path() / "kivrano-bench-print";
    std::filesystem::remove_all(base);
    std::filesystem::create_directories(base / "ini");
    std::filesystem::create_directories(base / "tmp");
    SetBaseFolder(base.string());

    AppState state;
    state.face_finding = false;  // the crops are centred in both measurements
    state.settings.printers[0].name = queue;
    for (int i = 0; i < kSheets; ++i) {
        PhotoEntry& entry = state.list.entries[static_cast<std::size_t>(state.list.count++)];
        entry.file_path = photos[static_cast<std::size_t>(i)];
        entry.print_count = 1;
    }
    MeasureUnmeasuredPhotos(state);  // the sizes the thumbnails give before the press

    std::vector<double> floor_times, print_times, peaks;
    long long spooled = -1;
    bool printed = true;
    for (int round = 0; round < rounds && printed; ++round) {
        floor_times.push_back(FloorRun(state));
        ResetPeakResident();
        QElapsedTimer timer;
        timer.start();
        printed = PrintSheets(state);
        print_times.push_back(Seconds(timer));
        peaks.push_back(PeakResidentMb());
        if (cups_state != nullptr)
            spooled = LastSpooledBytes(cups_state, queue);
    }
    for (const ScriptedDialogs::AskedMessage& message : dialogs.Messages())
        std::fprintf(stderr, "message: %s\n", message.text.c_str());
    SetBaseFolder("");
    std::filesystem::remove_all(base);
    if (!printed) {
        std::printf("the print run failed on %s\n", queue);
        return 1;
    }
    const double floor_median = Median(floor_times);
    const double print_median = Median(print_times);
    std::printf(
        "== printing %d EU sheets of 12 MP photos on %s, medians of %d alternating rounds\n",
        kSheets, queue, rounds);
    std::printf("%-52s %8.3f s\n", "floor: decode 20 photos, compose their sheets", floor_median);
    std::printf("%-52s %8.3f s\n", "print run: press to the last job spooled", print_median);
    std::printf("%-52s %8.2f   (target <= 1.5)\n", "ratio print / floor",
                print_median / floor_median);
    std::printf("%-52s %8.0f MB (target <= 400)\n", "peak resident memory during a print run",
                *std::max_element(peaks.begin(), peaks.end()));
    if (spooled >= 0)
        std::printf("%-52s %8.2f MB (%.1f MB per job of %d)\n", "spool size per sheet",
                    spooled / 1e6 / kSheets, spooled / 1e6, kSheets);
    return 0;
}

// The program-wide state a progress dialog shares with its worker thread: the two dialog
// instances' flags and title, the progress texts and percentages, and the running flag.
//
// Numbers and flags are atomics; the texts sit behind a mutex, so the worker can write a status
// line while the dialog reads the last one. Each run gets a new run number; messages a worker
// sends carry the number of its run, so a late message from a cancelled run can never touch the
// run that follows it.
#pragma once

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>

namespace kivrano {

// Texts of the dialogs are 200-byte fields: up to 199 characters are kept.
constexpr std::size_t kProgressTextSize = 200;

// The two messages a worker sends to its dialog.
constexpr int kProgressRefresh = 18000;
constexpr int kProgressFinished = 18001;

enum class ProgressKind { Single = 0, Double = 1 };  // CProgDlg, CProgDlg2

// A text field of the given byte size shared between two threads.
class SharedText {
public:
    void Set(std::string_view text);
    std::string Get() const;

private:
    mutable std::mutex mutex_;
    std::string text_;
};

// One of the two program-wide dialog instances.
struct ProgressInstance {
    SharedText title;
    std::atomic<bool> pending{false};
    std::atomic<bool> cancellable{false};
    std::atomic<bool> shown{false};
    std::atomic<std::uint64_t> run{0};  // number of the run the instance is showing
};

// The fields workers write and dialogs show.
struct ProgressFields {
    SharedText statusText;
    std::atomic<int> percent{0};
    SharedText statusText2;
    std::atomic<int> percent2{0};
    std::atomic<bool> running{false};
};

ProgressInstance& ProgressInstanceOf(ProgressKind kind);
ProgressFields& Progress();

// Cuts a text to at most size - 1 bytes without splitting a UTF-8 sequence.
std::string CutText(std::string_view text, std::size_t size);

// Writes the first (or second) status line and percentage; for workers.
void SetProgressStatus(std::string_view text, int percent);
void SetProgressStatus2(std::string_view text, int percent);

}  // namespace kivrano

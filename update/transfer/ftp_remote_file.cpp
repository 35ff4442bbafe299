// FtpOpenFile and FtpRemoteFile::Read: a download driven through a libcurl multi handle one read
// at a time. The transfer pauses while a quarter mebibyte waits unread, so a large file never
// piles up in memory.
#include "system/paths.h"
#include "update/transfer/curl_request.h"
#include "update/transfer/ftp_connection.h"

#include <cstring>

namespace kivrano {

namespace {
constexpr std::size_t kPauseAbove = 256 * 1024;
}

struct FtpRemoteFile::State {
    CURLM* multi = nullptr;
    CurlEasy easy;
    std::string pending;
    std::size_t offset = 0;  // bytes of pending already handed out
    bool paused = false;
    bool done = false;
    CURLcode result = CURLE_OK;

    std::size_t Unread() const { return pending.size() - offset; }

    static std::size_t Write(char* data, std::size_t size, std::size_t count, void* self)
    {
        auto* state = static_cast<State*>(self);
        if (state->Unread() >= kPauseAbove) {
            state->paused = true;
            return CURL_WRITEFUNC_PAUSE;
        }
        if (state->offset > 0) {
            state->pending.erase(0, state->offset);
            state->offset = 0;
        }
        state->pending.append(data, size * count);
        return size * count;
    }

    // Lets the transfer run until bytes are waiting or it has ended.
    void Pump()
    {
        while (Unread() == 0 && !done) {
            if (paused) {
                paused = false;
                curl_easy_pause(easy.get(), CURLPAUSE_CONT);
            }
            int running = 0;
            if (curl_multi_perform(multi, &running) != CURLM_OK) {
                done = true;
                result = CURLE_FAILED_INIT;
                break;
            }
            int queued = 0;
            while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                if (message->msg == CURLMSG_DONE) {
                    done = true;
                    result = message->data.result;
                }
            }
            if (Unread() == 0 && !done)
                curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
        }
    }
};

FtpRemoteFile::FtpRemoteFile(std::unique_ptr<State> state) : state_(std::move(state))
{
}

FtpRemoteFile::~FtpRemoteFile()
{
    if (state_->multi != nullptr) {
        curl_multi_remove_handle(state_->multi, state_->easy.get());
        curl_multi_cleanup(state_->multi);
    }
}

long FtpRemoteFile::Read(char* buffer, std::size_t size)
{
    state_->Pump();
    if (state_->Unread() == 0)
        return state_->result == CURLE_OK ? 0 : -1;
    const std::size_t count = std::min(size, state_->Unread());
    std::memcpy(buffer, state_->pending.data() + state_->offset, count);
    state_->offset += count;
    return static_cast<long>(count);
}

std::unique_ptr<FtpRemoteFile> FtpOpenFile(std::string_view path)
{
    if (!FtpConnected())
        return nullptr;
    auto state = std::make_unique<FtpRemoteFile::State>();
    state->easy.reset(curl_easy_init());
    state->multi = curl_multi_init();
    if (!state->easy || state->multi == nullptr) {
        if (state->multi != nullptr)
            curl_multi_cleanup(state->multi);
        state->multi = nullptr;
        return nullptr;
    }
    if (!PrepareFtpRequest(state->easy.get(), path, false)) {
        curl_multi_cleanup(state->multi);
        state->multi = nullptr;
        return nullptr;
    }
    IgnoreAnnouncedSize(state->easy.get());
    curl_easy_setopt(state->easy.get(), CURLOPT_WRITEFUNCTION, &FtpRemoteFile::State::Write);
    curl_easy_setopt(state->easy.get(), CURLOPT_WRITEDATA, state.get());
    curl_multi_add_handle(state->multi, state->easy.get());
    return std::unique_ptr<FtpRemoteFile>(new FtpRemoteFile(std::move(state)));
}

}  // namespace kivrano

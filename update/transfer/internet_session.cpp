// The session state: whether it is open, and the options every request of it carries.
#include "update/transfer/internet_session.h"

#include "update/transfer/curl_request.h"
#include "update/transfer/ftp_connection.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace kivrano {
namespace {

std::atomic<bool> g_open{false};

// Answers nobody asked for (the header lines of a file query) go nowhere instead of to stdout.
std::size_t Discard(char*, std::size_t size, std::size_t count, void*)
{
    return size * count;
}
std::mutex g_timeouts_mutex;
InternetTimeouts g_timeouts;
std::string g_trusted_certificates;

// The limit of the current thread (ScopedTransferLimit); none outside one.
struct TransferLimit {
    std::function<bool()> stop;
    ScopedTransferLimit::Clock::time_point deadline = ScopedTransferLimit::Clock::time_point::max();
};
thread_local TransferLimit* t_limit = nullptr;

// Called by libcurl about once a second and whenever data moves: a non-zero answer ends the
// transfer with an error.
int CheckTransferLimit(void*, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    return TransferStopped() ? 1 : 0;
}

// Milliseconds left before the current thread's deadline (at least 1); 0 without a deadline.
long long MillisecondsLeft()
{
    if (t_limit == nullptr || t_limit->deadline == ScopedTransferLimit::Clock::time_point::max())
        return 0;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        t_limit->deadline - ScopedTransferLimit::Clock::now());
    return std::max<long long>(1, left.count());
}

bool GlobalInit()
{
    static const bool ok = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ok;
}

}  // namespace

void SetInternetTimeouts(const InternetTimeouts& timeouts)
{
    std::lock_guard lock(g_timeouts_mutex);
    g_timeouts = timeouts;
}

InternetTimeouts CurrentInternetTimeouts()
{
    std::lock_guard lock(g_timeouts_mutex);
    return g_timeouts;
}

void SetTrustedCertificates(std::string_view pem_file)
{
    std::lock_guard lock(g_timeouts_mutex);
    g_trusted_certificates = pem_file;
}

ScopedTransferLimit::ScopedTransferLimit(std::function<bool()> stop, Clock::time_point deadline)
{
    t_limit = new TransferLimit{std::move(stop), deadline};
}

ScopedTransferLimit::~ScopedTransferLimit()
{
    delete t_limit;
    t_limit = nullptr;
}

bool TransferStopped()
{
    if (t_limit == nullptr)
        return false;
    return (t_limit->stop && t_limit->stop()) ||
           ScopedTransferLimit::Clock::now() >= t_limit->deadline;
}

bool OpenInternet()
{
    if (g_open)
        return true;
    if (!GlobalInit())
        return false;
    g_open = true;
    return true;
}

void CloseInternet()
{
    FtpDisconnect();
    g_open = false;
}

bool InternetSessionOpen()
{
    return g_open;
}

void ApplySessionOptions(CURL* handle)
{
    const InternetTimeouts timeouts = CurrentInternetTimeouts();
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "AppUnknown");
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &Discard);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, &Discard);
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT, timeouts.connect_seconds);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, timeouts.low_speed_bytes);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, timeouts.stall_seconds);
    curl_easy_setopt(handle, CURLOPT_FTP_RESPONSE_TIMEOUT, timeouts.stall_seconds);
    // In active FTP mode the server opens the data connection: a server that never does ends
    // the transfer after the same stall limit (libcurl waits a minute by default).
    curl_easy_setopt(handle, CURLOPT_ACCEPTTIMEOUT_MS, timeouts.stall_seconds * 1000L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https,ftp");
    // A redirect leads to https only: a plain-text hop would let the path choose the answer.
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "https");
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, &CheckTransferLimit);
    if (const long long left = MillisecondsLeft(); left > 0)
        curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    std::lock_guard lock(g_timeouts_mutex);
    if (!g_trusted_certificates.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, g_trusted_certificates.c_str());
}

void LimitWholeRequest(CURL* handle)
{
    long long limit = CurrentInternetTimeouts().request_seconds * 1000LL;
    if (const long long left = MillisecondsLeft(); left > 0)
        limit = std::min(limit, left);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, static_cast<long>(limit));
}

std::size_t AppendToAnswer(char* data, std::size_t size, std::size_t count, void* buffer)
{
    auto* answer = static_cast<AnswerBuffer*>(buffer);
    const std::size_t bytes = size * count;
    if (answer->cap != 0 && answer->bytes.size() + bytes > answer->cap)
        return 0;  // makes libcurl stop with a write error
    answer->bytes.append(data, bytes);
    return bytes;
}

std::string EscapeRemotePath(CURL* handle, std::string_view path)
{
    std::string escaped;
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos)
            end = path.size();
        const std::string_view part = path.substr(start, end - start);
        if (!part.empty()) {
            char* encoded = curl_easy_escape(handle, part.data(), static_cast<int>(part.size()));
            if (!escaped.empty())
                escaped += '/';
            escaped += encoded != nullptr ? encoded : "";
            curl_free(encoded);
        }
        start = end + 1;
    }
    return escaped;
}

}  // namespace kivrano

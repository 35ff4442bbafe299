// The libcurl handles of the Internet session, shared by the web and FTP operations.
#pragma once

#include <curl/curl.h>
#include <memory>
#include <string>
#include <string_view>

namespace kivrano {

struct CurlEasyDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};
using CurlEasy = std::unique_ptr<CURL, CurlEasyDeleter>;

// Sets the session's options on a handle: user agent "AppUnknown", time-outs and the low-speed
// limit, no signals (the handle may run on a worker thread), the proxy from the environment, the
// trusted certificates, and the current thread's transfer limit (ScopedTransferLimit).
void ApplySessionOptions(CURL* handle);
// Limits a request as a whole to request_seconds (a web request, an FTP login, listing or query;
// a file transfer is held by the low-speed limit instead).
void LimitWholeRequest(CURL* handle);

// A write callback that appends to a std::string given as CURLOPT_WRITEDATA, and gives up (the
// transfer fails) once the text would grow beyond the cap set by SetAnswerCap.
struct AnswerBuffer {
    std::string bytes;
    std::size_t cap = 0;
};
std::size_t AppendToAnswer(char* data, std::size_t size, std::size_t count, void* buffer);

// The text of a remote path in a URL: each folder and name percent-encoded, '/' kept, a leading
// '/' dropped (paths are relative to the login folder).
std::string EscapeRemotePath(CURL* handle, std::string_view path);

// Sets a handle up for a request of remote path on the FTP connection: the session's options,
// the kept login and mode. False when there is no connection.
bool PrepareFtpRequest(CURL* handle, std::string_view path, bool folder);
// Makes a file transfer read until the server ends it. By default libcurl stops at the size the
// server announced and reports success, so a file longer than announced would arrive cut short
// and look whole; read to its end, it shows as longer and is refused.
void IgnoreAnnouncedSize(CURL* handle);

}  // namespace kivrano

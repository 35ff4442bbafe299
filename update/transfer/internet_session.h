// The process-wide Internet session over libcurl: opened on first use, closed by CloseInternet.
// Every web request and FTP operation of the program goes through it, with the user agent
// "AppUnknown", the system's proxy settings (the usual proxy environment variables) and the
// time-outs below. Nothing here throws; failures are false results.
#pragma once

#include <chrono>
#include <functional>
#include <string_view>

namespace kivrano {

// How long a request may keep the program waiting. A server that accepts the connection and
// never answers, or trickles a few bytes a second, costs at most request_seconds for a web
// request, an FTP login, listing or file query, and stall_seconds for a file transfer; the daily
// folder synchronisation ends after sync_seconds in all. Tests give small values; the defaults
// are the program's.
struct InternetTimeouts {
    long connect_seconds = 10;    // to set up a connection (also each FTP data connection)
    long stall_seconds = 20;      // a transfer slower than low_speed_bytes a second this long
                                  // ends, and so does an active-mode data connection the server
                                  // has not opened by then
    long request_seconds = 20;    // a whole web request, FTP login, listing or file query
    long low_speed_bytes = 1024;  // bytes a second a transfer must average over stall_seconds
    long sync_seconds = 60;       // the whole folder synchronisation of one daily check
};
void SetInternetTimeouts(const InternetTimeouts& timeouts);
InternetTimeouts CurrentInternetTimeouts();

// The certificates TLS servers are checked against: a PEM file, or empty for the system's store.
// The program uses the system's store; the tests trust the certificate they made.
void SetTrustedCertificates(std::string_view pem_file);

// Limits on the transfers the current thread runs while the object lives: a transfer ends (and
// fails) as soon as stop() says so or the deadline has passed, whatever the server does. The
// update's workers pass the progress dialog's cancel flag and the synchronisation's budget.
class ScopedTransferLimit {
public:
    using Clock = std::chrono::steady_clock;
    ScopedTransferLimit(std::function<bool()> stop, Clock::time_point deadline);
    ~ScopedTransferLimit();
    ScopedTransferLimit(const ScopedTransferLimit&) = delete;
    ScopedTransferLimit& operator=(const ScopedTransferLimit&) = delete;
};
// True when a limit of the current thread says stop (its stop() or its deadline).
bool TransferStopped();

// True when a session exists afterwards (an existing one is kept).
bool OpenInternet();
// Closes the FTP connection (if any) and the session, and forgets both and the saved FTP
// parameters.
void CloseInternet();
bool InternetSessionOpen();

}  // namespace kivrano

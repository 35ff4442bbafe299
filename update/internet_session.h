// The process-wide Internet session over libcurl: opened on first use, closed by CloseInternet.
// Every web request and FTP operation of the program goes through it, with the user agent
// "AppUnknown", the system's proxy settings (the usual proxy environment variables) and the
// time-outs below. Nothing here throws; failures are false results.
#pragma once

namespace kivrano {

// How long a request may keep the program waiting. A server that accepts the connection and
// never answers costs at most request_seconds for a web request and stall_seconds of silence in
// an FTP transfer; nothing waits longer than that.
struct InternetTimeouts {
    long connect_seconds = 10;  // to set up a connection (also each FTP data connection)
    long stall_seconds = 15;    // a transfer that moves no byte for this long is given up
    long request_seconds = 20;  // a whole web request (the version query, the host lookup)
};
void SetInternetTimeouts(const InternetTimeouts& timeouts);
InternetTimeouts CurrentInternetTimeouts();

// True when a session exists afterwards (an existing one is kept).
bool OpenInternet();
// Closes the FTP connection (if any) and the session, and forgets both and the saved FTP
// parameters.
void CloseInternet();
bool InternetSessionOpen();

}  // namespace kivrano

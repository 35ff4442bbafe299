// The process-wide FTP connection of the Internet session: connect, reconnect, list, query and
// fetch files. Remote paths may use '\' or '/'; every operation sends '/'. Paths are relative to
// the folder the server logs the user into. The host may carry a port ("host:2121"); without
// one, port 21. Login and transfers use TLS (AUTH TLS) or nothing at all; only a server on this
// machine (IsLoopbackHost) may also be used in plain FTP. A login, listing or file query ends after request_seconds, a file transfer when it
// falls below the low-speed limit (InternetTimeouts).
#pragma once

#include "system/files.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace kivrano {

// The TLS demand for an FTP host: CURLUSESSL_ALL (TLS or no connection), CURLUSESSL_TRY (TLS
// when offered, plain FTP otherwise) for a host on this machine only.
long FtpTlsDemand(std::string_view host);

// No single file of an update is larger.
inline constexpr std::uint64_t kMaxTransferBytes = std::uint64_t(256) << 20;

// Closes any open FTP connection, opens the session if needed and logs in. On success the four
// parameters are kept for FtpReconnect (each cut to 299 characters). Passive mode lets the
// server open the data port; active mode has the client listen.
bool FtpConnect(std::string_view host, std::string_view user, std::string_view password,
                bool passive);
// Logs in again with the kept parameters, closing the session once if the first try fails.
// False when there is no connection.
bool FtpReconnect();
// Closes the connection and forgets the kept parameters.
void FtpDisconnect();
bool FtpConnected();

// Lists the files of folder whose names end in one of the three-letter extensions written one
// after the other ("jpgbmp"; letters compared ignoring case; a text shorter than 3 characters
// takes every file) into the shared file table from index start on, at most 2000 - start of
// them, sorted by the upper-cased name with ä, ö, ü as Ä, Ö, Ü. Returns their number; 0 without
// a connection or when the listing fails.
int FtpListFiles(std::string_view folder, std::string_view extensions, int start);
// Lists the subfolders of folder into the shared folder-name array (at most 2000, names cut to
// 49 characters), sorted by the upper-cased name. Returns their number.
int FtpListFolders(std::string_view folder);

// Size, name, the server's modification time in UTC (modified) and the local calendar time of
// that moment (written, with the UTC offset of that date). False (record cleared) when the file
// is not found.
bool FtpFileInfo(std::string_view path, FileInfoRecord& info);

// Fetches remote into local, up to three attempts with a reconnect between them. With set_time,
// FtpFileInfo must succeed first and the local file gets the server's modification time. The
// local file is replaced whole or not at all: on failure an earlier file stays as it was and no
// new file is left behind. The bytes go straight to the disk. A file announced above 256 MiB is
// refused, and so is a transfer that sends more than announced (or, unannounced, above 256 MiB)
// or, with set_time, less.
bool FtpDownload(bool set_time, std::string_view remote, std::string_view local);

// A remote file opened for reading in blocks, over a connection of its own.
class FtpRemoteFile {
public:
    ~FtpRemoteFile();
    FtpRemoteFile(const FtpRemoteFile&) = delete;
    FtpRemoteFile& operator=(const FtpRemoteFile&) = delete;

    // Copies up to size bytes into buffer. Returns their number, 0 at the end of the file, -1
    // when the transfer failed.
    long Read(char* buffer, std::size_t size);

    struct State;

private:
    explicit FtpRemoteFile(std::unique_ptr<State> state);
    friend std::unique_ptr<FtpRemoteFile> FtpOpenFile(std::string_view path);
    std::unique_ptr<State> state_;
};

// Opens remote path for reading in binary mode; null without a connection or when the transfer
// cannot be started. A missing file shows as a failed Read.
std::unique_ptr<FtpRemoteFile> FtpOpenFile(std::string_view path);

}  // namespace kivrano

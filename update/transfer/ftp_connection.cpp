// FtpConnect and its companions over one libcurl handle, whose connection cache keeps the logged-
// in control connection between operations.
#include "update/transfer/ftp_connection.h"

#include "system/date_time.h"
#include "system/file_table.h"
#include "system/paths.h"
#include "system/text.h"
#include "update/transfer/curl_request.h"
#include "update/transfer/ftp_listing.h"
#include "update/transfer/internet_session.h"
#include "update/transfer/update_source.h"

#include <algorithm>
#include <ctime>
#include <fcntl.h>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

namespace kivrano {
namespace {

constexpr std::size_t kMaxParameterLength = 299;
constexpr std::size_t kMaxListingBytes = 16 << 20;

struct FtpParameters {
    std::string host;
    std::string user;
    std::string password;
    bool passive = true;
};

CurlEasy g_connection;
FtpParameters g_saved;

std::string Cut(std::string_view text)
{
    return std::string(text.substr(0, kMaxParameterLength));
}

std::string RemoteUrl(CURL* handle, std::string_view host, std::string_view path, bool folder)
{
    std::string escaped = EscapeRemotePath(handle, NativePath(path));
    std::string url = "ftp://" + std::string(host) + "/" + escaped;
    if (folder && !escaped.empty())
        url += '/';
    return url;
}

// Resets the connection's handle to the session's options, the login and the mode.
void PrepareRequest(CURL* handle, const FtpParameters& parameters, const std::string& url)
{
    curl_easy_reset(handle);
    ApplySessionOptions(handle);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_USERNAME, parameters.user.c_str());
    curl_easy_setopt(handle, CURLOPT_PASSWORD, parameters.password.c_str());
    curl_easy_setopt(handle, CURLOPT_FTPPORT, parameters.passive ? nullptr : "-");
    // TLS for the login and the data, with the certificate checked; a server that refuses it is
    // not used (except on this machine).
    curl_easy_setopt(handle, CURLOPT_USE_SSL, FtpTlsDemand(parameters.host));
}

}  // namespace

long FtpTlsDemand(std::string_view host)
{
    // Plain FTP would send the login in clear and let anyone on the path change what the update
    // brings; on this machine there is no path.
    // The host is read as libcurl reads the address it connects to, so a login part before '@'
    // cannot pass for the host.
    const bool here = IsLoopbackAddress("ftp://" + std::string(host) + "/");
    return static_cast<long>(here ? CURLUSESSL_TRY : CURLUSESSL_ALL);
}

void IgnoreAnnouncedSize(CURL* handle)
{
    curl_easy_setopt(handle, CURLOPT_IGNORE_CONTENT_LENGTH, 1L);
}

bool PrepareFtpRequest(CURL* handle, std::string_view path, bool folder)
{
    if (!g_connection)
        return false;
    PrepareRequest(handle, g_saved, RemoteUrl(handle, g_saved.host, path, folder));
    return true;
}

namespace {

// How long a request may take: a listing or query as a whole, a file transfer while it moves.
enum class RequestLimit { Whole, LowSpeed };

// Runs one request on the connection; false without a connection or when it fails.
bool RunRequest(std::string_view path, bool folder, RequestLimit limit,
                const std::function<void(CURL*)>& options)
{
    if (!g_connection)
        return false;
    CURL* handle = g_connection.get();
    PrepareFtpRequest(handle, path, folder);
    if (limit == RequestLimit::Whole)
        LimitWholeRequest(handle);
    options(handle);
    return curl_easy_perform(handle) == CURLE_OK;
}

bool FetchListing(std::string_view folder, std::vector<FtpListEntry>& entries)
{
    AnswerBuffer answer;
    answer.cap = kMaxListingBytes;
    const bool ok = RunRequest(folder, true, RequestLimit::Whole, [&](CURL* handle) {
        curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &AppendToAnswer);
        curl_easy_setopt(handle, CURLOPT_WRITEDATA, &answer);
    });
    if (ok)
        entries = ParseFtpListing(answer.bytes);
    return ok;
}

bool MatchesExtension(std::string_view name, std::string_view extension)
{
    return name.size() > extension.size() && name[name.size() - extension.size() - 1] == '.' &&
           UpperAscii(name.substr(name.size() - extension.size())) == UpperAscii(extension);
}

DateTime UtcDateTime(long long seconds)
{
    const std::time_t time = static_cast<std::time_t>(seconds);
    std::tm utc{};
    if (::gmtime_r(&time, &utc) == nullptr)
        return {};
    return DateTime{
        static_cast<std::uint16_t>(utc.tm_year + 1900), static_cast<std::uint8_t>(utc.tm_mon + 1),
        static_cast<std::uint8_t>(utc.tm_mday),         static_cast<std::uint8_t>(utc.tm_hour),
        static_cast<std::uint8_t>(utc.tm_min),          static_cast<std::uint8_t>(utc.tm_sec)};
}

// Looks a remote file up: its size (-1 when the server gives none) and its time in seconds since
// 1970 (-1 when the server gives none).
bool QueryRemoteFile(std::string_view path, long long& size, long long& seconds)
{
    curl_off_t length = -1;
    curl_off_t time = -1;
    const bool ok = RunRequest(path, false, RequestLimit::Whole, [](CURL* handle) {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(handle, CURLOPT_FILETIME, 1L);
    });
    if (!ok)
        return false;
    curl_easy_getinfo(g_connection.get(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    curl_easy_getinfo(g_connection.get(), CURLINFO_FILETIME_T, &time);
    size = length;
    seconds = time;
    return true;
}

// Where a download goes: an open file, and no more than cap bytes.
struct DownloadSink {
    std::FILE* file = nullptr;
    std::uint64_t cap = 0;
    std::uint64_t written = 0;
    bool too_long = false;
};

std::size_t WriteToSink(char* data, std::size_t size, std::size_t count, void* target)
{
    auto* sink = static_cast<DownloadSink*>(target);
    const std::size_t bytes = size * count;
    if (sink->written + bytes > sink->cap) {
        sink->too_long = true;
        return 0;  // makes libcurl stop with a write error
    }
    if (std::fwrite(data, 1, bytes, sink->file) != bytes)
        return 0;
    sink->written += bytes;
    return bytes;
}

}  // namespace

bool FtpConnect(std::string_view host, std::string_view user, std::string_view password,
                bool passive)
{
    g_connection.reset();
    if (!OpenInternet())
        return false;
    CurlEasy handle(curl_easy_init());
    if (!handle)
        return false;
    FtpParameters parameters{Cut(host), Cut(user), Cut(password), passive};
    PrepareRequest(handle.get(), parameters, RemoteUrl(handle.get(), parameters.host, "", true));
    curl_easy_setopt(handle.get(), CURLOPT_NOBODY, 1L);
    LimitWholeRequest(handle.get());
    if (parameters.host.empty() || curl_easy_perform(handle.get()) != CURLE_OK)
        return false;
    g_connection = std::move(handle);
    g_saved = std::move(parameters);
    return true;
}

bool FtpReconnect()
{
    if (!g_connection)
        return false;
    const FtpParameters saved = g_saved;
    g_connection.reset();
    if (FtpConnect(saved.host, saved.user, saved.password, saved.passive))
        return true;
    CloseInternet();
    return FtpConnect(saved.host, saved.user, saved.password, saved.passive);
}

void FtpDisconnect()
{
    g_connection.reset();
    g_saved = FtpParameters{};
}

bool FtpConnected()
{
    return g_connection != nullptr;
}

int FtpListFiles(std::string_view folder, std::string_view extensions, int start)
{
    if (!g_connection)
        return 0;
    FtpReconnect();
    start = std::clamp(start, 0, kFileTableCapacity);
    std::vector<FtpListEntry> listed;
    if (!FetchListing(folder, listed))
        return 0;

    const std::size_t room = static_cast<std::size_t>(kFileTableCapacity - start);
    std::vector<FtpListEntry> taken;
    const bool every_file = extensions.size() < 3;
    for (std::size_t e = 0; (every_file && e == 0) || e + 3 <= extensions.size(); e += 3) {
        for (const FtpListEntry& entry : listed) {
            if (taken.size() >= room)
                break;
            if (!entry.folder &&
                (every_file || MatchesExtension(entry.name, extensions.substr(e, 3))))
                taken.push_back(entry);
        }
    }
    std::stable_sort(taken.begin(), taken.end(), [](const FtpListEntry& a, const FtpListEntry& b) {
        const std::string key_a = UpperGerman(a.name);
        const std::string key_b = UpperGerman(b.name);
        return key_a != key_b ? key_a < key_b : a.name < b.name;
    });
    // The same file found through a repeated extension counts once.
    taken.erase(
        std::unique(taken.begin(), taken.end(),
                    [](const FtpListEntry& a, const FtpListEntry& b) { return a.name == b.name; }),
        taken.end());

    SharedFileTable& table = FileTable();
    if (start == 0)
        table.total_size = 0;
    table.files.resize(static_cast<std::size_t>(start) + taken.size());
    for (std::size_t i = 0; i < taken.size(); ++i) {
        table.files[static_cast<std::size_t>(start) + i] =
            FileTableEntry{taken[i].name.substr(0, kFileTableNameLength), taken[i].size};
        table.total_size += static_cast<double>(taken[i].size);
    }
    return static_cast<int>(taken.size());
}

int FtpListFolders(std::string_view folder)
{
    if (!g_connection)
        return 0;
    FtpReconnect();
    std::vector<FtpListEntry> listed;
    if (!FetchListing(folder, listed))
        return 0;
    std::vector<std::string> names;
    for (const FtpListEntry& entry : listed)
        if (entry.folder && names.size() < static_cast<std::size_t>(kFolderNamesCapacity))
            names.push_back(entry.name.substr(0, kFolderNameLength));
    std::stable_sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return UpperAscii(a) < UpperAscii(b);
    });
    FolderNames() = std::move(names);
    return static_cast<int>(FolderNames().size());
}

bool FtpFileInfo(std::string_view path, FileInfoRecord& info)
{
    info = FileInfoRecord{};
    if (!g_connection)
        return false;
    FtpReconnect();
    long long size = -1;
    long long seconds = -1;
    if (!QueryRemoteFile(path, size, seconds))
        return false;
    info.name = FileNameOf(path).substr(0, kMaxParameterLength);
    info.size = size > 0 ? static_cast<std::uint64_t>(size) : 0;
    if (seconds >= 0) {
        info.modified = UtcDateTime(seconds);
        // The local calendar time of that moment, with the offset that held then (summer or
        // winter time), as a local file of that time reads.
        info.written = LocalDateTime(seconds);
    }
    return true;
}

bool FtpDownload(bool set_time, std::string_view remote, std::string_view local)
{
    long long size = -1;
    long long seconds = -1;
    if (set_time && (!g_connection || !QueryRemoteFile(remote, size, seconds)))
        return false;
    // Never more than the server announced, and never more than the limit.
    const bool announced = size >= 0;
    if (announced && static_cast<std::uint64_t>(size) > kMaxTransferBytes)
        return false;
    const std::uint64_t cap = announced ? static_cast<std::uint64_t>(size) : kMaxTransferBytes;
    bool fetched = false;
    const int written = WriteFileAtomically(local, [&](std::FILE* file) {
        for (int attempt = 0; attempt < 3 && !fetched; ++attempt) {
            if (attempt > 0) {
                if (TransferStopped())
                    return false;
                FtpReconnect();
            }
            if (std::fflush(file) != 0 || ::ftruncate(::fileno(file), 0) != 0)
                return false;
            std::rewind(file);
            DownloadSink sink{file, cap};
            fetched = RunRequest(remote, false, RequestLimit::LowSpeed, [&](CURL* handle) {
                IgnoreAnnouncedSize(handle);
                curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, &WriteToSink);
                curl_easy_setopt(handle, CURLOPT_WRITEDATA, &sink);
            });
            if (sink.too_long)
                return false;  // a file longer than announced is refused, not tried again
            if (fetched && announced && sink.written != cap)
                return false;  // nor one that ends short
        }
        return fetched;
    });
    if (written != kAtomicWritten)
        return false;
    if (set_time && seconds >= 0) {
        const struct timespec times[2] = {{static_cast<std::time_t>(seconds), 0},
                                          {static_cast<std::time_t>(seconds), 0}};
        ::utimensat(AT_FDCWD, NativePath(local).c_str(), times, 0);
    }
    return true;
}

}  // namespace kivrano

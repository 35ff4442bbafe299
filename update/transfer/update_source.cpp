// The settings of the update source and the host lookup.
#include "update/transfer/update_source.h"

#include "system/files.h"
#include "system/paths.h"
#include "system/process_start.h"
#include "system/program_folders.h"
#include "system/text.h"
#include "system/text_file.h"
#include "update/transfer/framed_text.h"
#include "update/transfer/internet_session.h"

#include <arpa/inet.h>
#include <curl/curl.h>
#include <memory>
#include <mutex>

namespace kivrano {
namespace {

std::mutex g_name_mutex;
std::string g_base_name;

// The first count lines of a settings-style file; missing lines are empty.
std::vector<std::string> ReadSettingsLines(const std::string& path, int count, int max_length)
{
    std::vector<std::string> lines(static_cast<std::size_t>(count));
    if (!IsPlainTextFile(path))
        return lines;
    FilePtr file = FileOpen(path, "rb");
    if (!file)
        return lines;
    for (std::string& line : lines)
        if (ReadConfigLine(file.get(), line, max_length) != 0)
            break;
    return lines;
}

std::string TrimmedOr(std::string text, std::string_view fallback)
{
    Trim(text);
    return text.empty() ? std::string(fallback) : text;
}

// The first line of a file (line end removed), up to max_length - 1 characters; empty when the
// file is missing or empty.
std::string FirstLine(const std::string& path, int max_length)
{
    std::string line;
    FilePtr file = FileOpen(path, "rb");
    if (file)
        ReadLine(file.get(), line, max_length);
    return line;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return lower;
}

// The host of host[:port] or [address]:port, without port or brackets.
std::string_view HostWithoutPort(std::string_view host)
{
    if (!host.empty() && host.front() == '[') {
        const std::size_t close = host.find(']');
        return close == std::string_view::npos ? std::string_view() : host.substr(1, close - 1);
    }
    const std::size_t colon = host.find(':');
    // More than one ':' is a bare IPv6 address.
    if (colon != std::string_view::npos && host.find(':', colon + 1) == std::string_view::npos)
        return host.substr(0, colon);
    return host;
}

struct CurlUrlDeleter {
    void operator()(CURLU* url) const { curl_url_cleanup(url); }
};

// A part of a parsed address; empty when there is none.
std::string UrlPart(CURLU* url, CURLUPart part)
{
    char* text = nullptr;
    if (curl_url_get(url, part, &text, 0) != CURLUE_OK || text == nullptr)
        return {};
    std::string value(text);
    curl_free(text);
    return value;
}

// The lower-cased scheme and the host of address as libcurl reads them when it connects (a user
// name before '@' is no host); false when address cannot be parsed or holds blanks or '\'.
bool ParseAddress(std::string_view address, std::string& scheme, std::string& host)
{
    const std::unique_ptr<CURLU, CurlUrlDeleter> url(curl_url());
    if (!url || address.find_first_of(" \t\r\n\\") != std::string_view::npos ||
        curl_url_set(url.get(), CURLUPART_URL, std::string(address).c_str(), 0) != CURLUE_OK)
        return false;
    scheme = LowerAscii(UrlPart(url.get(), CURLUPART_SCHEME));
    host = UrlPart(url.get(), CURLUPART_HOST);
    return !scheme.empty() && !host.empty();
}

}  // namespace

bool IsLoopbackHost(std::string_view host)
{
    const std::string name = LowerAscii(HostWithoutPort(host));
    if (name == "localhost" || name == "localhost.")
        return true;
    in_addr address4{};
    if (::inet_pton(AF_INET, name.c_str(), &address4) == 1)
        return (ntohl(address4.s_addr) >> 24) == 127;
    in6_addr address6{};
    return ::inet_pton(AF_INET6, name.c_str(), &address6) == 1 && IN6_IS_ADDR_LOOPBACK(&address6);
}

bool IsLoopbackAddress(std::string_view address)
{
    std::string scheme;
    std::string host;
    return ParseAddress(address, scheme, host) && IsLoopbackHost(host);
}

bool IsPermittedUpdateAddress(std::string_view address)
{
    std::string scheme;
    std::string host;
    if (!ParseAddress(address, scheme, host))
        return false;
    return scheme == "https" || ((scheme == "http" || scheme == "ftp") && IsLoopbackHost(host));
}

UpdateServer ReadUpdateServer()
{
    const std::vector<std::string> lines =
        ReadSettingsLines(FolderPath("updateserver.ini", kFolderIni), 3, 300);
    UpdateServer server;
    server.base_address = TrimmedOr(lines[0], "https://update.kivrano.de/");
    if (server.base_address.back() != '/')
        server.base_address += '/';
    server.host_lookup_path = TrimmedOr(lines[1], "php/dizuradadad_gethost.php");
    server.ftp_folder = TrimmedOr(lines[2], "php/dizuradadad_update/");
    return server;
}

std::string ReadUpdateFolder()
{
    return ReadSettingsLines(FolderPath("updatedir.ini", kFolderIni), 1, 300)[0];
}

std::string ProgramBaseName()
{
    {
        std::lock_guard lock(g_name_mutex);
        if (!g_base_name.empty())
            return g_base_name;
    }
    return BaseNameOf(OwnProgramPath());
}

void SetProgramBaseName(std::string_view name)
{
    std::lock_guard lock(g_name_mutex);
    g_base_name = name;
}

std::string ProgramFileName()
{
    std::string name = ProgramBaseName();
    for (char& c : name)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return name;
}

std::string VersionQueryUrl(const UpdateServer& server)
{
    return server.base_address + "php/dizuradadad_getversion.php?id=20221%A7" + ProgramFileName() +
           "%A7";
}

bool HostLookup(FtpLogin& login)
{
    const UpdateServer server = ReadUpdateServer();
    if (!IsPermittedUpdateAddress(server.base_address))
        return false;
    const std::string host_file = FolderPath("host.txt", kFolderTemporary);
    RemoveFile(host_file);
    const bool fetched = FetchFramedText(server.base_address + server.host_lookup_path, host_file);
    const std::vector<std::string> lines = ReadSettingsLines(host_file, 4, 200);
    const bool readable = fetched && FileExists(host_file);
    RemoveFile(host_file);
    if (!readable)
        return false;
    login.host = lines[0];
    login.user = lines[1].substr(0, 99);
    login.password = lines[2].substr(0, 99);
    login.passive = lines[3] == "1";
    return true;
}

bool IsSafeEntryName(std::string_view name)
{
    return !name.empty() && name.find_first_of("/\\") == std::string_view::npos &&
           name.find("..") == std::string_view::npos;
}

std::string ProgramFolderPath(std::string_view name)
{
    return BaseFolder() + "/" + std::string(name);
}

bool ReadSourceVersion(std::string& version)
{
    const std::string folder = ReadUpdateFolder();
    if (!folder.empty()) {
        version = FirstLine(folder + "/version.ini", 100);
        return !version.empty();
    }
    const std::string answer = FolderPath("version.txt", kFolderTemporary);
    RemoveFile(answer);
    const UpdateServer server = ReadUpdateServer();
    if (!IsPermittedUpdateAddress(server.base_address) || !OpenInternet())
        return false;
    const bool fetched = FetchFramedText(VersionQueryUrl(server), answer);
    if (fetched)
        version = FirstLine(answer, 100);
    RemoveFile(answer);
    return fetched;
}

}  // namespace kivrano

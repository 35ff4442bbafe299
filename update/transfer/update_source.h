// Where updates come from: an update folder named in ini/updatedir.ini, or else the vendor's web
// server (version query, host lookup) and FTP server. The web server's base address, the host
// lookup's path and the FTP source folder are read from ini/updateserver.ini.
#pragma once

#include <string>
#include <string_view>

namespace kivrano {

// An update folder (ini/updatedir.ini names one) or the FTP server.
enum class UpdateSourceKind { Folder, Ftp };

// ini/updateserver.ini, Windows-1252 lines read with the settings line rules (';' starts a
// comment); a missing file or an empty line takes the default:
//   line 1: the web server's base address        (default "https://update.kivrano.de/")
//   line 2: the host lookup's path on that server (default "php/dizuradadad_gethost.php")
//   line 3: the FTP source folder, to which the program's base name is appended
//           (default "php/dizuradadad_update/")
// The base address must be "https://" (IsPermittedUpdateAddress); a base address without a final
// '/' gets one.
struct UpdateServer {
    std::string base_address;
    std::string host_lookup_path;
    std::string ftp_folder;
};
UpdateServer ReadUpdateServer();

// Whether host (as an address or the host lookup names it, perhaps with ":port" or as "[::1]")
// is this machine: 127.0.0.0/8, ::1 or "localhost".
bool IsLoopbackHost(std::string_view host);
// Whether address (a URL) names a host on this machine, as libcurl reads it: "ftp://u@h/" names
// h, not u. False when it cannot be parsed.
bool IsLoopbackAddress(std::string_view address);
// Whether the update may ask address: an https address always; an http or ftp address only on
// this machine (IsLoopbackHost), where nobody on a network path can read or change it. Anything
// else, or an address that cannot be parsed, is refused before a byte is sent.
bool IsPermittedUpdateAddress(std::string_view address);

// The update folder of ini/updatedir.ini (first line, up to 299 characters); empty when the file
// is missing or its first line is empty: the FTP server is the source then.
std::string ReadUpdateFolder();

// The running program's base name: its file name without extension ("kivrano"). A program that
// runs the update code under another file name (a tool, a test) names the program it updates.
std::string ProgramBaseName();
void SetProgramBaseName(std::string_view name);
// The lower-cased base name: the program file an update replaces through the hand-over copy.
std::string ProgramFileName();
// The file name of the hand-over copy.
inline constexpr std::string_view kHandOverFileName = "update";

// The URL of the version query: base address + "php/dizuradadad_getversion.php?id=20221" and the
// lower-cased base name between two 0xA7 bytes (sent percent-encoded as "%A7").
std::string VersionQueryUrl(const UpdateServer& server);

// The source's version text: the first line of version.ini in the update folder (false when it is
// empty or missing), or the first line of the version query's framed answer (false when the
// request fails or the base address is refused; an empty answer is an empty text).
// tmp/version.txt is deleted before and after.
bool ReadSourceVersion(std::string& version);

// The FTP login of the host lookup.
struct FtpLogin {
    std::string host;  // may carry ":port"
    std::string user;
    std::string password;
    bool passive = false;  // "1" in the answer
};
// Fetches the host lookup into tmp/host.txt and reads its first four lines (settings line rules);
// host.txt is deleted before and after. False when the base address is refused, the request
// fails or host.txt cannot be read.
bool HostLookup(FtpLogin& login);

// A name of a listed file or folder that may be joined to a local folder: not empty, no '/' or
// '\', no "..". Other names are skipped, so nothing is ever written outside the target folders.
bool IsSafeEntryName(std::string_view name);

// The full path of a name in the program folder.
std::string ProgramFolderPath(std::string_view name);

}  // namespace kivrano

// links: kivrano_update_transfer
// The update's settings files on arbitrary bytes: the same bytes as ini/updateserver.ini and as
// ini/updatedir.ini of a scratch program folder. Every address read back is usable (never empty,
// ending in '/'), and the folder name is one line without its line feed.
#include "system/program_folders.h"
#include "update/transfer/update_source.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

const std::string& ScratchFolder()
{
    static const std::string folder = [] {
        char pattern[] = "/tmp/kivrano-fuzz-update-XXXXXX";
        const char* made = ::mkdtemp(pattern);
        return std::string(made != nullptr ? made : "/tmp");
    }();
    return folder;
}

void WriteFile(const std::string& path, const std::uint8_t* data, std::size_t size)
{
    if (std::FILE* file = std::fopen(path.c_str(), "wb")) {
        std::fwrite(data, 1, size, file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    kivrano::SetBaseFolder(ScratchFolder());
    WriteFile(kivrano::FolderPath("updateserver.ini", kivrano::kFolderIni), data, size);
    WriteFile(kivrano::FolderPath("updatedir.ini", kivrano::kFolderIni), data, size);

    const kivrano::UpdateServer server = kivrano::ReadUpdateServer();
    if (server.base_address.empty() || server.base_address.back() != '/' ||
        server.host_lookup_path.empty() || server.ftp_folder.empty())
        __builtin_trap();
    const std::string folder = kivrano::ReadUpdateFolder();
    if (folder.find('\n') != std::string::npos || folder.size() > 299 * 4)
        __builtin_trap();
    kivrano::VersionQueryUrl(server);
    return 0;
}

// A whole update set-up in one temporary folder: the program folder "prog", the update source
// (an update folder "source" named in prog/ini/updatedir.ini, or an FTP server whose home is
// "ftp" and a web server answering the version query and the host lookup from "answers", named
// in prog/ini/updateserver.ini).
#pragma once

#include "mask/dialogs/scripted_dialogs.h"
#include "system/program_folders.h"
#include "test_servers.h"
#include "tests/support/temp_folder.h"
#include "update/transfer/internet_session.h"
#include "update/transfer/update_source.h"
#include "update/update.h"

#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace kivrano::test {

inline void SetFileTime(const std::string& path, std::time_t seconds)
{
    const struct timespec times[2] = {{seconds, 0}, {seconds, 0}};
    ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

inline void WriteFileAt(const std::string& path, std::string_view bytes, std::time_t seconds = 0)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    WriteBytes(path, bytes);
    if (seconds != 0)
        SetFileTime(path, seconds);
}

class UpdateSite {
public:
    explicit UpdateSite(UpdateSourceKind kind, std::vector<std::string> ftp_options = {})
        : kind_(kind)
    {
        std::filesystem::create_directories(Program() + "/ini");
        std::filesystem::create_directories(SourceFolder());
        if (kind == UpdateSourceKind::Folder) {
            WriteBytes(Program() + "/ini/updatedir.ini", SourceFolder() + "\r\n");
            return;
        }
        std::filesystem::create_directories(base_ / "answers");
        web_ = std::make_unique<WebServer>(base_ / "answers");
        ftp_ = std::make_unique<FtpServer>(base_ / "ftp", std::move(ftp_options));
        WriteBytes(Program() + "/ini/updateserver.ini", web_->Address() + "\r\n");
        WriteBytes(base_ / "answers/dizuradadad_gethost.php",
                   "START DIZURADADAD_GETHOST\n" + ftp_->Host() +
                       "\nkivrano\ngeheim\n1\nEND DIZURADADAD_GETHOST\n");
    }

    bool Started() const
    {
        return kind_ == UpdateSourceKind::Folder || (web_->Port() > 0 && ftp_->Port() > 0);
    }
    std::string Base() const { return base_.Path(); }
    std::string Program() const { return base_ / "prog"; }
    // The folder whose top-level files and subfolders make the update.
    std::string SourceFolder() const
    {
        return kind_ == UpdateSourceKind::Folder ? base_ / "source"
                                                 : base_ / "ftp/php/dizuradadad_update/kivrano";
    }
    std::string Answers() const { return base_ / "answers"; }

    void SetVersion(std::string_view version)
    {
        if (kind_ == UpdateSourceKind::Folder)
            WriteBytes(SourceFolder() + "/version.ini", std::string(version) + "\r\n");
        else
            WriteBytes(Answers() + "/dizuradadad_getversion.php",
                       "START DIZURADADAD_GETVERSION\n" + std::string(version) +
                           "\nEND DIZURADADAD_GETVERSION\n");
    }
    // Makes the version query hang: the server accepts it and never answers.
    void SilenceVersionQuery() { WriteBytes(Answers() + "/dizuradadad_getversion.php.silent", ""); }

    void AddSourceFile(const std::string& name, std::string_view bytes, std::time_t seconds = 0)
    {
        WriteFileAt(SourceFolder() + "/" + name, bytes, seconds);
    }
    void AddProgramFile(const std::string& name, std::string_view bytes, std::time_t seconds = 0)
    {
        WriteFileAt(Program() + "/" + name, bytes, seconds);
    }
    std::string ProgramFile(const std::string& name) const
    {
        return ReadBytes(Program() + "/" + name);
    }
    bool ProgramHas(const std::string& name) const
    {
        return std::filesystem::exists(Program() + "/" + name);
    }

private:
    UpdateSourceKind kind_;
    TempFolder base_;
    std::unique_ptr<WebServer> web_;
    std::unique_ptr<FtpServer> ftp_;
};

// Label of a source kind in parameterised test names.
inline std::string KindLabel(const ::testing::TestParamInfo<UpdateSourceKind>& info)
{
    return info.param == UpdateSourceKind::Folder ? "UpdateFolder" : "FtpServer";
}

// The fixture the update tests share: the site's servers started, its program folder as the base
// folder under the program name "kivrano", the operator's answers scripted; after each test the
// internet session is closed and the time limits are the defaults again.
class UpdateSiteTest : public ::testing::Test {
protected:
    explicit UpdateSiteTest(UpdateSourceKind kind, std::vector<std::string> ftp_options = {})
        : site_(kind, std::move(ftp_options))
    {
    }
    void SetUp() override
    {
        ASSERT_TRUE(site_.Started()) << "test servers did not start";
        SetBaseFolder(site_.Program());
        SetProgramBaseName("kivrano");
    }
    void TearDown() override
    {
        CloseInternet();
        SetInternetTimeouts({});
        SetProgramBaseName("");
    }

    UpdateSite site_;
    ScriptedDialogs dialogs_;
    ScopedDialogService scoped_{dialogs_};
};

}  // namespace kivrano::test

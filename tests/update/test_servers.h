// The web and FTP servers of the update tests: python3 scripts beside the tests, started on
// 127.0.0.1 with a free port and stopped when the object ends.
#pragma once

#include "tests/support/run_command.h"
#include "tests/support/temp_folder.h"

#include <cstdio>
#include <signal.h>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace kivrano::test {

// A child process whose first line of output is its port.
class ServerProcess {
public:
    ServerProcess(const std::string& script, std::vector<std::string> arguments)
    {
        int pipe_ends[2];
        if (::pipe(pipe_ends) != 0)
            return;
        posix_spawn_file_actions_t actions;
        ::posix_spawn_file_actions_init(&actions);
        ::posix_spawn_file_actions_adddup2(&actions, pipe_ends[1], 1);
        ::posix_spawn_file_actions_addclose(&actions, pipe_ends[0]);
        arguments.insert(arguments.begin(), {"/usr/bin/python3", script});
        std::vector<char*> argv;
        for (std::string& word : arguments)
            argv.push_back(word.data());
        argv.push_back(nullptr);
        if (::posix_spawn(&pid_, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
        ::posix_spawn_file_actions_destroy(&actions);
        ::close(pipe_ends[1]);
        std::FILE* output = ::fdopen(pipe_ends[0], "r");
        if (output != nullptr) {
            if (std::fscanf(output, "%d", &port_) != 1)
                port_ = 0;
            std::fclose(output);
        }
    }
    ~ServerProcess()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    // 0 when the server did not start.
    int Port() const { return port_; }

private:
    pid_t pid_ = -1;
    int port_ = 0;
};

inline std::string ScriptPath(const char* name)
{
    return std::string(KIVRANO_UPDATE_TEST_SOURCE) + "/" + name;
}

// The web server answering from the files of folder (see http_server.py).
// With a certificate (TestCertificate::CertificateAndKey) it speaks https.
class WebServer : public ServerProcess {
public:
    explicit WebServer(const std::string& folder, const std::string& certificate = "")
        : ServerProcess(ScriptPath("http_server.py"), Arguments(folder, certificate)),
          scheme_(certificate.empty() ? "http" : "https")
    {
    }
    std::string Address() const { return scheme_ + "://127.0.0.1:" + std::to_string(Port()) + "/"; }

private:
    static std::vector<std::string> Arguments(const std::string& folder,
                                              const std::string& certificate)
    {
        if (certificate.empty())
            return {folder};
        return {folder, "--tls", certificate};
    }
    std::string scheme_;
};

// A self-signed certificate for 127.0.0.1 with its key, made with openssl for one test and
// deleted with it: test-only, never trusted by anything but the test that made it.
class TestCertificate {
public:
    TestCertificate()
    {
        const std::string key = folder_ / "key.pem";
        made_ = RunCommand(
                    "openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj /CN=127.0.0.1"
                    " -addext subjectAltName=IP:127.0.0.1 -keyout " +
                    ShellQuoted(key) + " -out " + ShellQuoted(Certificate()) +
                    " 2>/dev/null && cat " + ShellQuoted(Certificate()) + " " + ShellQuoted(key) +
                    " > " + ShellQuoted(CertificateAndKey()))
                    .exitCode == 0;
    }
    bool Made() const { return made_; }
    // What a client trusts.
    std::string Certificate() const { return folder_ / "certificate.pem"; }
    // What a server presents.
    std::string CertificateAndKey() const { return folder_ / "server.pem"; }

private:
    TempFolder folder_;
    bool made_ = false;
};

// The FTP server with home folder root, user "kivrano", password "geheim".
class FtpServer : public ServerProcess {
public:
    explicit FtpServer(const std::string& root, std::vector<std::string> options = {})
        : ServerProcess(ScriptPath("ftp_server.py"), WithRoot(root, std::move(options)))
    {
    }
    std::string Host() const { return "127.0.0.1:" + std::to_string(Port()); }

private:
    static std::vector<std::string> WithRoot(const std::string& root,
                                             std::vector<std::string> options)
    {
        options.insert(options.begin(), root);
        return options;
    }
};

}  // namespace kivrano::test

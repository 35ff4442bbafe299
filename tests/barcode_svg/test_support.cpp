// Test helpers: temporary folders, PNG output of pictures, external programs, small file I/O.
#include "test_support.h"

#include "tests/system/run_command.h"

#include <QPainter>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace kivrano::test {

TempFolder::TempFolder()
{
    std::random_device seed;
    path_ = std::filesystem::temp_directory_path()
            / ("kivrano-barcode-svg-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
    std::filesystem::create_directories(path_);
}

TempFolder::~TempFolder()
{
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

QImage ToQImage(const CPicture& picture)
{
    const QImage wrapped(picture.Store().bytes.data(), picture.Width(), picture.Height(),
                         static_cast<qsizetype>(picture.Stride()), QImage::Format_BGR888);
    return wrapped.convertToFormat(QImage::Format_RGB32);
}

QImage WithMargin(const CPicture& picture, int margin)
{
    QImage framed(picture.Width() + 2 * margin, picture.Height() + 2 * margin, QImage::Format_RGB32);
    framed.fill(Qt::white);
    QPainter painter(&framed);
    painter.drawImage(margin, margin, ToQImage(picture));
    return framed;
}

int Run(const std::string& command, std::string* output)
{
    const kivrano::testing::CommandRun run = kivrano::testing::RunCommand(command);
    if (output)
        *output = run.output;
    return run.exitCode;
}

bool HaveProgram(const std::string& name)
{
    return Run("command -v " + name + " >/dev/null 2>&1") == 0;
}

void WriteFile(const std::string& path, const std::string& content)
{
    std::ofstream(path, std::ios::binary) << content;
}

std::string ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream content;
    content << in.rdbuf();
    return content.str();
}

}  // namespace kivrano::test

// In sanitizer builds: fontconfig keeps a few cached blocks to the end of the process, which the
// leak checker would report against the text-drawing tests.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libfontconfig\n";
}

// kivrano-tool barcode: renders an EAN-13 or interleaved 2 of 5 code into an image file.
#include "cli/arguments.h"
#include "cli/command.h"
#include "image/barcode/barcode.h"
#include "image/picture.h"

#include <QImage>
#include <QString>

#include <iostream>

namespace kivrano::cli {
namespace {

constexpr const char* kUsage =
    "barcode ean13|itf DIGITS OUT [--size A,B] [--keep] [--turned]\n"
    "  Renders DIGITS as an EAN-13 code (check digit added) or an interleaved 2 of 5 code\n"
    "  into the image file OUT (format by extension, e.g. .png). The bars take the aspect of\n"
    "  A x B (default 306,200); the image is fitted into A x B unless --keep keeps one pixel\n"
    "  per module. --turned lays the code on its side.";

bool ParseSize(const std::string& text, int& a, int& b)
{
    const auto size = ParseNumberList(text, ',', 2, 1, 1 << 24);
    if (!size)
        return false;
    a = (*size)[0];
    b = (*size)[1];
    return true;
}

int Usage(const std::string& problem)
{
    std::cerr << "kivrano-tool barcode: " << problem << "\nusage: " << kUsage << "\n";
    return 2;
}

int RunBarcode(const std::vector<std::string>& args)
{
    std::vector<std::string> positional;
    int a = 306, b = 200;
    bool keep = false, turned = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--keep")
            keep = true;
        else if (args[i] == "--turned")
            turned = true;
        else if (args[i] == "--size") {
            if (i + 1 >= args.size() || !ParseSize(args[++i], a, b))
                return Usage("--size needs two positive numbers A,B");
        } else if (args[i].starts_with("--"))
            return Usage("unknown option " + args[i]);
        else
            positional.push_back(args[i]);
    }
    if (positional.size() != 3 || (positional[0] != "ean13" && positional[0] != "itf"))
        return Usage("expected ean13|itf DIGITS OUT");
    const bool ean = positional[0] == "ean13";
    const std::string& digits = positional[1];
    CPicture picture;
    if (!RenderBarcode(picture, digits, a, b, keep, turned, ean)) {
        std::cerr << "kivrano-tool barcode: '" << digits << "' gives no " << positional[0]
                  << " code at " << a << "," << b << "\n";
        return 1;
    }
    const QImage image(picture.Store().bytes.data(), picture.Width(), picture.Height(),
                       static_cast<qsizetype>(picture.Stride()), QImage::Format_BGR888);
    if (!image.save(QString::fromStdString(positional[2]))) {
        std::cerr << "kivrano-tool barcode: cannot write " << positional[2] << "\n";
        return 1;
    }
    std::string code = digits;
    if (ean) {
        EanHalf left{}, right{};
        Ean13Modules(left, right, code);
    }
    std::cout << positional[0] << " " << code << " " << picture.Width() << "x" << picture.Height()
              << " " << positional[2] << "\n";
    return 0;
}

const CommandRegistration registration("barcode", kUsage, RunBarcode);

}  // namespace
}  // namespace kivrano::cli

// kivrano-tool probe FILE: the width and height CPicture::ProbeFileSize reports for a file.
#include "cli/command.h"
#include "image/picture.h"

#include <iostream>

namespace kivrano::cli {

namespace {

int RunProbe(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        std::cerr << "usage: kivrano-tool probe FILE\n";
        return 2;
    }
    const CPicture::Size size = CPicture::ProbeFileSize(args[0]);
    std::cout << "width: " << size.width << "\nheight: " << size.height << "\n";
    return size.width == 0 && size.height == 0 ? 1 : 0;
}

const CommandRegistration registration(
    "probe",
    "kivrano-tool probe FILE\n"
    "    Prints 'width:' and 'height:' of an image file as the picture's size probe sees them:\n"
    "    RAW and BMP from their headers (a top-down BMP has a negative height), JPG and TIF by\n"
    "    decoding, anything else 0 x 0 (exit code 1).",
    &RunProbe);

}  // namespace

}  // namespace kivrano::cli

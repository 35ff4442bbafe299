// kivrano-tool exif FILE: reads a JPEG's header sections with JpegExifReader and prints every
// ExifInfo field as "name: value", then the reader's result and last error.
#include "cli/command.h"
#include "image/exif/jpeg_exif_reader.h"
#include "system/text.h"

#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <type_traits>

namespace kivrano::cli {

namespace {

void PrintInfo(const ExifInfo& i)
{
    // Decimals are written without any locale: a comma would change the output's meaning.
    auto line = [](const char* name, auto value) {
        if constexpr (std::is_floating_point_v<decltype(value)>)
            std::cout << name << ": " << FormatDecimal(value) << "\n";
        else
            std::cout << name << ": " << value << "\n";
    };
    line("version", i.version);
    line("camera make", i.cameraMake);
    line("camera model", i.cameraModel);
    line("date and time", i.dateTime);
    line("height", i.height);
    line("width", i.width);
    line("orientation", i.orientation);
    line("is colour", i.isColour);
    line("process", i.process);
    line("flash used", i.flashUsed);
    line("focal length", i.focalLength);
    line("exposure time", i.exposureTime);
    line("aperture number", i.apertureNumber);
    line("distance", i.distance);
    line("sensor width", i.sensorWidth);
    line("exposure bias", i.exposureBias);
    line("white balance", i.whiteBalance);
    line("metering mode", i.meteringMode);
    line("exposure program", i.exposureProgram);
    line("ISO equivalent", i.isoEquivalent);
    line("compression level", i.compressionLevel);
    line("focal-plane x resolution", i.focalPlaneXResolution);
    line("focal-plane y resolution", i.focalPlaneYResolution);
    line("focal-plane unit", i.focalPlaneUnit);
    line("x resolution", i.xResolution);
    line("y resolution", i.yResolution);
    line("resolution unit", i.resolutionUnit);
    line("comments", i.comments);
    line("thumbnail pointer", i.thumbnailPointer != nullptr ? "yes" : "no");
    line("thumbnail size", i.thumbnailSize);
    line("is EXIF", i.isExif ? 1 : 0);
}

int RunExif(const std::vector<std::string>& args)
{
    if (args.size() != 1) {
        std::cerr << "usage: kivrano-tool exif FILE\n";
        return 2;
    }
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(args[0].c_str(), "rb"),
                                                         &std::fclose);
    if (!file) {
        std::cerr << "kivrano-tool exif: cannot open " << args[0] << "\n";
        return 1;
    }
    ExifInfo info;
    std::memset(&info, 0, sizeof info);
    JpegExifReader reader(&info);
    const bool result = reader.ReadSections(file.get());
    std::cout.flush();
    PrintInfo(info);
    std::cout << "result: " << (result ? 1 : 0) << "\n";
    std::cout << "last error: " << reader.LastError() << "\n";
    return 0;
}

const CommandRegistration registration(
    "exif",
    "kivrano-tool exif FILE\n"
    "    Reads the header sections of a JPEG file and prints every field of its EXIF record as\n"
    "    'name: value' lines (camera make, orientation, width, ...), then 'result:' (1 when the\n"
    "    start of scan was reached) and 'last error:' (the reader's error text).",
    &RunExif);

}  // namespace

}  // namespace kivrano::cli

// ExifInfo: what the JPEG header reader learns about a photo: the frame size from the
// start-of-frame section and the camera's tags from the EXIF block. All fields are zero when
// nothing was found; callers zero the record before handing it to a JpegExifReader.
#pragma once

#include <cstdint>

namespace kivrano {

struct ExifInfo {
    char version[5];           // ExifVersion, first 4 bytes
    char cameraMake[32];       // Make, at most 31 characters
    char cameraModel[40];      // Model, at most 39 characters
    char dateTime[20];         // DateTimeOriginal, at most 19 characters
    std::int32_t height;       // start-of-frame: image height
    std::int32_t width;        // start-of-frame: image width
    std::int32_t orientation;  // Orientation 1..8, else 0
    std::int32_t isColour;     // 1 when the frame has 3 components
    std::int32_t process;      // marker code of the start-of-frame section
    std::int32_t flashUsed;    // 1 when (Flash & 7) != 0
    float focalLength;         // mm
    float exposureTime;        // seconds
    float apertureNumber;      // f-number
    float distance;            // SubjectDistance
    float sensorWidth;         // computed from the focal-plane resolution
    float exposureBias;
    std::int32_t whiteBalance;  // LightSource
    std::int32_t meteringMode;
    std::int32_t exposureProgram;
    std::int32_t isoEquivalent;  // values below 50 are multiplied by 200
    std::int32_t compressionLevel;
    float focalPlaneXResolution;
    float focalPlaneYResolution;
    float focalPlaneUnit;
    float xResolution;
    float yResolution;
    float resolutionUnit;
    char comments[200];  // UserComment or the first COM section
    const std::uint8_t*
        thumbnailPointer;  // into the reader's kept EXIF section; valid while it lives
    std::int32_t thumbnailSize;
    bool isExif;
};

}  // namespace kivrano

// Builds small JPEG header streams with hand-made EXIF blocks for the reader's tests: a TIFF
// structure of directories laid out one after another, in either byte order, wrapped in an APP1
// "Exif" section between a start of image and a minimal start of scan.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kivrano::test {

using Bytes = std::vector<std::uint8_t>;

struct ExifTag {
    std::uint16_t tag = 0;
    std::uint16_t format = 0;
    std::uint32_t count = 0;
    Bytes value;                  // already in the block's byte order (filled by the helpers below)
    int linkTo = -1;              // >= 0: the value is the offset of that directory
    std::int64_t rawOffset = -1;  // >= 0: an out-of-line value placed at this offset instead
};

struct ExifDirectory {
    std::vector<ExifTag> tags;
    int next = -1;              // index of the next directory in the chain, or -1
    std::int64_t rawNext = -1;  // >= 0: this link value instead
};

class ExifBuilder {
public:
    explicit ExifBuilder(bool motorola) : motorola_(motorola) {}

    ExifTag Short(std::uint16_t tag, std::uint16_t v) const { return {tag, 3, 1, Order(v, 2)}; }
    ExifTag Long(std::uint16_t tag, std::uint32_t v) const { return {tag, 4, 1, Order(v, 4)}; }
    ExifTag SLong(std::uint16_t tag, std::int32_t v) const
    {
        return {tag, 9, 1, Order(static_cast<std::uint32_t>(v), 4)};
    }
    ExifTag Rational(std::uint16_t tag, std::int32_t n, std::int32_t d,
                     std::uint16_t format = 5) const
    {
        Bytes b = Order(static_cast<std::uint32_t>(n), 4);
        const Bytes lo = Order(static_cast<std::uint32_t>(d), 4);
        b.insert(b.end(), lo.begin(), lo.end());
        return {tag, format, 1, b};
    }
    ExifTag Ascii(std::uint16_t tag, const std::string& text) const
    {
        Bytes b(text.begin(), text.end());
        b.push_back(0);
        return {tag, 2, static_cast<std::uint32_t>(b.size()), b};
    }
    ExifTag Undefined(std::uint16_t tag, const Bytes& bytes) const
    {
        return {tag, 7, static_cast<std::uint32_t>(bytes.size()), bytes};
    }
    ExifTag Link(std::uint16_t tag, int directory) const
    {
        ExifTag t{tag, 4, 1, Order(0, 4)};
        t.linkTo = directory;
        return t;
    }

    // The TIFF structure: header, then the directories in order, then out-of-line values.
    Bytes Tiff(const std::vector<ExifDirectory>& dirs, std::uint32_t firstOffset = 8) const
    {
        std::vector<std::uint32_t> dirOffsets;
        std::uint32_t pos = 8;
        for (const auto& d : dirs) {
            dirOffsets.push_back(pos);
            pos += 2 + 12 * static_cast<std::uint32_t>(d.tags.size()) + 4;
        }
        Bytes out = motorola_ ? Bytes{'M', 'M'} : Bytes{'I', 'I'};
        Append(out, Order(42, 2));
        Append(out, Order(firstOffset, 4));
        Bytes data;
        for (std::size_t i = 0; i < dirs.size(); ++i) {
            Append(out, Order(static_cast<std::uint32_t>(dirs[i].tags.size()), 2));
            for (const ExifTag& t : dirs[i].tags) {
                Append(out, Order(t.tag, 2));
                Append(out, Order(t.format, 2));
                Append(out, Order(t.count, 4));
                if (t.linkTo >= 0) {
                    Append(out, Order(dirOffsets[t.linkTo], 4));
                } else if (t.rawOffset >= 0) {
                    Append(out, Order(static_cast<std::uint32_t>(t.rawOffset), 4));
                } else if (t.value.size() <= 4) {
                    Bytes v = t.value;
                    v.resize(4, 0);
                    Append(out, v);
                } else {
                    Append(out, Order(pos + static_cast<std::uint32_t>(data.size()), 4));
                    Append(data, t.value);
                }
            }
            const std::uint32_t next = dirs[i].rawNext >= 0
                                           ? static_cast<std::uint32_t>(dirs[i].rawNext)
                                       : dirs[i].next >= 0 ? dirOffsets[dirs[i].next]
                                                           : 0;
            Append(out, Order(next, 4));
        }
        Append(out, data);
        return out;
    }

    // A JPEG header stream: SOI, the given sections (marker, payload), a 3-component frame of
    // width x height, then a start of scan.
    static Bytes Jpeg(const std::vector<std::pair<int, Bytes>>& sections, int width = 640,
                      int height = 480)
    {
        Bytes out{0xFF, 0xD8};
        for (const auto& [marker, payload] : sections)
            AppendSection(out, marker, payload);
        AppendSection(out, 0xC0,
                      {8, static_cast<std::uint8_t>(height >> 8), static_cast<std::uint8_t>(height),
                       static_cast<std::uint8_t>(width >> 8), static_cast<std::uint8_t>(width), 3,
                       1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
        AppendSection(out, 0xDA, {3, 1, 0, 2, 0x11, 3, 0x11, 0, 63, 0});
        return out;
    }

    static Bytes ExifPayload(const Bytes& tiff)
    {
        Bytes out{'E', 'x', 'i', 'f', 0, 0};
        Append(out, tiff);
        return out;
    }

    static void AppendSection(Bytes& out, int marker, const Bytes& payload)
    {
        const std::size_t length = payload.size() + 2;
        out.push_back(0xFF);
        out.push_back(static_cast<std::uint8_t>(marker));
        out.push_back(static_cast<std::uint8_t>(length >> 8));
        out.push_back(static_cast<std::uint8_t>(length));
        Append(out, payload);
    }

    static void Append(Bytes& to, const Bytes& from)
    {
        to.insert(to.end(), from.begin(), from.end());
    }

    Bytes Order(std::uint32_t v, int bytes) const
    {
        Bytes b(static_cast<std::size_t>(bytes));
        for (int i = 0; i < bytes; ++i) {
            const int shift = 8 * (motorola_ ? bytes - 1 - i : i);
            b[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(v >> shift);
        }
        return b;
    }

private:
    bool motorola_;
};

}  // namespace kivrano::test

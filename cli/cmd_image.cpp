// kivrano-tool image: loads a picture, applies geometry, correction and pixel operations in the
// order given and saves the result by its extension. The operations call the same CPicture
// members the station uses, so the command reproduces what the program does to a photo.
#include "cli/command.h"

#include "image/picture.h"
#include "image/qt/picture_qimage.h"

#include <QPainter>

#include <charconv>
#include <cstdint>
#include <iostream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace kivrano::cli {

namespace {

constexpr const char* kUsage =
    "image IN OUT [--exif] [--turns Q] [--scaled N] [OP ...]\n"
    "  Loads IN (with --scaled N resampled to long side N on loading; --turns Q quarter turns\n"
    "  clockwise; --exif applies the EXIF orientation of a JPEG), applies the operations in the\n"
    "  order given and saves OUT by its extension (.jpg, .jpeg, .bmp). Prints the result's size.\n"
    "  Operations:\n"
    "    turn=Q                     quarter turns clockwise (0..3)\n"
    "    scale=N                    resample to long side N\n"
    "    turnscale=Q,N              both in one pass\n"
    "    double                     double width and height\n"
    "    fit=A,B[,cover][,exact][,force]\n"
    "                               fit into (or cover) an A x B box\n"
    "    fitsquare=N                forced fit into an N x N square\n"
    "    rotate=DEG                 rotate by whole degrees, corners white\n"
    "    correct=BR,R,G,B,CO,SH,AUTO,HI,SD,DOM\n"
    "                               the whole correction pipeline (AUTO 0 or 1)\n"
    "    tone=BR,R,G,B,CO,HI,SD,DOM tone and colour corrections\n"
    "    autosharpen=SH,AUTO        sharpening and automatic levels\n"
    "    crop=X,Y,W,H               the rectangle, into a new picture (white outside)\n"
    "    paste=FILE,X,Y             pastes FILE with its top-left corner at (X, Y)\n"
    "    replace=C1,C2              every pixel of colour C1 becomes C2 (0xBBGGRR)\n"
    "    display=A,B                the display copy for an A x B box becomes the picture\n"
    "    oval                       the picture inside its inscribed ellipse, on white\n"
    "  Exit status: 0 done, 1 a load, operation or save failed (OUT is not written), 2 usage.";

// A usage error: what was wrong, printed before the exit with status 2.
struct UsageError {
    std::string message;
};

std::vector<std::string> SplitFields(std::string_view text)
{
    std::vector<std::string> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = text.find(',', start);
        fields.emplace_back(text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// A whole decimal int, or a hexadecimal one with "0x" (colours).
bool ParseInt(std::string_view text, long long& value)
{
    int base = 10;
    if (text.size() > 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        text.remove_prefix(2);
        base = 16;
    }
    if (text.empty())
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, base);
    return error == std::errc() && end == text.data() + text.size();
}

int IntField(const std::string& op, const std::string& text)
{
    long long value = 0;
    if (!ParseInt(text, value) || value < INT32_MIN || value > INT32_MAX)
        throw UsageError{"'" + op + "': '" + text + "' is not a whole number"};
    return static_cast<int>(value);
}

std::uint32_t ColourField(const std::string& op, const std::string& text)
{
    long long value = 0;
    if (!ParseInt(text, value) || value < 0 || value > 0xFFFFFF)
        throw UsageError{"'" + op + "': '" + text + "' is not a colour 0xBBGGRR"};
    return static_cast<std::uint32_t>(value);
}

std::vector<int> IntFields(const std::string& op, const std::vector<std::string>& fields,
                           std::size_t count)
{
    if (fields.size() != count)
        throw UsageError{"'" + op + "' takes " + std::to_string(count) + " values"};
    std::vector<int> values;
    for (const auto& field : fields)
        values.push_back(IntField(op, field));
    return values;
}

bool Flag(const std::string& op, int value)
{
    if (value != 0 && value != 1)
        throw UsageError{"'" + op + "': AUTO is 0 or 1"};
    return value == 1;
}

// Draws the picture with DrawOval onto a white picture of the same size.
int OvalOnWhite(CPicture& picture)
{
    CPicture white;
    if (white.CreateBlank(picture.Width(), picture.Height()) != 0)
        return 1;
    QImage canvas = WrapStore(white.Store());
    QPainter painter(&canvas);
    const bool drawn = picture.DrawOval(painter, 0, 0);
    painter.end();
    if (!drawn)
        return 1;
    picture = std::move(white);
    return 0;
}

// Makes the display copy for a box and puts it in place of the picture.
int DisplayCopyAsPicture(CPicture& picture, int boxWidth, int boxHeight)
{
    picture.DisplayCopy().Release();
    if (picture.ScaleDisplayCopy(boxWidth, boxHeight) != 0)
        return 1;
    PixelStore copy = std::move(picture.DisplayCopy());
    picture.Release();
    picture.Store() = std::move(copy);
    return 0;
}

// Runs one operation; 0 on success, 1 when the picture operation failed. Throws UsageError for
// a malformed operation; with `checkOnly` it stops there and touches nothing.
int Apply(CPicture& picture, const std::string& op, bool checkOnly)
{
    const std::size_t equals = op.find('=');
    const std::string name = op.substr(0, equals);
    const std::vector<std::string> fields =
        equals == std::string::npos ? std::vector<std::string>{} : SplitFields(op.substr(equals + 1));
    const bool hasValues = equals != std::string::npos;

    if (name == "turn") {
        const auto v = IntFields(op, fields, 1);
        return checkOnly ? 0 : picture.RotateQuarter(v[0]);
    }
    if (name == "scale") {
        const auto v = IntFields(op, fields, 1);
        if (v[0] < 1)
            throw UsageError{"'" + op + "': the long side is at least 1"};
        return checkOnly ? 0 : picture.ScaleLongSide(v[0]);
    }
    if (name == "turnscale") {
        const auto v = IntFields(op, fields, 2);
        return checkOnly ? 0 : picture.TurnAndResample(v[0], v[1]);
    }
    if (name == "double" && !hasValues)
        return checkOnly ? 0 : picture.DoubleSize();
    if (name == "fit") {
        if (fields.size() < 2 || fields.size() > 5)
            throw UsageError{"'" + op + "' takes A,B and optional cover, exact, force"};
        bool cover = false, exact = false, force = false;
        for (std::size_t i = 2; i < fields.size(); ++i) {
            if (fields[i] == "cover")
                cover = true;
            else if (fields[i] == "exact")
                exact = true;
            else if (fields[i] == "force")
                force = true;
            else
                throw UsageError{"'" + op + "': unknown flag '" + fields[i] + "'"};
        }
        const int boxWidth = IntField(op, fields[0]), boxHeight = IntField(op, fields[1]);
        return checkOnly ? 0 : picture.Fit(boxWidth, boxHeight, cover, exact, force);
    }
    if (name == "fitsquare") {
        const auto v = IntFields(op, fields, 1);
        return checkOnly ? 0 : picture.FitSquare(v[0]);
    }
    if (name == "rotate") {
        const auto v = IntFields(op, fields, 1);
        return checkOnly ? 0 : picture.RotateDegrees(v[0]);
    }
    if (name == "correct") {
        const auto v = IntFields(op, fields, 10);
        const bool automatic = Flag(op, v[6]);
        if (checkOnly)
            return 0;
        if (picture.IsEmpty())
            return 1;
        picture.Correct(v[0], v[1], v[2], v[3], v[4], v[5], automatic, v[7], v[8], v[9]);
        return 0;
    }
    if (name == "tone") {
        const auto v = IntFields(op, fields, 8);
        if (checkOnly)
            return 0;
        if (picture.IsEmpty())
            return 1;
        picture.CorrectTone(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        return 0;
    }
    if (name == "autosharpen") {
        const auto v = IntFields(op, fields, 2);
        const bool automatic = Flag(op, v[1]);
        if (checkOnly)
            return 0;
        if (picture.IsEmpty())
            return 1;
        picture.CorrectAutoSharpen(v[0], automatic);
        return 0;
    }
    if (name == "crop") {
        const auto v = IntFields(op, fields, 4);
        if (v[2] < 1 || v[3] < 1)
            throw UsageError{"'" + op + "': width and height are at least 1"};
        if (checkOnly)
            return 0;
        CPicture target;
        picture.CropInto(target, v[0], v[1], v[2], v[3]);
        if (target.IsEmpty())
            return 1;
        picture = std::move(target);
        return 0;
    }
    if (name == "paste") {
        if (fields.size() != 3)
            throw UsageError{"'" + op + "' takes FILE,X,Y"};
        const int x = IntField(op, fields[1]), y = IntField(op, fields[2]);
        if (checkOnly)
            return 0;
        CPicture source;
        if (source.Load(fields[0]) != 0) {
            std::cerr << "kivrano-tool image: cannot load '" << fields[0] << "'\n";
            return 1;
        }
        picture.Paste(source, x, y);
        return picture.IsEmpty() ? 1 : 0;
    }
    if (name == "replace") {
        if (fields.size() != 2)
            throw UsageError{"'" + op + "' takes two colours"};
        const std::uint32_t from = ColourField(op, fields[0]), to = ColourField(op, fields[1]);
        if (checkOnly)
            return 0;
        picture.ReplaceColour(from, to);
        return picture.IsEmpty() ? 1 : 0;
    }
    if (name == "display") {
        const auto v = IntFields(op, fields, 2);
        return checkOnly ? 0 : DisplayCopyAsPicture(picture, v[0], v[1]);
    }
    if (name == "oval" && !hasValues)
        return checkOnly ? 0 : OvalOnWhite(picture);
    throw UsageError{"unknown operation '" + op + "'"};
}

struct Arguments {
    std::string in, out;
    bool exif = false;
    int turns = 0;
    int scaled = 0;
    std::vector<std::string> operations;
};

Arguments ParseArguments(const std::vector<std::string>& args)
{
    Arguments parsed;
    std::vector<std::string> positional;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--exif") {
            parsed.exif = true;
        } else if (arg == "--turns" || arg == "--scaled") {
            if (i + 1 >= args.size())
                throw UsageError{arg + " needs a value"};
            (arg == "--turns" ? parsed.turns : parsed.scaled) = IntField(arg, args[++i]);
        } else {
            positional.push_back(arg);
        }
    }
    if (positional.size() < 2)
        throw UsageError{"IN and OUT are needed"};
    parsed.in = positional[0];
    parsed.out = positional[1];
    parsed.operations.assign(positional.begin() + 2, positional.end());
    return parsed;
}

int RunImage(const std::vector<std::string>& args)
{
    try {
        const Arguments arguments = ParseArguments(args);
        // Every operation is checked before the input is read, so a typo costs no decoding.
        CPicture unused;
        for (const auto& op : arguments.operations)
            Apply(unused, op, true);
        CPicture picture;
        const int loaded = arguments.scaled > 0
                               ? picture.LoadScaled(arguments.in, arguments.scaled, arguments.turns,
                                                    arguments.exif)
                               : picture.Load(arguments.in, arguments.turns, arguments.exif);
        if (loaded != 0) {
            std::cerr << "kivrano-tool image: cannot load '" << arguments.in << "'\n";
            return 1;
        }
        for (const auto& op : arguments.operations) {
            if (Apply(picture, op, false) != 0) {
                std::cerr << "kivrano-tool image: '" << op << "' failed\n";
                return 1;
            }
        }
        const int saved = picture.Save(arguments.out);
        if (saved != 0) {
            std::cerr << "kivrano-tool image: cannot save '" << arguments.out << "' (" << saved
                      << ")\n";
            return 1;
        }
        std::cout << picture.Width() << " x " << picture.Height() << "\n";
        return 0;
    } catch (const UsageError& error) {
        std::cerr << "kivrano-tool image: " << error.message << " (see --help)\n";
        return 2;
    }
}

const CommandRegistration registration("image", kUsage, RunImage);

}  // namespace

}  // namespace kivrano::cli

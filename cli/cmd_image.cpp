// kivrano-tool image: loads a picture, applies geometry, correction and pixel operations in the
// order given and saves the result by its extension. The operations call the same CPicture
// members the station uses, so the command reproduces what the program does to a photo.
#include "cli/arguments.h"
#include "cli/command.h"
#include "image/picture.h"
#include "image/qt/picture_qimage.h"

#include <QPainter>

#include <cstdint>
#include <functional>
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
        fields.emplace_back(
            text.substr(start, comma == std::string_view::npos ? comma : comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// A whole number (decimal, or hexadecimal with "0x").
int IntField(const std::string& op, const std::string& text)
{
    const auto value = ParseWholeNumber(text, INT32_MIN, INT32_MAX, true);
    if (!value)
        throw UsageError{"'" + op + "': '" + text + "' is not a whole number"};
    return static_cast<int>(*value);
}

std::uint32_t ColourField(const std::string& op, const std::string& text)
{
    const auto value = ParseWholeNumber(text, 0, 0xFFFFFF, true);
    if (!value)
        throw UsageError{"'" + op + "': '" + text + "' is not a colour 0xBBGGRR"};
    return static_cast<std::uint32_t>(*value);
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

// What an operation does to the picture: 0 done, 1 failed.
using Step = std::function<int(CPicture&)>;
using Fields = std::vector<std::string>;

// A correction on a picture that must hold something.
Step OnLoadedPicture(std::function<void(CPicture&)> correct)
{
    return [correct = std::move(correct)](CPicture& picture) {
        if (picture.IsEmpty())
            return 1;
        correct(picture);
        return 0;
    };
}

Step Fit(const std::string& op, const Fields& fields)
{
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
    const int width = IntField(op, fields[0]), height = IntField(op, fields[1]);
    return [=](CPicture& p) { return p.Fit(width, height, cover, exact, force); };
}

Step Crop(const std::string& op, const Fields& fields)
{
    const auto v = IntFields(op, fields, 4);
    if (v[2] < 1 || v[3] < 1)
        throw UsageError{"'" + op + "': width and height are at least 1"};
    return [v](CPicture& picture) {
        CPicture target;
        picture.CropInto(target, v[0], v[1], v[2], v[3]);
        if (target.IsEmpty())
            return 1;
        picture = std::move(target);
        return 0;
    };
}

Step Paste(const std::string& op, const Fields& fields)
{
    if (fields.size() != 3)
        throw UsageError{"'" + op + "' takes FILE,X,Y"};
    const int x = IntField(op, fields[1]), y = IntField(op, fields[2]);
    return [file = fields[0], x, y](CPicture& picture) {
        CPicture source;
        if (source.Load(file) != 0) {
            std::cerr << "kivrano-tool image: cannot load '" << file << "'\n";
            return 1;
        }
        picture.Paste(source, x, y);
        return picture.IsEmpty() ? 1 : 0;
    };
}

Step Replace(const std::string& op, const Fields& fields)
{
    if (fields.size() != 2)
        throw UsageError{"'" + op + "' takes two colours"};
    const std::uint32_t from = ColourField(op, fields[0]), to = ColourField(op, fields[1]);
    return [=](CPicture& picture) {
        picture.ReplaceColour(from, to);
        return picture.IsEmpty() ? 1 : 0;
    };
}

// The operations by name. `prepare` checks the values (UsageError when they are wrong) before the
// picture is loaded, and gives the step to run on it.
struct Operation {
    std::string_view name;
    bool takesValues;
    Step (*prepare)(const std::string& op, const Fields& fields);
};

const Operation kOperations[] = {
    {"turn", true,
     [](const std::string& op, const Fields& f) -> Step {
         const int turns = IntFields(op, f, 1)[0];
         return [=](CPicture& p) { return p.RotateQuarter(turns); };
     }},
    {"scale", true,
     [](const std::string& op, const Fields& f) -> Step {
         const int side = IntFields(op, f, 1)[0];
         if (side < 1)
             throw UsageError{"'" + op + "': the long side is at least 1"};
         return [=](CPicture& p) { return p.ScaleLongSide(side); };
     }},
    {"turnscale", true,
     [](const std::string& op, const Fields& f) -> Step {
         const auto v = IntFields(op, f, 2);
         return [=](CPicture& p) { return p.TurnAndResample(v[0], v[1]); };
     }},
    {"double", false,
     [](const std::string&, const Fields&) -> Step {
         return [](CPicture& p) { return p.DoubleSize(); };
     }},
    {"fit", true, Fit},
    {"fitsquare", true,
     [](const std::string& op, const Fields& f) -> Step {
         const int side = IntFields(op, f, 1)[0];
         return [=](CPicture& p) { return p.FitSquare(side); };
     }},
    {"rotate", true,
     [](const std::string& op, const Fields& f) -> Step {
         const int degrees = IntFields(op, f, 1)[0];
         return [=](CPicture& p) { return p.RotateDegrees(degrees); };
     }},
    {"correct", true,
     [](const std::string& op, const Fields& f) -> Step {
         const auto v = IntFields(op, f, 10);
         const bool automatic = Flag(op, v[6]);
         return OnLoadedPicture([=](CPicture& p) {
             p.Correct(v[0], v[1], v[2], v[3], v[4], v[5], automatic, v[7], v[8], v[9]);
         });
     }},
    {"tone", true,
     [](const std::string& op, const Fields& f) -> Step {
         const auto v = IntFields(op, f, 8);
         return OnLoadedPicture(
             [=](CPicture& p) { p.CorrectTone(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]); });
     }},
    {"autosharpen", true,
     [](const std::string& op, const Fields& f) -> Step {
         const auto v = IntFields(op, f, 2);
         const bool automatic = Flag(op, v[1]);
         return OnLoadedPicture([=](CPicture& p) { p.CorrectAutoSharpen(v[0], automatic); });
     }},
    {"crop", true, Crop},
    {"paste", true, Paste},
    {"replace", true, Replace},
    {"display", true,
     [](const std::string& op, const Fields& f) -> Step {
         const auto v = IntFields(op, f, 2);
         return [=](CPicture& p) { return DisplayCopyAsPicture(p, v[0], v[1]); };
     }},
    {"oval", false, [](const std::string&, const Fields&) -> Step { return OvalOnWhite; }},
};

// The step of one operation written as NAME or NAME=V1,V2,...; UsageError when it is malformed.
Step Prepare(const std::string& op)
{
    const std::size_t equals = op.find('=');
    const std::string name = op.substr(0, equals);
    const bool hasValues = equals != std::string::npos;
    const Fields fields = hasValues ? SplitFields(op.substr(equals + 1)) : Fields{};
    for (const Operation& operation : kOperations) {
        if (operation.name == name && (operation.takesValues || !hasValues))
            return operation.prepare(op, fields);
    }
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
    if (parsed.turns < 0 || parsed.turns > 3)
        throw UsageError{"--turns takes 0 to 3 quarter turns"};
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
        std::vector<Step> steps;
        for (const auto& op : arguments.operations)
            steps.push_back(Prepare(op));
        CPicture picture;
        const int loaded = arguments.scaled > 0
                               ? picture.LoadScaled(arguments.in, arguments.scaled, arguments.turns,
                                                    arguments.exif)
                               : picture.Load(arguments.in, arguments.turns, arguments.exif);
        if (loaded != 0) {
            std::cerr << "kivrano-tool image: cannot load '" << arguments.in << "'\n";
            return 1;
        }
        for (std::size_t i = 0; i < steps.size(); ++i) {
            if (steps[i](picture) != 0) {
                std::cerr << "kivrano-tool image: '" << arguments.operations[i] << "' failed\n";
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

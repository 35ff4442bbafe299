// kivrano-tool svg: reads an SVG drawing, optionally trims it, writes it back and renders it.
#include "cli/command.h"
#include "image/svg/svg.h"
#include "system/text.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QString>

#include <cstdio>
#include <iostream>
#include <memory>

namespace kivrano::cli {
namespace {

constexpr const char* kUsage =
    "svg IN.svg [--write OUT.svg] [--render OUT.png [--size W,H]] [--trim]\n"
    "  Reads the drawing IN.svg and prints its size, view box and element count.\n"
    "  --trim trims it to its drawn content, --write writes it as OUT.svg, --render draws it\n"
    "  fitted into a white W x H image (default: the view-box size) saved as OUT.png.";

struct Options {
    std::string input, write, render;
    int width = 0, height = 0;
    bool trim = false;
};

int Usage(const std::string& problem)
{
    std::cerr << "kivrano-tool svg: " << problem << "\nusage: " << kUsage << "\n";
    return 2;
}

bool ParseOptions(const std::vector<std::string>& args, Options& options, std::string& problem)
{
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        const bool hasValue = i + 1 < args.size();
        if (arg == "--trim") {
            options.trim = true;
        } else if ((arg == "--write" || arg == "--render" || arg == "--size") && !hasValue) {
            problem = arg + " needs a value";
            return false;
        } else if (arg == "--write") {
            options.write = args[++i];
        } else if (arg == "--render") {
            options.render = args[++i];
        } else if (arg == "--size") {
            char extra = 0;
            if (std::sscanf(args[++i].c_str(), "%d,%d%c", &options.width, &options.height,
                            &extra) != 2 ||
                options.width <= 0 || options.height <= 0 || options.width > 20000 ||
                options.height > 20000) {
                problem = "--size needs W,H between 1 and 20000";
                return false;
            }
        } else if (arg.starts_with("--") || !options.input.empty()) {
            problem = "unexpected argument " + arg;
            return false;
        } else {
            options.input = arg;
        }
    }
    if (options.input.empty())
        problem = "no input drawing";
    return !options.input.empty();
}

// Text needs fonts, and fonts need the GUI application; the tool draws off screen.
std::unique_ptr<QGuiApplication> StartGui()
{
    static int argc = 1;
    static char name[] = "kivrano-tool";
    static char* argv[] = {name, nullptr};
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    return std::make_unique<QGuiApplication>(argc, argv);
}

bool Render(SvgDrawing& drawing, const Options& options)
{
    const int width = options.width ? options.width : drawing.viewX1 - drawing.viewX0;
    const int height = options.height ? options.height : drawing.viewY1 - drawing.viewY0;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > 400'000'000LL)
        return false;
    QImage image(width, height, QImage::Format_RGB32);
    if (image.isNull())
        return false;
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        drawing.DrawSvg(painter, SvgRect{0, 0, width, height});
    }
    return image.save(QString::fromStdString(options.render));
}

int RunSvg(const std::vector<std::string>& args)
{
    Options options;
    std::string problem;
    if (!ParseOptions(args, options, problem))
        return Usage(problem);
    std::unique_ptr<QGuiApplication> gui;
    if (options.trim || !options.render.empty())
        gui = StartGui();
    SvgDrawing drawing;
    if (!drawing.ReadSvg(options.input)) {
        std::cerr << "kivrano-tool svg: cannot read a drawing from " << options.input << "\n";
        return 1;
    }
    if (options.trim)
        drawing.RenderSvgIntoPicture();
    std::cout << "size " << FormatDecimal(drawing.width) << drawing.unit << " x "
              << FormatDecimal(drawing.height) << drawing.unit << ", view box "
              << drawing.viewX1 - drawing.viewX0 << " x " << drawing.viewY1 - drawing.viewY0
              << ", elements " << drawing.elements.size() << ", style classes "
              << drawing.styleClasses.size() << "\n";
    if (!options.write.empty() && !drawing.WriteSvg(options.write)) {
        std::cerr << "kivrano-tool svg: cannot write " << options.write << "\n";
        return 1;
    }
    if (!options.render.empty() && !Render(drawing, options)) {
        std::cerr << "kivrano-tool svg: cannot render into " << options.render << "\n";
        return 1;
    }
    return 0;
}

const CommandRegistration registration("svg", kUsage, RunSvg);

}  // namespace
}  // namespace kivrano::cli

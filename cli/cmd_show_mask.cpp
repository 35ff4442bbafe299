// kivrano-tool show-mask: opens masks from the string table or .msk files in a main window, as
// the program would show them, and prints the events their elements send. With --screenshot it
// renders offscreen, writes the window as a PNG and exits.
#include "cli/command.h"
#include "cli/demo_table.h"

#include <QApplication>
#include <QMdiArea>
#include <QTimer>
#include <charconv>
#include <cstdlib>
#include <iostream>

#include "mask/lang/load_mask.h"
#include "mask/table/table_windows.h"
#include "mask/ui/main_window.h"
#include "mask/ui/mask_manager.h"

namespace kivrano::cli {

namespace {

constexpr const char* kUsage =
    "show-mask ID|FILE.msk [ID|FILE.msk ...] [--screenshot FILE.png] [--size WxH]\n"
    "    Opens each mask (first string id ID, or the .msk file) in the main window, one over the\n"
    "    other, and prints every event as 'event SLOT ELEMENT CODE'. Closing the top frame\n"
    "    (Escape on it) closes it; the window ends with the last mask. With --screenshot the\n"
    "    window is rendered offscreen (default size 1280x800), written as PNG, and the tool\n"
    "    exits: 0 when every mask was read and built, 1 otherwise.\n"
    "show-mask --demo-table [--screenshot FILE.png]\n"
    "    Shows a table bound to sample special-format records and prints its events.";

bool ParseSize(const std::string& text, int& width, int& height)
{
    const size_t x = text.find('x');
    if (x == std::string::npos)
        return false;
    auto w = std::from_chars(text.data(), text.data() + x, width);
    auto h = std::from_chars(text.data() + x + 1, text.data() + text.size(), height);
    return w.ec == std::errc() && h.ec == std::errc() && w.ptr == text.data() + x &&
           h.ptr == text.data() + text.size() && width >= 200 && height >= 150 &&
           width <= 8192 && height <= 8192;
}

int LoadSource(CMask& mask, const std::string& source)
{
    const bool isFile = source.find('/') != std::string::npos ||
                        (source.size() > 4 && source.substr(source.size() - 4) == ".msk");
    if (isFile)
        return LoadMaskFile(mask, source);
    int id = 0;
    auto result = std::from_chars(source.data(), source.data() + source.size(), id);
    if (result.ec != std::errc() || result.ptr != source.data() + source.size() || id <= 0)
        return kLoadMaskNoText;
    return LoadMask(mask, id, "", 0, 0);
}

const char* LoadFailure(int code)
{
    switch (code) {
    case kLoadMaskNoText:
        return "no mask text";
    case kLoadMaskNotAMask:
        return "the first line is not MASK";
    case kLoadMaskUnknownKind:
        return "unknown element or column kind";
    default:
        return "cannot be read";
    }
}

void PrintEvent(int slot, int element, int code)
{
    std::cout << "event " << slot << " " << element << " " << code << std::endl;
    // Escape on the frame closes the top mask; the window ends with the last one.
    if (element == -1 && code == 27) {
        MaskManager& manager = MaskManager::Instance();
        if (slot == manager.TopSlot())
            manager.CloseTopMask();
        if (manager.TopSlot() < 0)
            QCoreApplication::exit(0);
    }
}

int ShowMasks(const std::vector<std::string>& args)
{
    std::vector<std::string> sources;
    std::string screenshot;
    bool demoTable = false;
    int width = 1280, height = 800;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--demo-table") {
            demoTable = true;
        } else if (args[i] == "--screenshot" && i + 1 < args.size()) {
            screenshot = args[++i];
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            if (!ParseSize(args[++i], width, height)) {
                std::cerr << "show-mask: --size wants WxH between 200x150 and 8192x8192\n";
                return 2;
            }
        } else if (args[i].rfind("--", 0) == 0) {
            std::cerr << "show-mask: unknown option " << args[i] << "\n" << kUsage << "\n";
            return 2;
        } else {
            sources.push_back(args[i]);
        }
    }
    if (sources.empty() && !demoTable) {
        std::cerr << "usage: kivrano-tool " << kUsage << "\n";
        return 2;
    }
    if (!screenshot.empty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    int argc = 1;
    char name[] = "kivrano-tool";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    if (demoTable)
        return ShowDemoTable(screenshot);
    MaskManager& manager = MaskManager::Instance();
    manager.InitMaskFramework(128, {});
    RegisterTableWindows();
    manager.SetHelpOpener([](int context) {
        std::cout << "help " << context << std::endl;
    });

    CMainFrame window;
    window.resize(width, height);
    if (screenshot.empty())
        window.showMaximized();
    else
        window.show();
    QCoreApplication::processEvents();

    int status = 0;
    for (const std::string& source : sources) {
        CMask* mask = manager.OpenMask(PrintEvent, false);
        if (!mask) {
            std::cerr << "show-mask: " << source << ": 100 masks are open already\n";
            status = 1;
            break;
        }
        const int loaded = LoadSource(*mask, source);
        if (loaded != kLoadMaskRead) {
            std::cerr << "show-mask: " << source << ": " << LoadFailure(loaded) << "\n";
            manager.CloseTopMask();
            status = 1;
            continue;
        }
        if (BuildMask(mask) != 0) {
            // The empty frame stays open, as the program leaves it, and can be closed.
            std::cerr << "show-mask: " << source << ": grid check failed: " << manager.LastError()
                      << "\n";
            status = 1;
        }
        ShowMask(mask);
    }
    if (manager.TopSlot() < 0 && screenshot.empty())
        return status;

    if (!screenshot.empty()) {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        const QImage image = window.grab().toImage();
        if (!image.save(QString::fromStdString(screenshot), "PNG")) {
            std::cerr << "show-mask: cannot write " << screenshot << "\n";
            return 1;
        }
        std::cout << "screenshot " << screenshot << " " << image.width() << "x"
                  << image.height() << std::endl;
        manager.CloseAllMasks();
        return status;
    }
    const int result = app.exec();
    manager.CloseAllMasks();
    return status != 0 ? status : result;
}

const CommandRegistration registration("show-mask", kUsage, ShowMasks);

}  // namespace

}  // namespace kivrano::cli

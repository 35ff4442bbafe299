// kivrano-tool show-mask: opens masks from the string table or .msk files in a main window, as
// the program would show them, and prints the events their elements send. With --screenshot it
// renders offscreen, writes the window as a PNG and exits.
#include "app/composition/start_up.h"
#include "app/start/qt_translations.h"
#include "cli/arguments.h"
#include "cli/command.h"
#include "cli/demo_table.h"
#include "mask/lang/load_mask.h"
#include "mask/table/table_windows.h"
#include "mask/ui/main_window.h"
#include "mask/ui/mask_manager.h"

#include <QApplication>
#include <QMdiArea>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <optional>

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

// WxH of the window, between 200x150 and 8192x8192.
bool ParseSize(const std::string& text, int& width, int& height)
{
    const auto size = ParseNumberList(text, 'x', 2, 150, 8192);
    if (!size || (*size)[0] < 200)
        return false;
    width = (*size)[0];
    height = (*size)[1];
    return true;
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

struct Options {
    std::vector<std::string> sources;
    std::string screenshot;
    bool demoTable = false;
    int width = 1280, height = 800;
};

// The options of the command; nothing (after the message) for a usage error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args)
{
    Options options;
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--demo-table") {
            options.demoTable = true;
        } else if (args[i] == "--screenshot" && i + 1 < args.size()) {
            options.screenshot = args[++i];
        } else if (args[i] == "--size" && i + 1 < args.size()) {
            if (!ParseSize(args[++i], options.width, options.height)) {
                std::cerr << "show-mask: --size wants WxH between 200x150 and 8192x8192\n";
                return std::nullopt;
            }
        } else if (args[i].rfind("--", 0) == 0) {
            std::cerr << "show-mask: unknown option " << args[i] << "\n" << kUsage << "\n";
            return std::nullopt;
        } else {
            options.sources.push_back(args[i]);
        }
    }
    if (options.sources.empty() && !options.demoTable) {
        std::cerr << "usage: kivrano-tool " << kUsage << "\n";
        return std::nullopt;
    }
    return options;
}

// Opens, loads, builds and shows each mask over the one before; 0 when every mask was read and
// built, 1 otherwise.
int OpenMasks(const std::vector<std::string>& sources)
{
    MaskManager& manager = MaskManager::Instance();
    int status = 0;
    for (const std::string& source : sources) {
        CMask* mask = manager.OpenMask(PrintEvent, false);
        if (!mask) {
            std::cerr << "show-mask: " << source << ": 100 masks are open already\n";
            return 1;
        }
        const int loaded = LoadMaskSource(*mask, source);
        if (loaded != kLoadMaskRead) {
            std::cerr << "show-mask: " << source << ": " << MaskLoadFailure(loaded) << "\n";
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
    return status;
}

// Renders the window, writes it as PNG and closes the masks; 1 when the file cannot be written.
int WriteScreenshot(CMainFrame& window, const std::string& screenshot)
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QImage image = window.grab().toImage();
    MaskManager::Instance().CloseAllMasks();
    if (!image.save(QString::fromStdString(screenshot), "PNG")) {
        std::cerr << "show-mask: cannot write " << screenshot << "\n";
        return 1;
    }
    std::cout << "screenshot " << screenshot << " " << image.width() << "x" << image.height()
              << std::endl;
    return 0;
}

int ShowMasks(const std::vector<std::string>& args)
{
    const std::optional<Options> options = ParseOptions(args);
    if (!options)
        return 2;
    if (!options->screenshot.empty() && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");

    int argc = 1;
    char name[] = "kivrano-tool";
    char* argv[] = {name, nullptr};
    QApplication app(argc, argv);
    InstallQtTranslations(app);
    if (options->demoTable)
        return ShowDemoTable(options->screenshot);
    MaskManager& manager = MaskManager::Instance();
    manager.InitMaskFramework(128, {});
    RegisterTableWindows();
    manager.SetHelpOpener([](int context) { std::cout << "help " << context << std::endl; });

    CMainFrame window;
    window.resize(options->width, options->height);
    if (options->screenshot.empty())
        ShowStationWindow(window);  // fills the screen also without a window manager
    else
        window.show();
    QCoreApplication::processEvents();

    const int status = OpenMasks(options->sources);
    if (!options->screenshot.empty()) {
        const int written = WriteScreenshot(window, options->screenshot);
        return written != 0 ? written : status;
    }
    if (manager.TopSlot() < 0)
        return status;
    const int result = app.exec();
    manager.CloseAllMasks();
    return status != 0 ? status : result;
}

const CommandRegistration registration("show-mask", kUsage, ShowMasks);

}  // namespace

}  // namespace kivrano::cli

// The operator-script runner: parses each line and carries it out on the running station as an
// operator would (mouse clicks on the element's centre, typed keys), then lets the station settle.
#include "cli/operate_script.h"

#include "app/station/station.h"
#include "mask/dialogs/message_type.h"
#include "mask/elements/combo_text.h"
#include "mask/elements/element.h"
#include "mask/table/tabelle.h"
#include "mask/ui/main_window.h"
#include "mask/ui/mask_manager.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QWidget>

#include <charconv>
#include <map>

namespace kivrano::cli {

namespace {

// The topmost open mask with that first string id.
CMask* FindMask(int mask_id)
{
    MaskManager& manager = MaskManager::Instance();
    for (int slot = manager.TopSlot(); slot >= 0; --slot) {
        CMask* mask = manager.MaskAt(slot);
        if (mask && mask->firstStringId == mask_id)
            return mask;
    }
    return nullptr;
}

void ClickCentre(QWidget* widget)
{
    const QPointF centre(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(centre);
    QMouseEvent press(QEvent::MouseButtonPress, centre, global, Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(widget, &press);
    QMouseEvent release(QEvent::MouseButtonRelease, centre, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(widget, &release);
}

void SendKey(QWidget* target, int key, const QString& text = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

int KeyCode(const std::string& name)
{
    static const std::map<std::string, int> keys = {
        {"Escape", Qt::Key_Escape},     {"Enter", Qt::Key_Return}, {"Tab", Qt::Key_Tab},
        {"Backtab", Qt::Key_Backtab},   {"Up", Qt::Key_Up},        {"Down", Qt::Key_Down},
        {"Left", Qt::Key_Left},         {"Right", Qt::Key_Right},  {"PageUp", Qt::Key_PageUp},
        {"PageDown", Qt::Key_PageDown}, {"Space", Qt::Key_Space}};
    if (const auto found = keys.find(name); found != keys.end())
        return found->second;
    int number = 0;
    if (name.size() >= 2 && name[0] == 'F' && ParseScriptNumber(name.substr(1), number) &&
        number >= 1 && number <= 12)
        return Qt::Key_F1 + number - 1;
    return 0;
}

std::string CropText(const CropRect& crop)
{
    return std::to_string(crop.left) + "," + std::to_string(crop.top) + "," +
           std::to_string(crop.right) + "," + std::to_string(crop.bottom);
}

std::string CorrectionText(const CorrectionValues& v)
{
    const int values[] = {v.brightness,
                          v.red,
                          v.green,
                          v.blue,
                          v.contrast,
                          v.sharpness,
                          v.highlights,
                          v.shadows,
                          v.fine_rotation,
                          v.colour_dominance,
                          v.tone_correction ? 1 : 0};
    std::string text;
    for (int value : values)
        text += (text.empty() ? "" : ",") + std::to_string(value);
    return text;
}

}  // namespace

OperatorSession::OperatorSession(std::ostream& out) : out_(out)
{
    SetDialogService(&dialogs_);
    MaskManager::Instance().SetRangeMessageHandler(
        [this](QWidget*, const std::string& text) { dialogs_.Message(text, 0); });
    MaskManager::Instance().SetHelpOpener([](int) {});
}

OperatorSession::~OperatorSession()
{
    SetDialogService(nullptr);
}

bool OperatorSession::WaitForStart()
{
    QElapsedTimer timer;
    timer.start();
    while (Station::Instance().StartResult() == 0 && timer.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Settle();
    return Station::Instance().StartResult() == 1;
}

void OperatorSession::Settle()
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

int OperatorSession::Run(std::istream& script)
{
    int status = 0;
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        const ScriptLine action = ParseScriptLine(line);
        if (action.verb == ScriptVerb::kSkip)
            continue;
        error_.clear();
        if (!RunLine(action)) {
            out_ << "error: line " << number << ": " << line << ": "
                 << (error_.empty() ? "cannot be carried out" : error_) << std::endl;
            status = 1;
        }
        Settle();
    }
    return status;
}

bool OperatorSession::RunLine(const ScriptLine& action)
{
    const auto& [a, b, c, d] = action.numbers;
    switch (action.verb) {
        case ScriptVerb::kPress: return Press(a, b);
        case ScriptVerb::kKey: return Key(action.text);
        case ScriptVerb::kSelect: return Select(a, b, c);
        case ScriptVerb::kType: return Type(a, b, action.text);
        case ScriptVerb::kCell: return Cell(a, b, c, d, action.text);
        case ScriptVerb::kChoose: dialogs_.AnswerFiles(action.files); return true;
        case ScriptVerb::kChooseNone: dialogs_.CancelFiles(); return true;
        case ScriptVerb::kFolder: dialogs_.AnswerFolder(action.text); return true;
        case ScriptVerb::kAnswer: return Answer(action.text);
        case ScriptVerb::kWait: Station::Instance().WaitForThumbnailWorker(); return true;
        case ScriptVerb::kState: PrintState(); return true;
        case ScriptVerb::kMessages: PrintMessages(); return true;
        case ScriptVerb::kScreenshot: return Screenshot(action.text);
        case ScriptVerb::kMenu: return Menu(action.text);
        case ScriptVerb::kSkip:
        case ScriptVerb::kInvalid: break;
    }
    error_ = "unknown action or wrong arguments";
    return false;
}

// The element window of an open mask that the operator can reach now.
static CElement* ReachableElement(int mask_id, int element, std::string& error)
{
    CMask* mask = FindMask(mask_id);
    if (!mask) {
        error = "mask " + std::to_string(mask_id) + " is not open";
        return nullptr;
    }
    CElement* window = ElementWindow(mask, element);
    if (!window) {
        error = "mask " + std::to_string(mask_id) + " has no element " + std::to_string(element);
        return nullptr;
    }
    if (!window->Style().visible || window->Widget()->isHidden()) {
        error = "element " + std::to_string(element) + " is hidden";
        return nullptr;
    }
    if (!window->ElementEnabled() || !window->Widget()->isEnabled()) {
        error = "element " + std::to_string(element) + " is disabled";
        return nullptr;
    }
    return window;
}

bool OperatorSession::Press(int mask_id, int element)
{
    CElement* window = ReachableElement(mask_id, element, error_);
    if (!window)
        return false;
    ClickCentre(window->Widget());
    return true;
}

bool OperatorSession::Key(const std::string& name)
{
    const int key = KeyCode(name);
    if (key == 0) {
        error_ = "unknown key " + name;
        return false;
    }
    QWidget* target = QApplication::focusWidget();
    MaskManager& manager = MaskManager::Instance();
    if (!target && manager.TopSlot() >= 0) {
        // Without a focused window the key goes to the top mask's focus element, as it would
        // right after the mask opened.
        CMask* mask = manager.MaskAt(manager.TopSlot());
        CElement* element = mask ? ElementWindow(mask, mask->focusElement) : nullptr;
        target = element ? element->Widget() : MaskFrameWindow(mask);
    }
    if (!target) {
        error_ = "no window takes keys";
        return false;
    }
    SendKey(target, key);
    return true;
}

bool OperatorSession::Select(int mask_id, int element, int index)
{
    CElement* window = ReachableElement(mask_id, element, error_);
    auto* combo = window ? dynamic_cast<CComboText*>(window) : nullptr;
    if (!combo) {
        if (window)
            error_ = "element " + std::to_string(element) + " is no list";
        return false;
    }
    if (index < 0 || index >= combo->count()) {
        error_ = "the list has no entry " + std::to_string(index);
        return false;
    }
    combo->showPopup();
    combo->SetSelection(index);
    combo->hidePopup();
    return true;
}

bool OperatorSession::Type(int mask_id, int element, const std::string& text)
{
    CElement* window = ReachableElement(mask_id, element, error_);
    if (!window)
        return false;
    QWidget* widget = window->Widget();
    widget->setFocus(Qt::MouseFocusReason);
    Settle();
    if (auto* line = dynamic_cast<QLineEdit*>(widget)) {
        line->selectAll();
        if (text.empty())
            SendKey(widget, Qt::Key_Delete);
        for (const QChar character : QString::fromStdString(text))
            SendKey(widget, 0, QString(character));
    } else {
        window->SetText(text);
    }
    SendKey(widget, Qt::Key_Tab);
    return true;
}

bool OperatorSession::Cell(int mask_id, int element, int row, int column, const std::string& text)
{
    CElement* window = ReachableElement(mask_id, element, error_);
    auto* table = window ? dynamic_cast<CTabelle*>(window) : nullptr;
    if (!table) {
        if (window)
            error_ = "element " + std::to_string(element) + " is no table";
        return false;
    }
    if (row < 0 || row >= table->RowCount() || column < 0 || column >= table->ColumnCount()) {
        error_ = "the table has no cell " + std::to_string(row) + "," + std::to_string(column);
        return false;
    }
    table->SetCurrentCell(row, column);
    Settle();
    QWidget* editor = table->Editor(column);
    if (CElement* cell = editor ? ElementOf(editor) : nullptr) {
        cell->SetText(text);
        table->WriteBack();
        return true;
    }
    error_ = "the cell has no editor";
    return false;
}

bool OperatorSession::Answer(const std::string& word)
{
    static const std::map<std::string, int> answers = {
        {"yes", kIdYes}, {"no", kIdNo}, {"ok", kIdOk}, {"cancel", kIdCancel}};
    const auto found = answers.find(word);
    if (found == answers.end()) {
        error_ = "answer yes, no, ok or cancel";
        return false;
    }
    dialogs_.AnswerMessage(found->second);
    return true;
}

bool OperatorSession::Screenshot(const std::string& file)
{
    CMainFrame* window = MaskManager::Instance().MainWindow();
    if (!window) {
        error_ = "no main window";
        return false;
    }
    Settle();
    if (!window->grab().toImage().save(QString::fromStdString(file), "PNG")) {
        error_ = "cannot write " + file;
        return false;
    }
    return true;
}

// Chooses the main window's menu entry of that text (without its '&' and shortcut), as the
// operator would from the menu bar; a checkable entry changes its check.
bool OperatorSession::Menu(const std::string& entry)
{
    CMainFrame* window = MaskManager::Instance().MainWindow();
    if (!window) {
        error_ = "no main window";
        return false;
    }
    const QString wanted = QString::fromStdString(entry);
    for (QAction* top : window->menuBar()->actions()) {
        if (!top->menu())
            continue;
        emit top->menu()->aboutToShow();  // the menu sets its entries' states as it opens
        for (QAction* action : top->menu()->actions()) {
            const QString text = action->text().section('\t', 0, 0).remove('&');
            if (action->isSeparator() || text != wanted)
                continue;
            if (!action->isEnabled()) {
                error_ = "menu entry " + entry + " is disabled";
                return false;
            }
            action->trigger();
            return true;
        }
    }
    error_ = "no menu entry " + entry;
    return false;
}

void OperatorSession::PrintState()
{
    Station& station = Station::Instance();
    station.WaitForThumbnailWorker();
    const AppState& state = station.State();
    const PhotoList& list = state.list;
    out_ << "count: " << list.count << "\n"
         << "page: " << list.current_page << " of " << list.page_count << "\n"
         << "mode: " << static_cast<int>(state.mode) << "\n"
         << "special: " << state.selected_special_format << "\n";
    if (CMainFrame* window = MaskManager::Instance().MainWindow()) {
        const QStringList checks = window->CheckPaneTexts();
        if (!checks.isEmpty())
            out_ << "checks: " << checks.join(" | ").toStdString() << "\n";
    }
    for (int i = 0; i < list.count; ++i) {
        const PhotoEntry& e = list.entries[static_cast<std::size_t>(i)];
        out_ << "entry " << i << ": count=" << e.print_count << " rotation=" << e.rotation
             << " photo=" << e.photo_width << "x" << e.photo_height << " thumb=" << e.thumb_width
             << "x" << e.thumb_height << " crop=" << CropText(e.full_crop)
             << " thumbcrop=" << CropText(e.thumb_crop)
             << " corrections=" << CorrectionText(e.corrections) << " set=" << e.corrections_set
             << " fit=" << e.fit << " landscape=" << e.landscape << " border=" << e.white_border
             << " background="
             << (!e.background_replaced                           ? "off"
                 : e.background_colour == BackgroundColour::kGrey ? "grey"
                                                                  : "white")
             << " file=" << e.file_path << "\n";
    }
    out_ << std::flush;
}

void OperatorSession::PrintMessages()
{
    for (const ScriptedDialogs::AskedMessage& message : dialogs_.Messages()) {
        std::string text = message.text;
        for (char& c : text)
            if (c == '\n')
                c = ' ';
        out_ << "message: " << text << "\n";
    }
    out_ << std::flush;
}

}  // namespace kivrano::cli

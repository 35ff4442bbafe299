// The recording printer layer.
#include "tests/support/recording_print_backend.h"

#include "image/picture.h"

#include <algorithm>

namespace kivrano {

namespace {

class RecordingDevice : public PrintDevice {
public:
    struct Setup {
        int resolution = 300;
        bool fixed_resolution = false;
        PrinterStatus status = PrinterStatus::kReady;
    };

    RecordingDevice(RecordingPrintBackend& backend, std::string name, Setup setup)
        : backend_(backend), name_(std::move(name)), setup_(setup)
    {
    }
    ~RecordingDevice() override { Note("close"); }

    std::string DeviceName() const override { return name_; }
    int ResolutionX() const override { return setup_.resolution; }
    void SetResolution(int dpi) override
    {
        if (!page_open_ && !setup_.fixed_resolution && dpi > 0)
            setup_.resolution = dpi;
    }
    void SetLandscape(bool landscape) override
    {
        if (!page_open_)
            landscape_ = landscape;
    }
    PrinterStatus Status() const override { return setup_.status; }
    void StartDoc(std::string_view title) override { Note("doc " + std::string(title)); }
    bool StartPage() override
    {
        RecordingPrintBackend::Event event = NewEvent("page");
        event.landscape = landscape_;
        event.resolution = setup_.resolution;
        backend_.Record(event);
        page_open_ = true;
        return true;
    }
    void EndPage() override { Note("endpage"); }
    bool EndDoc() override
    {
        Note("enddoc");
        const bool sent = !page_open_ || backend_.TakesDocument(name_);
        page_open_ = false;
        return sent;
    }

    void DrawPicture(const CPicture& picture, int x, int y, int width, int height) override
    {
        RecordingPrintBackend::Event event = NewEvent("draw");
        event.x = x;
        event.y = y;
        event.width = width;
        event.height = height;
        event.picture_width = picture.Width();
        event.picture_height = picture.Height();
        backend_.Record(event);
        backend_.RecordPicture(picture);
    }

private:
    RecordingPrintBackend::Event NewEvent(std::string what) const
    {
        RecordingPrintBackend::Event event;
        event.what = std::move(what);
        event.printer = name_;
        return event;
    }
    void Note(std::string what) { backend_.Record(NewEvent(std::move(what))); }

    RecordingPrintBackend& backend_;
    std::string name_;
    Setup setup_;
    bool landscape_ = false;
    bool page_open_ = false;  // a document has begun: resolution and paper are fixed
};

std::string_view KindOf(const std::string& what)
{
    return std::string_view(what).substr(0, what.find(' '));
}

}  // namespace

void RecordingPrintBackend::AddPrinter(std::string name, int resolution, bool fixed_resolution)
{
    printers_[name] = {resolution, fixed_resolution, PrinterStatus::kReady};
    names_.push_back(std::move(name));
}

void RecordingPrintBackend::SetPrinterStatus(const std::string& name, PrinterStatus status)
{
    auto found = printers_.find(name);
    if (found != printers_.end())
        found->second.status = status;
}

std::vector<std::string> RecordingPrintBackend::PrinterNames()
{
    return names_;
}

std::unique_ptr<PrintDevice> RecordingPrintBackend::Device(const std::string& name,
                                                           const PaperRequest& paper,
                                                           std::string how)
{
    auto found = printers_.find(name);
    if (name.empty() || found == printers_.end())
        return nullptr;
    Event event{"open " + name, name, paper, std::move(how)};
    events_.push_back(event);
    const Printer& printer = found->second;
    return std::make_unique<RecordingDevice>(
        *this, name,
        RecordingDevice::Setup{printer.resolution, printer.fixed_resolution, printer.status});
}

bool RecordingPrintBackend::TakesDocument(const std::string& name)
{
    const auto refusing = refusing_.find(name);
    if (refusing == refusing_.end())
        return true;
    if (refusing->second <= 0)
        return false;
    --refusing->second;
    return true;
}

std::unique_ptr<PrintDevice> RecordingPrintBackend::OpenPrinter(const std::string& name,
                                                                const PaperRequest& paper)
{
    return Device(name, paper, "name");
}

std::unique_ptr<PrintDevice> RecordingPrintBackend::OpenDefaultPrinter()
{
    return Device(default_, {}, "default");
}

std::unique_ptr<PrintDevice> RecordingPrintBackend::ChoosePrinter(const std::string& preset,
                                                                  const PaperRequest& paper)
{
    dialog_presets_.push_back(preset);
    if (answers_.empty() || !answers_.front()) {
        if (!answers_.empty())
            answers_.pop_front();
        return nullptr;
    }
    std::string chosen = *answers_.front();
    answers_.pop_front();
    // The paper was applied to the preset printer; another choice keeps its own paper.
    return Device(chosen, chosen == preset ? paper : PaperRequest{}, "dialog");
}

int RecordingPrintBackend::Count(std::string_view what) const
{
    return static_cast<int>(std::count_if(events_.begin(), events_.end(), [&](const Event& event) {
        return KindOf(event.what) == what;
    }));
}

std::vector<RecordingPrintBackend::Event> RecordingPrintBackend::Of(std::string_view what) const
{
    std::vector<Event> found;
    for (const Event& event : events_) {
        if (KindOf(event.what) == what)
            found.push_back(event);
    }
    return found;
}

void RecordingPrintBackend::RecordPicture(const CPicture& picture)
{
    if (!keep_pictures_)
        return;
    CPicture copy;
    copy.CopyFrom(picture);
    pictures_.push_back(std::move(copy));
}

}  // namespace kivrano

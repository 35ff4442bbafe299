// The recording printer layer.
#include "print/recording_print_backend.h"

#include "image/picture.h"

#include <algorithm>

namespace kivrano {

namespace {

class RecordingDevice : public PrintDevice {
public:
    RecordingDevice(RecordingPrintBackend& backend, std::string name, int resolution)
        : backend_(backend), name_(std::move(name)), resolution_(resolution)
    {
    }
    ~RecordingDevice() override { Note("close"); }

    std::string DeviceName() const override { return name_; }
    int ResolutionX() const override { return resolution_; }
    void StartDoc(std::string_view title) override { Note("doc " + std::string(title)); }
    void StartPage() override { Note("page"); }
    void EndPage() override { Note("endpage"); }
    void EndDoc() override { Note("enddoc"); }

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
    int resolution_;
};

std::string_view KindOf(const std::string& what)
{
    return std::string_view(what).substr(0, what.find(' '));
}

}  // namespace

void RecordingPrintBackend::AddPrinter(std::string name, int resolution)
{
    resolutions_[name] = resolution;
    names_.push_back(std::move(name));
}

std::vector<std::string> RecordingPrintBackend::PrinterNames()
{
    return names_;
}

std::unique_ptr<PrintDevice> RecordingPrintBackend::Device(const std::string& name,
                                                           const PaperRequest& paper,
                                                           std::string how)
{
    auto found = resolutions_.find(name);
    if (name.empty() || found == resolutions_.end())
        return nullptr;
    Event event{"open " + name, name, paper, std::move(how)};
    events_.push_back(event);
    return std::make_unique<RecordingDevice>(*this, name, found->second);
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

// The thumbnail page: ShowPage, the six slots with their buttons, paging, the buttons that act on
// all photos, and the thumbnail workers (the visible page under the progress dialog, the rest in
// the background).
#include "app/core/entry_thumbnail.h"
#include "app/core/photo_pipeline.h"
#include "app/station/features.h"
#include "app/station/main_masks.h"
#include "app/station/station.h"
#include "image/qt/picture_qimage.h"
#include "image/qt/wait_cursor.h"
#include "mask/dialogs/background_worker.h"
#include "mask/dialogs/message_type.h"
#include "mask/dialogs/progress_runner.h"
#include "mask/dialogs/show_message.h"
#include "mask/elements/combo_text.h"
#include "mask/elements/picture_box.h"
#include "mask/ui/mask_manager.h"
#include "system/files.h"
#include "system/program_folders.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QThread>

#include <cstdio>
#include <filesystem>
#include <vector>

namespace kivrano {

namespace {

constexpr const char* kLoadingTitle = "... Bilder werden geladen";
constexpr const char* kTmpNotWritable =
    "Im Ordner für temporäre Dateien können keine Vorschaubilder gespeichert werden:\n%s\n\n"
    "Bitte prüfen Sie die Schreibrechte dieses Ordners.";

void SetShown(CMask* mask, int element, bool shown)
{
    if (CElement* window = ElementWindow(mask, element)) {
        window->SetElementEnabled(shown);
        window->SetElementVisible(shown);
    }
}

// What a slot shows for a photo that cannot be decoded.
QImage UnreadablePlaceholder(const std::string& file_path)
{
    QImage image(180, 135, QImage::Format_RGB32);
    image.fill(QColor(235, 235, 235));
    QPainter painter(&image);
    painter.setPen(QPen(QColor(200, 0, 0), 2));
    painter.drawRect(1, 1, image.width() - 3, image.height() - 3);
    QFont font = painter.font();
    font.setPixelSize(14);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(QColor(160, 0, 0));
    painter.drawText(QRect(6, 10, 168, 60), Qt::AlignCenter | Qt::TextWordWrap,
                     QString::fromUtf8("Bild kann nicht\ngelesen werden"));
    font.setPixelSize(11);
    font.setBold(false);
    painter.setFont(font);
    painter.setPen(Qt::black);
    const QString name =
        QString::fromStdString(std::filesystem::path(file_path).filename().string());
    painter.drawText(QRect(6, 75, 168, 50), Qt::AlignCenter | Qt::TextWrapAnywhere,
                     painter.fontMetrics().elidedText(name, Qt::ElideMiddle, 160 * 2));
    return image;
}

// The thumbnail as a slot shows it: turned, padded for fit-in, corrected.
bool SlotPicture(const AppState& state, const PhotoEntry& entry, bool pad, CPicture& picture)
{
    if (picture.Load(entry.thumbnail_path, entry.rotation, true) != 0)
        return false;
    if (pad && state.mode == FormatMode::SpecialFormat && entry.fit &&
        state.selected_special_format >= 0) {
        const SpecialFormat& format =
            state.settings.special_formats[static_cast<std::size_t>(state.selected_special_format)];
        const bool exchanged = state.fixed_format_mode && entry.landscape;
        const int a = exchanged ? format.pixel_y : format.pixel_x;
        const int b = exchanged ? format.pixel_x : format.pixel_y;
        if (a > 0 && b > 0 && PadToAspect(picture, a, b) == 0)
            picture.FitSquare(kThumbnailLongSide);
    }
    ApplyToneAndRotation(picture, EffectiveCorrections(state, entry));
    return true;
}

void PageThumbnailJob(void* argument)
{
    auto* make = static_cast<std::function<void(int)>*>(argument);
    WaitUntilProgressShown();
    if (ProgressRunning()) {
        SetProgressStatus("", 0);
        (*make)(0);
    }
    SendProgressMessage(kProgressFinished);
}

}  // namespace

void Station::StopThumbnailWorker()
{
    StopBackgroundWorker();
}

void Station::WaitForThumbnailWorker()
{
    // Events are handled while waiting, with short sleeps between, so the wait does not take a
    // core from the worker.
    while (BackgroundWorkerActive()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(5);
    }
}

void Station::StartThumbnailWorker()
{
    StartBackgroundWorker([this] {
        ThumbnailPipeline thumbnails(state_);  // finishes its last entry before the worker ends
        for (int i = 0; i < state_.list.count; ++i) {
            if (!BackgroundWorkerShouldRun())
                return;
            if (NeedsThumbnail(state_.list.entries[static_cast<std::size_t>(i)]))
                thumbnails.Add(i);
        }
        thumbnails.Finish();
        EndBackgroundWorkerRun();
    });
}

// The missing thumbnails of the visible page, made together on every core under the progress
// dialog; the operator sees the page once they are there.
void Station::MakePageThumbnails()
{
    std::vector<int> missing;
    for (int slot = 0; slot < kThumbnailsPerPage; ++slot) {
        const int index = EntryOfSlot(state_, slot);
        if (index >= 0 && NeedsThumbnail(state_.list.entries[static_cast<std::size_t>(index)]))
            missing.push_back(index);
    }
    if (missing.empty())
        return;
    ThumbnailCounts counts;
    std::function<void(int)> make = [this, &missing, &counts](int) {
        counts = MakeEntryThumbnails(state_, missing.data(), static_cast<int>(missing.size()));
        SetProgressStatus("", 100);
    };
    RunWithProgress(PageThumbnailJob, kLoadingTitle, false, &make);
    JoinProgressWorkers();  // the job has ended before the list is read again
    // A thumbnail that was decoded but could not be written: the tmp folder is not writable.
    if (counts.unwritten > 0 && !tmp_warning_shown_) {
        tmp_warning_shown_ = true;
        char text[1024];
        std::snprintf(text, sizeof text, kTmpNotWritable, FolderPath("", kFolderTemporary).c_str());
        ShowMessage(text, kMessageOk | kMessageIconExclamation);
    }
}

void Station::ShowPage()
{
    WaitCursor wait;
    PhotoList& list = state_.list;
    if (list.count == 0) {
        list.free_width = 0;
        list.free_height = 0;
    }
    StopThumbnailWorker();
    for (int i = list.count; i < kMaxPhotos; ++i) {
        std::error_code error;
        std::filesystem::remove(ThumbnailPath(i), error);
    }
    if (state_.mode == FormatMode::SpecialFormat && state_.selected_special_format < 0) {
        state_.selected_special_format = 0;
        if (auto* list = Element<CComboText>(panel_, panel::kSpecialList))
            list->SetSelection(0);
    }
    list.page_count = PageCount(list.count);
    if (list.count == 0) {
        list.current_page = 0;
        for (int slot = 0; slot < kThumbnailsPerPage; ++slot)
            HideSlot(slot);
        for (int element = page::kBack; element <= page::kAllFitIn; ++element)
            SetShown(page_, element, false);
        return;
    }
    if (list.current_page >= list.page_count)
        list.current_page = list.page_count - 1;
    if (list.current_page < 0)
        list.current_page = 0;
    if (page_)
        MakePageThumbnails();
    for (int slot = 0; slot < kThumbnailsPerPage; ++slot) {
        if (EntryOfSlot(state_, slot) < 0)
            HideSlot(slot);
        else
            FillSlot(slot);
    }
    ShowPageControls();
    StartThumbnailWorker();
}

void Station::HideSlot(int slot)
{
    for (int element : {page::kPicture, page::kMinus, page::kTurnClockwise,
                        page::kTurnCounterClockwise, page::kCountText, page::kPlus})
        SetShown(page_, element + slot, false);
}

void Station::FillSlot(int slot)
{
    for (int element : {page::kPicture, page::kMinus, page::kTurnClockwise,
                        page::kTurnCounterClockwise, page::kCountText, page::kPlus})
        SetShown(page_, element + slot, true);
    const int index = EntryOfSlot(state_, slot);
    PhotoEntry& entry = state_.list.entries[static_cast<std::size_t>(index)];
    auto* box = Element<CPictureBox>(page_, page::kPicture + slot);
    if (box) {
        CPicture picture;
        if (SlotPicture(state_, entry, true, picture)) {
            box->SetPicture(WrapStore(picture.Store()).copy());
        } else {
            box->SetPicture(UnreadablePlaceholder(entry.file_path));
        }
    }
    if (entry.thumb_crop.IsEmpty() && entry.thumb_width > 0) {
        if (entry.full_crop.IsEmpty()) {
            FindEntryFace(state_, entry);
            ResetCrop(state_, entry);
        } else {
            DeriveThumbCrop(entry);  // a crop stored before the thumbnail was made
        }
    }
    // The frame is placed on the thumbnail when the box paints: after the editor the page is
    // filled before it is arranged, when the boxes have no size yet.
    if (box) {
        const CropRect& crop = entry.thumb_crop;
        const bool shown = !entry.unreadable && !crop.IsEmpty();
        box->SetPictureGuide(
            shown ? PixelRect{crop.left, crop.top, crop.right, crop.bottom} : PixelRect{},
            PenSolid1);
    }
    ShowCount(slot);
}

void Station::ShowCount(int slot)
{
    const int index = EntryOfSlot(state_, slot);
    CElement* text = ElementWindow(page_, page::kCountText + slot);
    if (index < 0 || !text)
        return;
    const int count = state_.list.entries[static_cast<std::size_t>(index)].print_count;
    text->SetText(count == 0 ? std::string() : std::to_string(count));
}

void Station::ShowPageControls()
{
    const PhotoList& list = state_.list;
    SetShown(page_, page::kBack, list.current_page >= 1);
    SetShown(page_, page::kForward, list.current_page < list.page_count - 1);
    for (int element : {page::kResetAll, page::kAllPlusOne, page::kPageText})
        SetShown(page_, element, true);
    if (CElement* text = ElementWindow(page_, page::kPageText))
        text->SetText("Seite " + std::to_string(list.current_page + 1) + "/" +
                      std::to_string(list.page_count));
    const bool special = state_.mode == FormatMode::SpecialFormat;
    SetShown(page_, page::kAllFillIn, special);
    SetShown(page_, page::kAllFitIn, special);
}

void Station::TurnSlot(int slot, int quarter_turns)
{
    const int index = EntryOfSlot(state_, slot);
    if (index < 0)
        return;
    StopThumbnailWorker();
    PhotoEntry& entry = state_.list.entries[static_cast<std::size_t>(index)];
    if (state_.fixed_format_mode)
        entry.landscape = !entry.landscape;
    entry.rotation = ((entry.rotation + quarter_turns) % 4 + 4) % 4;
    FindEntryFace(state_, entry);
    ResetCrop(state_, entry);
    FillSlot(slot);
    StartThumbnailWorker();
}

void Station::OnPagePressed(int element)
{
    PhotoList& list = state_.list;
    auto each_entry = [&list](auto change) {
        for (int i = 0; i < list.count; ++i)
            change(list.entries[static_cast<std::size_t>(i)]);
    };
    if (element >= page::kPicture && element < page::kPicture + kThumbnailsPerPage) {
        const int index = EntryOfSlot(state_, element - page::kPicture);
        if (index >= 0 && Features().open_editor) {
            StopThumbnailWorker();
            Features().open_editor(index);
            // The editor did not open (a photo that cannot be loaded): the page stays, and so
            // does the worker's work on it.
            if (page_)
                StartThumbnailWorker();
        }
    } else if (element >= page::kMinus && element < page::kMinus + kThumbnailsPerPage) {
        const int index = EntryOfSlot(state_, element - page::kMinus);
        if (index >= 0 && list.entries[static_cast<std::size_t>(index)].print_count >= 1)
            --list.entries[static_cast<std::size_t>(index)].print_count;
        ShowCount(element - page::kMinus);
    } else if (element >= page::kPlus && element < page::kPlus + kThumbnailsPerPage) {
        const int index = EntryOfSlot(state_, element - page::kPlus);
        if (index >= 0)
            ++list.entries[static_cast<std::size_t>(index)].print_count;
        ShowCount(element - page::kPlus);
    } else if (element >= page::kTurnClockwise &&
               element < page::kTurnClockwise + kThumbnailsPerPage) {
        TurnSlot(element - page::kTurnClockwise, 1);
    } else if (element >= page::kTurnCounterClockwise &&
               element < page::kTurnCounterClockwise + kThumbnailsPerPage) {
        TurnSlot(element - page::kTurnCounterClockwise, -1);
    } else if (element == page::kBack || element == page::kForward) {
        list.current_page += element == page::kBack ? -1 : 1;
        ShowPage();
    } else if (element == page::kResetAll || element == page::kAllPlusOne) {
        StopThumbnailWorker();
        each_entry([element](PhotoEntry& entry) {
            entry.print_count = element == page::kResetAll ? 0 : entry.print_count + 1;
        });
        ShowPage();
    } else if (element == page::kAllFillIn || element == page::kAllFitIn) {
        StopThumbnailWorker();
        each_entry([this, element](PhotoEntry& entry) {
            entry.fit = element == page::kAllFitIn;
            FitCrop(state_, entry);
        });
        ShowPage();
    }
}

}  // namespace kivrano

// The print job over the printer layer.
#include "print/print_job.h"

#include "image/picture.h"
#include "system/files.h"
#include "system/program_folders.h"

#include <charconv>

namespace kivrano {

std::string PageImageName(int page)
{
    char digits[16];
    const auto end = std::to_chars(digits, digits + sizeof digits, page).ptr;
    std::string number(digits, end);
    if (page >= 0 && number.size() < 3)
        number.insert(0, 3 - number.size(), '0');
    return "print" + number + ".jpg";
}

PictureBox FitPictureBox(int width, int height, int x, int y, int boxWidth, int boxHeight,
                         int align)
{
    if (width <= 0 || height <= 0 || boxWidth <= 0 || boxHeight <= 0)
        return {x, y, 0, 0};
    int drawn_width = boxWidth;
    int drawn_height = static_cast<int>(static_cast<double>(height) / width * boxWidth);
    if (drawn_height > boxHeight) {
        drawn_height = boxHeight;
        drawn_width = static_cast<int>(static_cast<double>(width) / height * boxHeight);
    }
    const int free_x = boxWidth - drawn_width;
    const int free_y = boxHeight - drawn_height;
    int offset_x = free_x / 2;
    int offset_y = free_y / 2;
    switch (align) {
        case kAlignLeft:
        case kAlignTopLeft:
        case kAlignBottomLeft: offset_x = 0; break;
        case kAlignRight:
        case kAlignTopRight:
        case kAlignBottomRight: offset_x = free_x; break;
        default: break;
    }
    switch (align) {
        case kAlignTop:
        case kAlignTopLeft:
        case kAlignTopRight: offset_y = 0; break;
        case kAlignBottom:
        case kAlignBottomLeft:
        case kAlignBottomRight: offset_y = free_y; break;
        default: break;
    }
    return {x + offset_x, y + offset_y, drawn_width, drawn_height};
}

CPrintJob::CPrintJob() = default;

CPrintJob::~CPrintJob()
{
    if (document_open_)
        EndDocument();
}

bool CPrintJob::Open(const std::string& name, bool showDialog, int channel, bool customPaper,
                     int paperWidth, int paperLength)
{
    (void)channel;  // printer channels are not part of this program
    if (document_open_)
        EndDocument();
    device_.reset();
    page_count_ = 0;
    failed_ = false;
    const PaperRequest paper{customPaper, paperWidth, paperLength};
    PrintBackend& backend = PrintBackendInUse();
    if (!showDialog)
        device_ = name.empty() ? backend.OpenDefaultPrinter() : backend.OpenPrinter(name, paper);
    if (!device_)
        device_ = backend.ChoosePrinter(name, paper);
    return device_ != nullptr;
}

std::string CPrintJob::GetDeviceName() const
{
    return device_ ? device_->DeviceName() : std::string();
}

int CPrintJob::GetDeviceCaps(int index) const
{
    if (!device_ || index != LOGPIXELSX)
        return 0;
    return device_->ResolutionX();
}

void CPrintJob::SetResolution(int dpi)
{
    if (device_ && dpi > 0)
        device_->SetResolution(dpi);
}

void CPrintJob::SetLandscape(bool landscape)
{
    if (device_)
        device_->SetLandscape(landscape);
}

PrinterStatus CPrintJob::GetPrinterStatus() const
{
    return device_ ? device_->Status() : PrinterStatus::kMissing;
}

bool CPrintJob::StartDocument()
{
    ResetTextFont();
    if (device_)
        device_->StartDoc(kPrintDocumentName);
    document_open_ = true;
    page_count_ = 0;
    return true;
}

void CPrintJob::StartPage()
{
    if (device_ && !device_->StartPage())
        failed_ = true;
    ++page_count_;
}

void CPrintJob::DrawPicture(const CPicture& picture, int x, int y, int cx, int cy, int align)
{
    if (!device_ || picture.IsEmpty())
        return;
    const PictureBox box = FitPictureBox(picture.Width(), picture.Height(), x, y, cx, cy, align);
    if (box.width > 0 && box.height > 0)
        device_->DrawPicture(picture, box.x, box.y, box.width, box.height);
}

void CPrintJob::EndPage()
{
    if (device_)
        device_->EndPage();
}

void CPrintJob::EndDocument()
{
    EndPage();
    if (device_ && !device_->EndDoc())
        failed_ = true;
    document_open_ = false;
}

void CPrintJob::Close()
{
    const int last = page_count_ < kMaxPageImageFiles ? page_count_ : kMaxPageImageFiles;
    for (int page = 1; page <= last; ++page) {
        const std::string path = FolderPath(PageImageName(page), kFolderTemporary);
        if (FileExists(path))
            RemoveFile(path);
    }
    device_.reset();
}

}  // namespace kivrano

// The photos a run left out and the sentences that name them; see left_out_photos.h.
#include "app/sheets/left_out_photos.h"

#include "app/sheets/sheet_layout.h"
#include "system/paths.h"

namespace kivrano {

namespace {

constexpr std::size_t kNamesShown = 10;

// "a.jpg", "a.jpg, b.jpg", ... and after ten names " und 5 weitere".
std::string NameList(const std::vector<std::string>& names)
{
    std::string list;
    for (std::size_t i = 0; i < names.size() && i < kNamesShown; ++i)
        list += (i == 0 ? "" : ", ") + names[i];
    if (names.size() > kNamesShown)
        list += " und " + std::to_string(names.size() - kNamesShown) + " weitere";
    return list;
}

// The sentence for one reason in the singular or the plural; "%s" stands for the names.
struct Sentence {
    const char* one_before;
    const char* many_before;
    const char* one_after;
    const char* many_after;
};

std::string Say(const Sentence& sentence, const std::vector<std::string>& names,
                const std::string& done)
{
    if (names.empty())
        return {};
    const bool one = names.size() == 1;
    return std::string(one ? sentence.one_before : sentence.many_before) + NameList(names) +
           (one ? sentence.one_after : sentence.many_after) + done + ".";
}

constexpr Sentence kUnreadable = {"Das Bild ", "Die Bilder ",
                                  " konnte nicht geladen werden und wurde nicht ",
                                  " konnten nicht geladen werden und wurden nicht "};
constexpr Sentence kBackgroundKept = {
    "Beim Bild ", "Bei den Bildern ",
    " konnte der Hintergrund nicht ersetzt werden; es wurde nicht ",
    " konnte der Hintergrund nicht ersetzt werden; sie wurden nicht "};

void AddLine(std::string& text, const std::string& line)
{
    if (line.empty())
        return;
    text += (text.empty() ? "" : "\n") + line;
}

}  // namespace

void LeftOutPhotos::Add(int result, const std::string& photo_path)
{
    if (result == kSheetPhotoUnreadable)
        unreadable_.push_back(FileNameOf(photo_path));
    else if (result == kSheetBackgroundKept)
        background_kept_.push_back(FileNameOf(photo_path));
}

void LeftOutPhotos::AddListPhoto(const std::string& photo_path)
{
    list_photos_.push_back(FileNameOf(photo_path));
}

std::string LeftOutPhotos::Message(SheetRun run) const
{
    const std::string done = run == SheetRun::kPrint ? "gedruckt" : "gespeichert";
    std::string text;
    AddLine(text, Say(kUnreadable, unreadable_, done));
    AddLine(text, Say(kBackgroundKept, background_kept_, done));
    if (!list_photos_.empty()) {
        const bool one = list_photos_.size() == 1;
        AddLine(text, std::string(one ? "Das Bild " : "Die Bilder ") + NameList(list_photos_) +
                          (one ? " wurde nicht gespeichert: die Datei im Zielordner ist ein Bild "
                                 "der Liste."
                               : " wurden nicht gespeichert: die Dateien im Zielordner sind "
                                 "Bilder der Liste."));
    }
    return text;
}

}  // namespace kivrano

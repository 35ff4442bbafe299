// The photos a print run or a save left out, by what kept each out, and the operator's text that
// names them. A photo that cannot be loaded, or whose background cannot be replaced as the
// operator asked, gets no sheet: nothing is printed or written for it, its count stays, and the
// run's closing message names it.
#pragma once

#include <string>
#include <vector>

namespace kivrano {

// What the run was doing: its texts speak of printing or of saving.
enum class SheetRun { kPrint, kSave };

class LeftOutPhotos {
public:
    // Notes the photo (by its file path) whose sheet ended with `result` (a SheetResult other
    // than kSheetComposed). Results the message does not tell of are not noted.
    void Add(int result, const std::string& photo_path);
    // Saving: the target file is a photo of the list itself, which saving never replaces.
    void AddListPhoto(const std::string& photo_path);

    bool Empty() const
    {
        return unreadable_.empty() && background_kept_.empty() && list_photos_.empty();
    }

    // One sentence a reason, each on a line of its own, naming the photos by their file names
    // (at most ten, then how many more): "Das Bild IMG_0001.JPG konnte nicht geladen werden und
    // wurde nicht gedruckt." Empty when nothing was left out.
    std::string Message(SheetRun run) const;

private:
    std::vector<std::string> unreadable_;
    std::vector<std::string> background_kept_;
    std::vector<std::string> list_photos_;
};

}  // namespace kivrano

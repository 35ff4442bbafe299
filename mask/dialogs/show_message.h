// ShowMessage and the file and folder choosers the program calls. They go through the dialog
// service (dialog_service.h), so tests can answer them.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace kivrano {

// Shows a message. A text without '<' goes to the platform's message box, a text with markup to
// CMyMessageBox. type: button set | icon | default-button bits (message_type.h). Returns the id
// of the pressed button: 1 OK, 2 Cancel (also Escape and the close box), 6 Yes, 7 No.
int ShowMessage(std::string_view text, unsigned type);

// Lets the operator choose files. The paths are copied into target, one every width bytes (each
// cut to width - 1 bytes and zero-filled), at most maxCount of them, sorted ignoring case when
// sort is set. filter: "description|patterns|...||". startFolder may be empty, a path, or a
// drive letter ("E", "E:", "E:\"). The current folder is the same afterwards. Returns the number
// of files copied, 0 when cancelled (target unchanged) or when target, maxCount or width is
// unusable.
int ChooseFiles(std::string_view filter, bool multiple, char* target, int maxCount, int width,
                bool sort, std::string_view startFolder);

// Lets the operator choose a folder below startFolder (empty: anywhere). On confirmation the
// path is copied into target (cut to targetSize - 1 bytes) and the result is true; otherwise
// target is unchanged. The current folder is the same afterwards. The dialog opens on
// `shownFirst` when it is given (a folder the operator may leave), else on its own choice.
bool ChooseFolder(char* target, std::size_t targetSize, std::string_view startFolder,
                  bool includeFiles, bool newFolderButton);
bool ChooseFolder(std::string& target, std::string_view startFolder, bool includeFiles,
                  bool newFolderButton, std::string_view shownFirst = {});

// The start-folder rule for drive letters: "E" becomes "E:\", "E:" becomes "E:\"; other texts
// stay as they are.
std::string DriveStartFolder(std::string_view startFolder);

// Turns a drive letter into the root of that drive (its mount folder); set by the drive lookup
// of the program. Without one, or when it returns an empty text, a drive letter start folder
// leaves the choice to the dialog.
using DriveRootResolver = std::string (*)(char letter);
void SetDriveRootResolver(DriveRootResolver resolver);

// The folder a start-folder text names: drive letters resolved, paths as they are.
std::string ResolveStartFolder(std::string_view startFolder);

}  // namespace kivrano

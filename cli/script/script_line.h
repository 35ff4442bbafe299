// One line of an operator script (`kivrano-tool operate`), taken apart without touching the
// station: the action, its numbers and its text. Plain C++, so the runner and the fuzz target
// share the same reading of a line.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace kivrano::cli {

enum class ScriptVerb {
    kSkip,     // blank line or comment
    kInvalid,  // unknown action or wrong arguments
    kPress,
    kKey,
    kSelect,
    kType,
    kCell,
    kChoose,
    kChooseNone,
    kFolder,
    kAnswer,
    kWait,
    kState,
    kMessages,
    kScreenshot,
    kMenu,
};

struct ScriptLine {
    ScriptVerb verb = ScriptVerb::kSkip;
    // press: mask, element; select: mask, element, index; type: mask, element;
    // cell: mask, element, row, column.
    std::array<int, 4> numbers{};
    // The typed text (type, cell), the key name, folder, answer word, screenshot file or menu
    // entry.
    std::string text;
    // The files a `choose` line answers the next file dialog with.
    std::vector<std::string> files;
};

// A whole decimal number (a leading '-' allowed), read without the locale.
bool ParseScriptNumber(std::string_view text, int& value);

// The words of a line; a word in double quotes may hold blanks.
std::vector<std::string> SplitScriptWords(std::string_view line);

// Reads one line (a CR at its end is ignored).
ScriptLine ParseScriptLine(std::string_view line);

// The word a line of that verb starts with ("" for kSkip and kInvalid).
std::string_view ScriptVerbWord(ScriptVerb verb);

}  // namespace kivrano::cli

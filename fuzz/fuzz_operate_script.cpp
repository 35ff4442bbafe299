// links: kivrano_cli_script
// Operator-script lines on arbitrary bytes: every line is read as skipped, refused or one action;
// an action starts with its own word, reads no numbers it does not take, and a `choose` line
// always has files.
#include "cli/script/script_line.h"

#include <cstdint>
#include <string_view>

namespace {

using namespace kivrano::cli;

void Expect(bool condition)
{
    if (!condition)
        __builtin_trap();
}

void CheckLine(const std::string_view text)
{
    const ScriptLine line = ParseScriptLine(text);
    if (line.verb == ScriptVerb::kSkip || line.verb == ScriptVerb::kInvalid) {
        Expect(line.text.empty() && line.files.empty());
        return;
    }
    std::string_view words_text = text;
    if (!words_text.empty() && words_text.back() == '\r')
        words_text.remove_suffix(1);  // as the reader drops the one of a CR LF line end
    const std::vector<std::string> words = SplitScriptWords(words_text);
    Expect(!words.empty() && words[0] == ScriptVerbWord(line.verb));
    Expect((line.verb == ScriptVerb::kChoose) == !line.files.empty());
    if (line.verb != ScriptVerb::kCell)
        Expect(line.numbers[3] == 0);
    // Reading the same line again gives the same action.
    const ScriptLine again = ParseScriptLine(text);
    Expect(again.verb == line.verb && again.numbers == line.numbers && again.text == line.text &&
           again.files == line.files);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::string_view script(reinterpret_cast<const char*>(data), size);
    while (!script.empty()) {
        const std::size_t end = script.find('\n');
        CheckLine(script.substr(0, end));
        script = end == std::string_view::npos ? std::string_view() : script.substr(end + 1);
    }
    return 0;
}

// Reading operator-script lines: words split at blanks (double quotes keep blanks), numbers
// read without the locale, and the typed text taken as it stands after its numbers.
#include "cli/script/script_line.h"

#include <charconv>

namespace kivrano::cli {

namespace {

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The text after the first `count` words of the line, blanks before it removed.
std::string RestAfterWords(std::string_view line, int count)
{
    std::size_t i = 0;
    for (int word = 0; word < count; ++word) {
        i = line.find_first_not_of(" \t", i);
        if (i == std::string_view::npos)
            return {};
        i = line.find_first_of(" \t", i);
        if (i == std::string_view::npos)
            return {};
    }
    i = line.find_first_not_of(" \t", i);
    return i == std::string_view::npos ? std::string() : std::string(line.substr(i));
}

// True when words[1..count] are all numbers; they go to line.numbers.
bool ReadNumbers(const std::vector<std::string>& words, std::size_t count, ScriptLine& line)
{
    for (std::size_t i = 0; i < count; ++i) {
        if (!ParseScriptNumber(words[i + 1], line.numbers[i]))
            return false;
    }
    return true;
}

// What follows a verb's numbers.
enum class Tail {
    kNothing,
    kOneWord,     // key name, folder, answer word, screenshot file
    kRestOfLine,  // typed text as it stands, maybe empty
    kWords,       // the rest of the line as it stands, not empty (a menu entry)
    kFiles,       // one or more files
};

struct VerbShape {
    ScriptVerb verb;
    std::string_view word;
    std::size_t numbers;
    Tail tail;
};

constexpr VerbShape kShapes[] = {
    {ScriptVerb::kPress, "press", 2, Tail::kNothing},
    {ScriptVerb::kKey, "key", 0, Tail::kOneWord},
    {ScriptVerb::kSelect, "select", 3, Tail::kNothing},
    {ScriptVerb::kType, "type", 2, Tail::kRestOfLine},
    {ScriptVerb::kCell, "cell", 4, Tail::kRestOfLine},
    {ScriptVerb::kChoose, "choose", 0, Tail::kFiles},
    {ScriptVerb::kChooseNone, "choose-none", 0, Tail::kNothing},
    {ScriptVerb::kFolder, "folder", 0, Tail::kOneWord},
    {ScriptVerb::kAnswer, "answer", 0, Tail::kOneWord},
    {ScriptVerb::kWait, "wait", 0, Tail::kNothing},
    {ScriptVerb::kState, "state", 0, Tail::kNothing},
    {ScriptVerb::kMessages, "messages", 0, Tail::kNothing},
    {ScriptVerb::kScreenshot, "screenshot", 0, Tail::kOneWord},
    {ScriptVerb::kMenu, "menu", 0, Tail::kWords},
};

// True when the number of words fits the shape.
bool WordCountFits(const VerbShape& shape, std::size_t words)
{
    const std::size_t fixed = 1 + shape.numbers;
    switch (shape.tail) {
    case Tail::kNothing:
        return words == fixed;
    case Tail::kOneWord:
        return words == fixed + 1;
    case Tail::kRestOfLine:
        return words >= fixed;
    case Tail::kWords:
    case Tail::kFiles:
        return words > fixed;
    }
    return false;
}

}  // namespace

bool ParseScriptNumber(std::string_view text, int& value)
{
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    return result.ec == std::errc() && result.ptr == text.data() + text.size();
}

std::vector<std::string> SplitScriptWords(std::string_view line)
{
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsBlank(line[i]))
            ++i;
        if (i >= line.size())
            break;
        std::size_t end;
        if (line[i] == '"') {
            end = line.find('"', i + 1);
            words.emplace_back(line.substr(i + 1, end == std::string_view::npos ? end : end - i - 1));
            i = end == std::string_view::npos ? line.size() : end + 1;
        } else {
            end = line.find_first_of(" \t", i);
            words.emplace_back(line.substr(i, end == std::string_view::npos ? end : end - i));
            i = end == std::string_view::npos ? line.size() : end;
        }
    }
    return words;
}

ScriptLine ParseScriptLine(std::string_view text)
{
    if (!text.empty() && text.back() == '\r')
        text.remove_suffix(1);
    ScriptLine line;
    const std::vector<std::string> words = SplitScriptWords(text);
    if (words.empty() || words[0].starts_with('#'))
        return line;
    line.verb = ScriptVerb::kInvalid;
    for (const VerbShape& shape : kShapes) {
        if (words[0] != shape.word)
            continue;
        if (!WordCountFits(shape, words.size()) || !ReadNumbers(words, shape.numbers, line))
            return line;
        line.verb = shape.verb;
        if (shape.tail == Tail::kOneWord)
            line.text = words.back();
        else if (shape.tail == Tail::kRestOfLine || shape.tail == Tail::kWords)
            line.text = RestAfterWords(text, int(shape.numbers) + 1);
        else if (shape.tail == Tail::kFiles)
            line.files.assign(words.begin() + 1, words.end());
        return line;
    }
    return line;
}

std::string_view ScriptVerbWord(ScriptVerb verb)
{
    for (const VerbShape& shape : kShapes) {
        if (shape.verb == verb)
            return shape.word;
    }
    return {};
}

}  // namespace kivrano::cli

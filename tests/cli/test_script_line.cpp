// Reading operator-script lines: each action with its numbers and text, quoted words, the typed
// text taken as it stands, and lines that must be refused rather than half carried out.
#include "cli/script/script_line.h"

#include <gtest/gtest.h>

namespace kivrano::cli {
namespace {

TEST(ScriptLine, ReadsEachActionWithItsArguments)
{
    struct Case {
        const char* line;
        ScriptVerb verb;
        std::array<int, 4> numbers;
        const char* text;
    };
    const Case cases[] = {
        {"press 30601 12", ScriptVerb::kPress, {30601, 12, 0, 0}, ""},
        {"  select\t31301 4 -2", ScriptVerb::kSelect, {31301, 4, -2, 0}, ""},
        // The typed text keeps its inner blanks and quotes; blanks before it go.
        {"type 31101 7   Foto \"eins\"  2", ScriptVerb::kType, {31101, 7, 0, 0}, "Foto \"eins\"  2"},
        {"type 31101 7", ScriptVerb::kType, {31101, 7, 0, 0}, ""},
        {"cell 31701 3 2 1 Canon, 300", ScriptVerb::kCell, {31701, 3, 2, 1}, "Canon, 300"},
        {"key F5\r", ScriptVerb::kKey, {}, "F5"},
        // Only the CR of a CR LF line end goes; one more belongs to the typed text.
        {"cell 31701 3 1 1 Canon, 30\r\r", ScriptVerb::kCell, {31701, 3, 1, 1}, "Canon, 30\r"},
        {"folder \"/media/USB Stick\"", ScriptVerb::kFolder, {}, "/media/USB Stick"},
        {"answer ja", ScriptVerb::kAnswer, {}, "ja"},
        {"screenshot page.png", ScriptVerb::kScreenshot, {}, "page.png"},
        {"wait", ScriptVerb::kWait, {}, ""},
        {"state", ScriptVerb::kState, {}, ""},
        {"messages", ScriptVerb::kMessages, {}, ""},
        {"choose-none", ScriptVerb::kChooseNone, {}, ""},
        {"menu Gesichtserkennung", ScriptVerb::kMenu, {}, "Gesichtserkennung"},
        {"menu  Ausschnitt automatisch", ScriptVerb::kMenu, {}, "Ausschnitt automatisch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const ScriptLine line = ParseScriptLine(c.line);
        EXPECT_EQ(line.verb, c.verb);
        EXPECT_EQ(line.numbers, c.numbers);
        EXPECT_EQ(line.text, c.text);
    }
}

TEST(ScriptLine, ChooseAnswersWithEveryFile)
{
    const ScriptLine line = ParseScriptLine("choose a.jpg \"mit Blank.jpg\" \"offen");
    EXPECT_EQ(line.verb, ScriptVerb::kChoose);
    EXPECT_EQ(line.files, (std::vector<std::string>{"a.jpg", "mit Blank.jpg", "offen"}));
}

TEST(ScriptLine, SkipsBlankLinesAndComments)
{
    for (const char* text : {"", "   \t", "# press 30601 12", "#", "\r"})
        EXPECT_EQ(ParseScriptLine(text).verb, ScriptVerb::kSkip) << text;
}

TEST(ScriptLine, RefusesUnknownActionsAndWrongArguments)
{
    for (const char* text : {"pres 30601 12", "press 30601", "press 30601 12 1", "press 30601 1,5",
                             "press 30601 99999999999", "press 0x10 1", "select 1 2", "key",
                             "key F 5", "cell 1 2 3", "choose", "wait now", "menu", "Press 30601 12",
                             "\"\" 1"})
        EXPECT_EQ(ParseScriptLine(text).verb, ScriptVerb::kInvalid) << text;
}

}  // namespace
}  // namespace kivrano::cli

// The markup of message texts: tags in angle brackets switch bold, italic, underline, font
// height, alignment and colour; line feeds start new lines. ParseMarkup cuts a text into runs of
// equal attributes, each knowing its line and whether it continues the line of the run before.
//
// Limits: the text is cut to 999 bytes, a run to 199 bytes, and at most 50 runs on at most 50
// lines are kept; whatever lies beyond a limit is dropped. A UTF-8 character is never split.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kivrano {

constexpr std::size_t kMaxMessageText = 999;
constexpr std::size_t kMaxRunText = 199;
constexpr std::size_t kMaxMarkupRuns = 50;
constexpr int kMaxMarkupLines = 50;

enum class MarkupAlign { Left, Center, Right };

struct MarkupRun {
    std::string text;
    int red = 0;
    int green = 0;
    int blue = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    int fontHeight = 14;
    int line = 0;
    bool follows = false;  // continues the line of the run before
    MarkupAlign align = MarkupAlign::Left;
};

std::vector<MarkupRun> ParseMarkup(std::string_view text);

// Applies one tag (as written between '<' and '>') to a run; unknown tags change nothing.
void ApplyMarkupTag(std::string_view tag, MarkupRun& run);

}  // namespace kivrano

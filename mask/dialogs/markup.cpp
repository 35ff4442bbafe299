// ParseMarkup: reads a message text character by character into runs.
#include "mask/dialogs/markup.h"

#include <algorithm>
#include <cctype>

namespace kivrano {

namespace {

// Decimal value of the leading digits of a text; 0 when it starts with none. Capped so that no
// overflow can happen.
int LeadingNumber(std::string_view digits)
{
    int value = 0;
    for (char c : digits) {
        if (!std::isdigit(static_cast<unsigned char>(c)))
            break;
        value = std::min(value * 10 + (c - '0'), 100000);
    }
    return value;
}

int ColourPart(std::string_view tag, std::size_t first)
{
    if (first >= tag.size())
        return 0;
    return std::min(LeadingNumber(tag.substr(first, 3)), 255);
}

std::size_t Utf8Length(unsigned char lead)
{
    if (lead >= 0xF0)
        return 4;
    if (lead >= 0xE0)
        return 3;
    if (lead >= 0xC0)
        return 2;
    return 1;
}

class MarkupReader {
public:
    std::vector<MarkupRun> Read(std::string_view text)
    {
        runs_.emplace_back();
        bool inTag = false;
        std::string tag;
        for (std::size_t i = 0; i < text.size() && !full_;) {
            const char c = text[i];
            if (inTag && c != '>') {
                tag += c;
                ++i;
            } else if (c == '<') {
                BeginTag();
                inTag = true;
                tag.clear();
                ++i;
            } else if (c == '>') {
                ApplyMarkupTag(tag, runs_.back());
                inTag = false;
                tag.clear();
                ++i;
            } else if (c == '\n') {
                LineFeed();
                ++i;
            } else if (c == '\r') {
                ++i;  // a CR LF line end counts as one line feed
            } else {
                const std::size_t length =
                    std::min(Utf8Length(static_cast<unsigned char>(c)), text.size() - i);
                Append(text.substr(i, length));
                i += length;
            }
        }
        return std::move(runs_);
    }

private:
    MarkupRun& Current() { return runs_.back(); }

    // A new run with the current attributes and empty text; false when no more runs fit.
    bool NewRun(int line, bool follows)
    {
        if (runs_.size() >= kMaxMarkupRuns || line >= kMaxMarkupLines) {
            full_ = true;
            return false;
        }
        MarkupRun next = Current();
        next.text.clear();
        next.line = line;
        next.follows = follows;
        runs_.push_back(std::move(next));
        runFull_ = false;
        return true;
    }

    void BeginTag()
    {
        if (!Current().text.empty())
            NewRun(Current().line, true);
    }

    void LineFeed()
    {
        if (!Current().text.empty()) {
            NewRun(Current().line + 1, false);
        } else if (Current().line + 1 >= kMaxMarkupLines) {
            full_ = true;
        } else {
            ++Current().line;
            Current().follows = false;
        }
    }

    // Once a character did not fit, the rest of the run's text is dropped too.
    void Append(std::string_view character)
    {
        if (!runFull_ && Current().text.size() + character.size() <= kMaxRunText)
            Current().text.append(character);
        else
            runFull_ = true;
    }

    std::vector<MarkupRun> runs_;
    bool full_ = false;
    bool runFull_ = false;
};

}  // namespace

void ApplyMarkupTag(std::string_view rawTag, MarkupRun& run)
{
    std::string tag(rawTag);
    for (char& c : tag)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (tag.empty())
        return;
    if (tag[0] == 'H') {
        run.fontHeight = LeadingNumber(std::string_view(tag).substr(1));
    } else if (tag == "B" || tag == "/B") {
        run.bold = tag == "B";
    } else if (tag == "I" || tag == "/I") {
        run.italic = tag == "I";
    } else if (tag == "U" || tag == "/U") {
        run.underline = tag == "U";
    } else if (tag == "CENTER") {
        run.align = MarkupAlign::Center;
    } else if (tag == "LEFT") {
        run.align = MarkupAlign::Left;
    } else if (tag == "RIGHT") {
        run.align = MarkupAlign::Right;
    } else if (tag[0] == 'C') {
        run.red = ColourPart(tag, 1);
        run.green = ColourPart(tag, 4);
        run.blue = ColourPart(tag, 7);
    }
}

std::vector<MarkupRun> ParseMarkup(std::string_view text)
{
    if (text.size() > kMaxMessageText) {
        std::size_t length = kMaxMessageText;
        while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80)
            --length;
        text = text.substr(0, length);
    }
    return MarkupReader().Read(text);
}

}  // namespace kivrano

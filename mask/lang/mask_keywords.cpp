// The keywords of the four levels of the mask language (and the info-column level), each table
// in the order its keywords are applied. A token applies every keyword it begins with; its value
// is the token's second word (words are separated by single blanks).
#include "mask/lang/mask_records.h"
#include "mask/lang/mask_text.h"

#include <algorithm>
#include <array>
#include <optional>

namespace kivrano::maskreader {

namespace {

using masktext::ParseDouble;
using masktext::ParseInt;
using masktext::StartsWithDigit;

// One attribute token with the palette that named colours resolve against; word 0 is the keyword
// and word 1 its value.
struct Token {
    std::string_view text;
    const MaskPalette& palette;

    std::string_view Word(int index) const { return masktext::Word(text, index); }
    int Int() const { return ParseInt(Word(1)); }
    double Double() const { return ParseDouble(Word(1)); }
    // The text value, cut to `maxChars` characters.
    std::string Text(int maxChars) const
    {
        // The quoted part is taken from the whole token, not from word 1, so texts with blanks
        // stay whole.
        return masktext::CutToChars(masktext::QuotedText(text), maxChars);
    }
};

// A keyword matches any token that begins with `word`; `apply` writes the token's value into the
// record.
template <typename Record>
struct Keyword {
    std::string_view word;
    void (*apply)(Record&, const Token&);
};

// No break after a match: every keyword that the token begins with is applied, in table order. A
// token that only begins with a keyword also counts, so "CXMINIMUM 5" sets cxMin to 5.
template <typename Record, std::size_t N>
void Apply(const std::array<Keyword<Record>, N>& keywords, Record& record, const Token& token)
{
    for (const auto& keyword : keywords) {
        if (token.text.substr(0, keyword.word.size()) == keyword.word)
            keyword.apply(record, token);
    }
}

// A grid index (0..99) or a span (1..100); values outside are dropped.
void SetGridIndex(int& field, const Token& token)
{
    // XPOS 99 is kept, XPOS 100 or -1 leaves the field unchanged.
    int value = token.Int();
    if (value >= 0 && value < kGridSize)
        field = value;
}

// Spans may reach 100; KeepInsideGrid in the loader later cuts them against the position, so XPOS
// 90 with CXPOS 20 ends as span 10.
void SetGridSpan(int& field, const Token& token)
{
    int value = token.Int();
    if (value >= 1 && value <= kGridSize)
        field = value;
}

// An alignment word AlignFromWord does not know leaves the field unchanged.
void SetAlign(int& field, const Token& token)
{
    if (auto align = AlignFromWord(token.Word(1)))
        field = *align;
}

// A value beginning with a digit is used as the height itself; the four size names are mapped; any
// other word leaves the field unchanged.
void SetFontHeight(int& field, const Token& token)
{
    std::string_view word = token.Word(1);
    if (StartsWithDigit(word)) {
        field = ParseInt(word);
        return;
    }
    constexpr std::pair<std::string_view, int> kSizes[] = {{"SMALL", kFontSmall},
                                                           {"NORMAL", kFontNormal},
                                                           {"BIG", kFontBig},
                                                           {"SUPERSIZE", kFontSupersize}};
    for (const auto& [name, height] : kSizes) {
        if (word == name)
            field = height;
    }
}

// A named colour (TRANSPARENT only where allowed) or red, green and blue as words 2 to 4.
// Anything else leaves the field alone.
void SetColor(MaskColor& field, const Token& token, bool allowTransparent)
{
    std::string_view word = token.Word(1);
    const MaskPalette& palette = token.palette;
    // TRANSPARENT is accepted only where the caller allows it (the mask COLOR and the element
    // COLORBACKGROUND); elsewhere the word matches nothing and the field is kept.
    if (allowTransparent && word == "TRANSPARENT") {
        field = kColorTransparent;
    } else if (word == "WHITE") {
        field = palette.White();
    } else if (word == "BLACK") {
        field = palette.Black();
    } else if (word == "LIGHTGRAY") {
        field = palette.LightGray();
    } else if (word == "GRAY") {
        field = palette.Gray();
    } else if (StartsWithDigit(word) || (word.size() > 1 && word[0] == '-')) {
        auto channel = [&](int index) { return std::clamp(ParseInt(token.Word(index)), 0, 255); };
        field = MakeMaskColor(channel(1), channel(2), channel(3));
    }
}

// Only a value beginning with a digit is taken; any other word keeps the previous bitmap id.
void SetBitmapId(int& field, const Token& token)
{
    if (StartsWithDigit(token.Word(1)))
        field = token.Int();
}

// FUNTEXT <slot> '<text>': the text follows the blank after the slot number.
template <typename Record>
void SetFunctionKeyText(Record& record, const Token& token)
{
    // Slots outside 0..15 drop the whole token.
    int slot = token.Int();
    if (slot < 0 || slot >= kFunctionKeySlots)
        return;
    // Skips the keyword and the blank after it, so the text search starts at the slot number.
    // Without a blank, `find` yields npos, `min` turns it into the size, and the view is empty.
    std::string_view afterKeyword =
        token.text.substr(std::min(token.text.find(' '), token.text.size()));
    if (!afterKeyword.empty())
        afterKeyword.remove_prefix(1);
    record.funText[slot] =
        masktext::CutToChars(masktext::QuotedText(afterKeyword), kMaxShortTextLength);
}

// TABTITLES and its kin: set, or cleared when the second word is DISABLE.
bool OptionValue(const Token& token)
{
    // A missing value gives an empty word and so sets the option: "TABTITLES" alone is true. Any
    // value beginning with DISABLE, such as "DISABLED", clears it.
    return token.Word(1).substr(0, 7) != "DISABLE";
}

// Builds a table entry from a lambda with no captures, which converts to the plain function
// pointer. `statement` may hold several statements joined by semicolons, but no top-level comma,
// which the preprocessor would take as an extra argument.
#define FIELD(keyword, record, statement)        \
    Keyword<record>                              \
    {                                            \
        keyword, [](record& r, const Token& t) { \
            (void)t;                             \
            statement;                           \
        }                                        \
    }

// The declared size must equal the number of entries: a surplus slot would hold an empty word,
// which every token begins with. CXSPALT and CYSPALT give every gap the same value. STRETCHRASTERX
// and STRETCHRASTERY mark nothing when the index is outside 0..99. SHOWRASTER is accepted but
// stores nothing.
const std::array<Keyword<CMask>, 26> kMaskKeywords{{
    FIELD("TITLE", CMask, r.title = t.Text(kMaxTitleLength)),
    FIELD("CXMIN", CMask, r.cxMin = t.Int()),
    FIELD("CYMIN", CMask, r.cyMin = t.Int()),
    FIELD("INSLEFT", CMask, r.insLeft = t.Int()),
    FIELD("INSRIGHT", CMask, r.insRight = t.Int()),
    FIELD("INSTOP", CMask, r.insTop = t.Int()),
    FIELD("INSBOTTOM", CMask, r.insBottom = t.Int()),
    FIELD("ALIGN", CMask, SetAlign(r.align, t)),
    FIELD("RAND", CMask, r.rand = t.Int()),
    FIELD("CXSPALT", CMask, r.columnGap.fill(t.Int())),
    FIELD("CYSPALT", CMask, r.rowGap.fill(t.Int())),
    FIELD("STRETCHX", CMask, r.stretchX = true),
    FIELD("STRETCHY", CMask, r.stretchY = true),
    FIELD("INLET", CMask, r.inlet = true),
    FIELD("NOBORDER", CMask, r.noBorder = true),
    FIELD("EDITBORDER", CMask, r.editBorder = true),
    FIELD("HSCROLLBAR", CMask, r.hScrollBar = true),
    FIELD("VSCROLLBAR", CMask, r.vScrollBar = true),
    FIELD("STRETCHRASTERX", CMask, int i = -1; SetGridIndex(i, t);
          if (i >= 0) r.stretchColumns[i] = true),
    FIELD("STRETCHRASTERY", CMask, int i = -1; SetGridIndex(i, t);
          if (i >= 0) r.stretchRows[i] = true),
    FIELD("DEFAULTELEMENT", CMask, r.defaultElement = t.Int()),
    FIELD("NODEFAULTELEMENT", CMask, r.enterActsOnDefault = false),
    FIELD("FOCUSELEMENT", CMask, r.focusElement = t.Int()),
    FIELD("SHOWRASTER", CMask, (void)r),
    FIELD("BRUSH", CMask, SetBitmapId(r.brush, t)),
    FIELD("COLOR", CMask, SetColor(r.color, t, true)),
}};

// Reads cyMin and readOnly as set by earlier tokens, so a READONLY after KASSASTIL no longer
// changes the background.
void ApplyKassaStil(MaskElement& e, const Token& t)
{
    e.kassaStil = true;
    e.fontWeight = kFontWeightBold;
    e.fontHeight = kFontSupersize;
    if (e.kind == ElementKind::StaticText) {
        // A static text up to 24 high becomes 24 with a top inset of 4; a taller one keeps its
        // height and insets.
        if (e.cyMin <= 24) {
            e.cyMin = 24;
            e.insTop = 4;
        }
    } else {
        // Other kinds grow to at least 28: an EditText goes from 24 to 28, and a ListFeld keeps
        // 50.
        e.cyMin = std::max(e.cyMin, 28);
    }
    if (e.readOnly)
        e.colorBackground = t.palette.LightGray();
}

// "LISTCOLUMN 2 80 'Name' ALIGN_RIGHT" sets listColumns[2] to width 80, title Name, right-aligned.
// The title is the single word 3 with its quotes stripped. Indices outside 0..5 drop the token.
void SetListColumn(MaskElement& e, const Token& t)
{
    int index = t.Int();
    if (index < 0 || index >= kListColumns)
        return;
    ListColumn& column = e.listColumns[index];
    column.width = ParseInt(t.Word(2));
    std::string_view title = t.Word(3);
    if (!title.empty() && title.front() == '\'')
        title.remove_prefix(1);
    if (!title.empty() && title.back() == '\'')
        title.remove_suffix(1);
    column.title = masktext::CutToChars(title, kMaxShortTextLength);
    std::string_view align = t.Word(4);
    // A missing or unknown alignment word gives ALIGN_CENTER, not the previous value.
    column.align = align == "ALIGN_LEFT"    ? ALIGN_LEFT
                   : align == "ALIGN_RIGHT" ? ALIGN_RIGHT
                                            : ALIGN_CENTER;
}

// An unknown list type leaves listTyp at its kind default (DETAIL for a file list, otherwise
// LARGEICON).
void SetListType(MaskElement& e, const Token& t)
{
    constexpr std::pair<std::string_view, int> kTypes[] = {
        {"SMALLICON", SMALLICON}, {"LARGEICON", LARGEICON}, {"DETAIL", DETAIL}, {"LISTE", LISTE}};
    for (const auto& [name, type] : kTypes) {
        if (t.Word(1) == name)
            e.listTyp = type;
    }
}

// COURIER is replaced by "Courier New"; any other face is stored as written, cut to 99 characters.
void SetFontFace(MaskElement& e, const Token& t)
{
    std::string face = t.Text(kMaxShortTextLength);
    e.fontFace = face == "COURIER" ? "Courier New" : face;
}

// Only COLORBACKGROUND accepts TRANSPARENT among the element colours. KASSASTIL depends on the
// cyMin and readOnly set by the tokens before it, since tokens are handled in line order.
const std::array<Keyword<MaskElement>, 77> kElementKeywords{{
    FIELD("XPOS", MaskElement, SetGridIndex(r.xPos, t)),
    FIELD("YPOS", MaskElement, SetGridIndex(r.yPos, t)),
    FIELD("CXPOS", MaskElement, SetGridSpan(r.cxPos, t)),
    FIELD("CYPOS", MaskElement, SetGridSpan(r.cyPos, t)),
    FIELD("CXMIN", MaskElement, r.cxMin = t.Int()),
    FIELD("CYMIN", MaskElement, r.cyMin = t.Int()),
    FIELD("INSLEFT", MaskElement, r.insLeft = t.Int()),
    FIELD("INSRIGHT", MaskElement, r.insRight = t.Int()),
    FIELD("INSTOP", MaskElement, r.insTop = t.Int()),
    FIELD("INSBOTTOM", MaskElement, r.insBottom = t.Int()),
    FIELD("CYTABTITLE", MaskElement, r.cyTabTitle = t.Int()),
    FIELD("FONTFACE", MaskElement, SetFontFace(r, t)),
    FIELD("ALIGN", MaskElement, SetAlign(r.align, t)),
    FIELD("TEXTALIGN", MaskElement, SetAlign(r.textAlign, t)),
    FIELD("LISTTYP", MaskElement, SetListType(r, t)),
    FIELD("LISTCOLUMN", MaskElement, SetListColumn(r, t)),
    FIELD("NODEFAULTELEMENT", MaskElement, r.noDefaultElement = true),
    FIELD("NOFOCUSHIGHLIGHT", MaskElement, r.noFocusHighlight = true),
    FIELD("DROPFULL", MaskElement, r.dropFull = true),
    FIELD("NODELETE", MaskElement, r.noDelete = true),
    FIELD("NOSAVE", MaskElement, r.noSave = true),
    FIELD("READONLY", MaskElement, r.readOnly = true),
    FIELD("UPPERCASE", MaskElement, r.upperCase = true),
    FIELD("DISABLE", MaskElement, r.enabled = false),
    FIELD("SCROLLBARS", MaskElement, r.scrollBars = true),
    FIELD("DOUBLESCROLLBAR", MaskElement, r.doubleScrollBar = true),
    FIELD("MULTILINE", MaskElement, r.multiLine = true),
    FIELD("STRETCHX", MaskElement, r.stretchX = true),
    FIELD("STRETCHY", MaskElement, r.stretchY = true),
    FIELD("FONTBOLD", MaskElement, r.fontWeight = kFontWeightBold),
    FIELD("FONTHEIGHT", MaskElement, SetFontHeight(r.fontHeight, t)),
    FIELD("PASSWORD", MaskElement, r.password = true),
    FIELD("IDNORMAL", MaskElement, r.idNormal = t.Int()),
    FIELD("IDSELECTED", MaskElement, r.idSelected = t.Int()),
    FIELD("IDFOCUS", MaskElement, r.idFocus = t.Int()),
    FIELD("IDDISABLED", MaskElement, r.idDisabled = t.Int()),
    FIELD("LIMITMIN", MaskElement, r.limitMin = t.Double()),
    FIELD("LIMITMAX", MaskElement, r.limitMax = t.Double()),
    FIELD("KOMMA", MaskElement, r.komma = t.Int()),
    FIELD("CANCELBUTTON", MaskElement, r.cancelButton = true),
    FIELD("THINFRAME", MaskElement, r.thinFrame = true),
    FIELD("INVERTFRAME", MaskElement, r.invertFrame = true),
    FIELD("NOCUTFRAME", MaskElement, r.noCutFrame = true),
    FIELD("NOBORDER", MaskElement, r.noBorder = true),
    FIELD("HANDCURSOR", MaskElement, r.handCursor = true),
    FIELD("PICRAND", MaskElement, r.picRand = t.Int()),
    FIELD("COLUMNWIDTH", MaskElement, r.columnWidth = t.Int()),
    FIELD("LINEHEIGHT", MaskElement, r.lineHeight = t.Int()),
    FIELD("PICTABCOLUMNS", MaskElement, r.picTabColumns = t.Int()),
    FIELD("PICWIDTH", MaskElement, r.picWidth = t.Int()),
    FIELD("PICHEIGHT", MaskElement, r.picHeight = t.Int()),
    FIELD("STARTGROUP", MaskElement, r.startGroup = true),
    FIELD("TEXTVALUE", MaskElement, r.textValue = t.Text(kMaxTextValueLength)),
    FIELD("HELPTEXT", MaskElement, r.helpText = t.Text(kMaxHelpTextLength)),
    FIELD("TOOLTIP", MaskElement, r.toolTip = true),
    FIELD("FUNTEXT", MaskElement, SetFunctionKeyText(r, t)),
    FIELD("LIGHTGRAYBACK", MaskElement, r.lightGrayBack = true),
    FIELD("BRUSH", MaskElement, SetBitmapId(r.brush, t)),
    FIELD("COLORTRANSPARENT", MaskElement, SetColor(r.colorTransparent, t, false)),
    FIELD("COLORFOREGROUND", MaskElement, SetColor(r.colorForeground, t, false)),
    FIELD("COLORINACTIVEFOREGROUND", MaskElement, SetColor(r.colorInactiveForeground, t, false)),
    FIELD("COLORINACTIVEBACKGROUND", MaskElement, SetColor(r.colorInactiveBackground, t, false)),
    FIELD("COLORTITLEFOREGROUND", MaskElement, SetColor(r.colorTitleForeground, t, false)),
    FIELD("COLORTITLEBACKGROUND", MaskElement, SetColor(r.colorTitleBackground, t, false)),
    FIELD("COLORBACKGROUND", MaskElement, SetColor(r.colorBackground, t, true)),
    FIELD("TABNOSCROLL", MaskElement, r.tabNoScroll = true),
    FIELD("TABNEUFUNCTION", MaskElement, r.tabNeuFunction = true),
    FIELD("TABLINESELECT", MaskElement, r.tabLineSelect = true),
    FIELD("LINEFONTS", MaskElement, r.lineFonts = true),
    FIELD("LINECOLORS", MaskElement, r.lineColors = true),
    FIELD("TABTITLES", MaskElement, r.tabTitles = OptionValue(t)),
    FIELD("TABLINESHORIZONTAL", MaskElement, r.tabLinesHorizontal = OptionValue(t)),
    FIELD("TABLINESVERTICAL", MaskElement, r.tabLinesVertical = OptionValue(t)),
    FIELD("TABINFOLINESVERTICAL", MaskElement, r.tabInfoLinesVertical = OptionValue(t)),
    FIELD("TABINFOBUTTONSTYLE", MaskElement, r.tabInfoButtonStyle = OptionValue(t)),
    FIELD("TABTITLEBUTTONSTYLE", MaskElement, r.tabTitleButtonStyle = OptionValue(t)),
    FIELD("KASSASTIL", MaskElement, ApplyKassaStil(r, t)),
}};

// Static elements have no size fields, so KASSASTIL here only changes the font.
const std::array<Keyword<MaskStaticElement>, 11> kStaticKeywords{{
    FIELD("XPOS", MaskStaticElement, SetGridIndex(r.xPos, t)),
    FIELD("YPOS", MaskStaticElement, SetGridIndex(r.yPos, t)),
    FIELD("CXPOS", MaskStaticElement, SetGridSpan(r.cxPos, t)),
    FIELD("CYPOS", MaskStaticElement, SetGridSpan(r.cyPos, t)),
    FIELD("TEXTALIGN", MaskStaticElement, SetAlign(r.textAlign, t)),
    FIELD("FONTBOLD", MaskStaticElement, r.fontWeight = kFontWeightBold),
    FIELD("FONTHEIGHT", MaskStaticElement, SetFontHeight(r.fontHeight, t)),
    FIELD("TITLE", MaskStaticElement, r.title = t.Text(kMaxShortTextLength)),
    FIELD("COLORFOREGROUND", MaskStaticElement, SetColor(r.colorForeground, t, false)),
    FIELD("COLORBACKGROUND", MaskStaticElement, SetColor(r.colorBackground, t, false)),
    FIELD("KASSASTIL", MaskStaticElement, r.fontWeight = kFontWeightBold;
          r.fontHeight = kFontSupersize),
}};

// KASSASTIL raises the default height of 19 to 24 and keeps a larger CYMIN.
const std::array<Keyword<MaskInfoColumn>, 8> kInfoColumnKeywords{{
    FIELD("CXMIN", MaskInfoColumn, r.cxMin = t.Int()),
    FIELD("CYMIN", MaskInfoColumn, r.cyMin = t.Int()),
    FIELD("TEXTALIGN", MaskInfoColumn, SetAlign(r.textAlign, t)),
    FIELD("FONTBOLD", MaskInfoColumn, r.fontWeight = kFontWeightBold),
    FIELD("FONTHEIGHT", MaskInfoColumn, SetFontHeight(r.fontHeight, t)),
    FIELD("COLORFOREGROUND", MaskInfoColumn, SetColor(r.colorForeground, t, false)),
    FIELD("COLORBACKGROUND", MaskInfoColumn, SetColor(r.colorBackground, t, false)),
    FIELD("KASSASTIL", MaskInfoColumn, r.fontWeight = kFontWeightBold;
          r.fontHeight = kFontSupersize; r.cyMin = std::max(r.cyMin, 24)),
}};

// A column height of 19 becomes 24, and a ComboText column of 21 becomes 24 too. As with elements,
// READONLY must come before KASSASTIL to turn the background LightGray.
void ApplyColumnKassaStil(MaskColumn& c, const Token& t)
{
    c.kassaStil = true;
    c.fontWeight = kFontWeightBold;
    c.fontHeight = kFontSupersize;
    c.cyMin = std::max(c.cyMin, 24);
    if (c.readOnly)
        c.colorBackground = t.palette.LightGray();
}

// TITLE and HELPTEXT take the quoted text of the token and are cut to 99 and 299 characters.
const std::array<Keyword<MaskColumn>, 20> kColumnKeywords{{
    FIELD("CXMIN", MaskColumn, r.cxMin = t.Int()),
    FIELD("CYMIN", MaskColumn, r.cyMin = t.Int()),
    FIELD("LIMITMIN", MaskColumn, r.limitMin = t.Double()),
    FIELD("LIMITMAX", MaskColumn, r.limitMax = t.Double()),
    FIELD("KOMMA", MaskColumn, r.komma = t.Int()),
    FIELD("TEXTALIGN", MaskColumn, SetAlign(r.textAlign, t)),
    FIELD("FONTBOLD", MaskColumn, r.fontWeight = kFontWeightBold),
    FIELD("FONTHEIGHT", MaskColumn, SetFontHeight(r.fontHeight, t)),
    FIELD("TITLE", MaskColumn, r.title = t.Text(kMaxShortTextLength)),
    FIELD("COLORFOREGROUND", MaskColumn, SetColor(r.colorForeground, t, false)),
    FIELD("COLORBACKGROUND", MaskColumn, SetColor(r.colorBackground, t, false)),
    FIELD("HELPTEXT", MaskColumn, r.helpText = t.Text(kMaxHelpTextLength)),
    FIELD("FUNTEXT", MaskColumn, SetFunctionKeyText(r, t)),
    FIELD("MOUSEFOCUS", MaskColumn, r.mouseFocus = true),
    FIELD("COMBOSELSTRING", MaskColumn, r.comboSelString = true),
    FIELD("DROPFULL", MaskColumn, r.dropFull = true),
    FIELD("IDNORMAL", MaskColumn, r.idNormal = t.Int()),
    FIELD("HANDCURSOR", MaskColumn, r.handCursor = true),
    FIELD("READONLY", MaskColumn, r.readOnly = true),
    FIELD("KASSASTIL", MaskColumn, ApplyColumnKassaStil(r, t)),
}};

#undef FIELD

}  // namespace

// Matches one token against the mask table; a token that matches no keyword changes nothing.
void ApplyMaskKeywords(CMask& mask, std::string_view token, const MaskPalette& palette)
{
    Apply(kMaskKeywords, mask, Token{token, palette});
}

// Same for the current element; columns and info columns of a table go through their own tables.
void ApplyElementKeywords(MaskElement& element, std::string_view token, const MaskPalette& palette)
{
    Apply(kElementKeywords, element, Token{token, palette});
}

// Applied by the reader to the last static element, the one its STATICELEMENT line created.
void ApplyStaticKeywords(MaskStaticElement& element, std::string_view token,
                         const MaskPalette& palette)
{
    Apply(kStaticKeywords, element, Token{token, palette});
}

// Applied to the last column of the current table element.
void ApplyColumnKeywords(MaskColumn& column, std::string_view token, const MaskPalette& palette)
{
    Apply(kColumnKeywords, column, Token{token, palette});
}

// Applied to the last info column of the current table element.
void ApplyInfoColumnKeywords(MaskInfoColumn& column, std::string_view token,
                             const MaskPalette& palette)
{
    Apply(kInfoColumnKeywords, column, Token{token, palette});
}

}  // namespace kivrano::maskreader

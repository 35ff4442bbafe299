// Reading mask texts: result codes, levels and their keywords, defaults by kind, the quirks of
// the language, file rules and the limits on bad input.
#include "mask/lang/load_mask.h"
#include "mask/lang/mask_palette.h"
#include "mask/lang/mask_source.h"
#include "tests/mask/mask_test_text.h"
#include "tests/support/temp_folder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

namespace kivrano {
namespace {

using test::MaskFromText;

const MaskPalette& Palette()
{
    return CurrentMaskPalette();
}

// One element of `kind` with the attribute line `attributes`.
MaskElement ElementWith(const std::string& kind, const std::string& attributes)
{
    int code = -1;
    CMask mask = MaskFromText("MASK\nELEMENT " + kind + "\n" + attributes + "\nENDMASK\n", &code);
    EXPECT_EQ(code, kLoadMaskRead) << attributes;
    EXPECT_EQ(mask.elements.size(), 1u) << attributes;
    return mask.elements.empty() ? MaskElement{} : mask.elements[0];
}

TEST(LoadMask, ResultCodes)
{
    struct Case {
        const char* text;
        int code;
    } cases[] = {
        {"", kLoadMaskNoText},
        {"ELEMENT EDITTEXT\nENDMASK\n", kLoadMaskNotAMask},
        {"  MASKE\nENDMASK\n", kLoadMaskRead},  // the first four characters decide
        {"\t MASK \n", kLoadMaskRead},
        {"MASK\nELEMENT EDITTXT\nENDMASK\n", kLoadMaskUnknownKind},
        {"MASK\nELEMENT TABELLE\nCOLUMN NOSUCHCOLUMN\nENDMASK\n", kLoadMaskUnknownKind},
        {"MASK\nELEMENT  EDITTEXT\n", kLoadMaskUnknownKind},  // two blanks: an empty kind word
    };
    for (const auto& c : cases) {
        int code = -1;
        MaskFromText(c.text, &code);
        EXPECT_EQ(code, c.code) << c.text;
    }
}

TEST(LoadMask, UnknownKindLeavesTheMaskEmpty)
{
    int code = -1;
    CMask mask = MaskFromText(
        "MASK\nTITLE 'X', CXMIN 500\nELEMENT EDITTEXT\nXPOS 3\nELEMENT BOGUS\nELEMENT EDITINT\n",
        &code);
    EXPECT_EQ(code, kLoadMaskUnknownKind);
    EXPECT_TRUE(mask.elements.empty());
    EXPECT_TRUE(mask.title.empty());
    EXPECT_EQ(mask.cxMin, 100);
}

TEST(LoadMask, FromTheStringTableAndFromFiles)
{
    CMask none;
    EXPECT_EQ(LoadMask(none, 0, "", 0, 0), kLoadMaskNoText);
    EXPECT_EQ(LoadMask(none, 31330, "", 0, 0), kLoadMaskNoText);  // no such string
    CMask notMask;
    EXPECT_EQ(LoadMask(notMask, 31302, "", 0, 0), kLoadMaskNotAMask);  // the second line

    const test::TempFolder temp;
    const std::filesystem::path folder = temp.Path();
    std::ofstream(folder / "probe.msk", std::ios::binary)
        << "MASK ; the probe\r\n  TITLE 'Gr\xFC\xDF"
           "e' ; Windows-1252\r\n"
           "ELEMENT EDITINT\r\n  XPOS 1;comment, XPOS 5\r\nENDMASK\r\nELEMENT EDITTEXT\r\n";
    SetMaskFolder(folder);

    CMask fromFile;
    EXPECT_EQ(LoadMask(fromFile, 31301, "probe", 7, 9), kLoadMaskRead);
    EXPECT_EQ(fromFile.title,
              "Gr\xC3\xBC\xC3\x9F"
              "e");
    ASSERT_EQ(fromFile.elements.size(), 1u);  // nothing after ENDMASK is read
    EXPECT_EQ(fromFile.elements[0].xPos, 1);
    EXPECT_EQ(fromFile.maskFileName, "probe");
    EXPECT_EQ(fromFile.firstStringId, 31301);
    EXPECT_EQ(fromFile.moduleContext, 7);
    EXPECT_EQ(fromFile.helpContext, 9);

    // A file that does not exist falls back to the string table.
    CMask fallback;
    EXPECT_EQ(LoadMask(fallback, 31301, "absent", 0, 0), kLoadMaskRead);
    EXPECT_EQ(fallback.elements.size(), 7u);
    CMask neither;
    EXPECT_EQ(LoadMask(neither, 0, "absent", 0, 0), kLoadMaskNoText);

    CMask byPath;
    EXPECT_EQ(LoadMaskFile(byPath, folder / "probe.msk"), kLoadMaskRead);
    EXPECT_EQ(byPath.elements.size(), 1u);
    CMask directory;
    EXPECT_EQ(LoadMaskFile(directory, folder), kLoadMaskNoText);

    SetMaskFolder("");
    std::filesystem::remove_all(folder);
}

TEST(LoadMask, StringTableTextEndsAtTheFirstMissingId)
{
    StringTableLineSource source(31327);  // the last three lines of mask 31301
    EXPECT_EQ(source.NextLine(), "   STATICELEMENT GROUPBOX");
    EXPECT_TRUE(source.NextLine().has_value());
    EXPECT_EQ(source.NextLine(), "ENDMASK");
    EXPECT_FALSE(source.NextLine().has_value());
    EXPECT_FALSE(source.NextLine().has_value());
}

TEST(LoadMask, FileLinesAreCutCommentedAndConverted)
{
    std::string longLine = "TEXTVALUE '" + std::string(600, 'a') + "'";
    std::string utf8Umlauts;
    for (int i = 0; i < 1001; ++i)
        utf8Umlauts += i == 0 ? "x" : "\xC3\xBC";  // 2001 bytes: kept up to a broken character
    std::string content = "\xEF\xBB\xBFone;two\r\n\xE4\x80\nUTF-8 \xC3\xA4\n" + longLine + "\n" +
                          std::string(600, '\xFC') + "\n" + utf8Umlauts + "\nlast";
    FileLineSource source(
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()));
    EXPECT_EQ(source.NextLine(), "one");
    EXPECT_EQ(source.NextLine(), "\xC3\xA4\xE2\x82\xAC");  // ä and € in UTF-8
    EXPECT_EQ(source.NextLine(), "UTF-8 \xC3\xA4");        // a UTF-8 line stays as it is
    auto cut = source.NextLine();
    ASSERT_TRUE(cut.has_value());
    EXPECT_EQ(cut->size(), 499u);
    std::string umlauts;
    for (int i = 0; i < 499; ++i)
        umlauts += "\xC3\xBC";
    EXPECT_EQ(source.NextLine(), umlauts);                  // cut in characters
    EXPECT_EQ(source.NextLine(), "x" + umlauts.substr(2));  // still UTF-8 when cut
    EXPECT_EQ(source.NextLine(), "last");
    EXPECT_FALSE(source.NextLine().has_value());
}

TEST(LoadMask, MaskLevelKeywords)
{
    CMask mask = MaskFromText(
        "MASK\n"
        " TITLE 'Einstellungen', CXMIN 202, CYMIN 50, RAND 7, CXSPALT 4, CYSPALT 9\n"
        " INSLEFT 1, INSRIGHT 2, INSTOP 3, INSBOTTOM 4, ALIGN ALIGN_BOTTOMRIGHT\n"
        " STRETCHX, STRETCHY, STRETCHRASTERX 4, STRETCHRASTERX 99, STRETCHRASTERY 2,"
        " STRETCHRASTERY 100\n"
        " INLET, NOBORDER, EDITBORDER, HSCROLLBAR, VSCROLLBAR, SHOWRASTER\n"
        " DEFAULTELEMENT 36, NODEFAULTELEMENT, FOCUSELEMENT 1, BRUSH 30001, COLOR 191 227 223\n"
        "ENDMASK\n");
    EXPECT_EQ(mask.title, "Einstellungen");
    EXPECT_EQ(mask.cxMin, 202);
    EXPECT_EQ(mask.cyMin, 50);
    EXPECT_EQ(mask.rand, 7);
    EXPECT_EQ(mask.columnGap[0], 4);
    EXPECT_EQ(mask.columnGap[99], 4);
    EXPECT_EQ(mask.rowGap[50], 9);
    EXPECT_EQ(mask.insLeft + 10 * mask.insRight + 100 * mask.insTop + 1000 * mask.insBottom, 4321);
    EXPECT_EQ(mask.align, ALIGN_BOTTOMRIGHT);
    EXPECT_TRUE(mask.stretchX && mask.stretchY);
    EXPECT_TRUE(mask.stretchColumns[4] && mask.stretchColumns[99] && !mask.stretchColumns[0]);
    EXPECT_TRUE(mask.stretchRows[2]);
    EXPECT_EQ(std::count(mask.stretchRows.begin(), mask.stretchRows.end(), true), 1);
    EXPECT_TRUE(mask.inlet && mask.noBorder && mask.editBorder && mask.hScrollBar &&
                mask.vScrollBar);
    EXPECT_EQ(mask.defaultElement, 36);
    EXPECT_FALSE(mask.enterActsOnDefault);
    EXPECT_EQ(mask.focusElement, 1);
    EXPECT_EQ(mask.brush, 30001);
    EXPECT_EQ(mask.color, 0xDFE3BFu);  // red 191 in the low byte
}

TEST(LoadMask, MaskDefaults)
{
    CMask mask = MaskFromText("MASK\n");
    EXPECT_TRUE(mask.title.empty());
    EXPECT_EQ(mask.cxMin, 100);
    EXPECT_EQ(mask.cyMin, 30);
    EXPECT_EQ(mask.align, ALIGN_CENTER);
    EXPECT_EQ(mask.rand, 12);
    EXPECT_EQ(mask.columnGap[17], 12);
    EXPECT_EQ(mask.rowGap[17], 3);
    EXPECT_EQ(mask.defaultElement, -1);
    EXPECT_TRUE(mask.enterActsOnDefault);
    EXPECT_EQ(mask.focusElement, 0);
    EXPECT_EQ(mask.color, Palette().LightGray());
    EXPECT_EQ(mask.decorationBorder, -1);
}

TEST(LoadMask, ElementDefaultsByKind)
{
    struct Case {
        const char* kind;
        int width, height, textAlign;
        MaskColor fore, back;
    } cases[] = {
        {"EDITTEXT", 100, 24, ALIGN_LEFT, Palette().Black(), Palette().White()},
        {"EDITINT", 50, 24, ALIGN_RIGHT, Palette().Black(), Palette().White()},
        {"EDITBET", 80, 24, ALIGN_RIGHT, Palette().Black(), Palette().White()},
        {"PUSHBUTTON", 75, 24, ALIGN_CENTER, Palette().Black(), Palette().LightGray()},
        {"CHECKBUTTON", 14, 14, ALIGN_RIGHT, Palette().Black(), Palette().LightGray()},
        {"LISTFELD", 100, 50, ALIGN_LEFT, Palette().Black(), Palette().White()},
        {"STATICTEXT", 50, 14, ALIGN_LEFT, Palette().Black(), Palette().LightGray()},
        {"PICTUREBOX", 16, 16, ALIGN_CENTER, Palette().Black(), Palette().LightGray()},
        {"TABELLE", 100, 60, ALIGN_LEFT, Palette().LightGray(), Palette().White()},
        {"COLORTEXT", 50, 14, ALIGN_LEFT, Palette().Black(), Palette().LightGray()},
    };
    for (const auto& c : cases) {
        MaskElement e = ElementWith(c.kind, "");
        EXPECT_EQ(ElementKindWord(e.kind), c.kind);
        EXPECT_EQ(e.cxMin, c.width) << c.kind;
        EXPECT_EQ(e.cyMin, c.height) << c.kind;
        EXPECT_EQ(e.textAlign, c.textAlign) << c.kind;
        EXPECT_EQ(e.colorForeground, c.fore) << c.kind;
        EXPECT_EQ(e.colorBackground, c.back) << c.kind;
        bool textOnly = std::string(c.kind) == "STATICTEXT" || std::string(c.kind) == "COLORTEXT";
        EXPECT_EQ(e.colorInactiveForeground, textOnly ? c.fore : Palette().Gray()) << c.kind;
        EXPECT_EQ(e.colorTransparent, kNoColor);
        EXPECT_EQ(e.align, ALIGN_CENTER);
        EXPECT_TRUE(e.enabled);
    }
    EXPECT_EQ(ElementWith("EDITDEC", "").komma, 2);
    EXPECT_EQ(ElementWith("EDITINT", "").komma, 0);
    MaskElement picture = ElementWith("PICTUREBOX", "");
    EXPECT_EQ(picture.picRand, -1);
    EXPECT_FALSE(picture.hasFont);
    MaskElement table = ElementWith("PICTURETABLE", "");
    EXPECT_EQ(table.picTabColumns * 10000 + table.picWidth * 100 + table.picHeight, 11616);
    EXPECT_EQ(table.columnWidth + table.lineHeight, 40);
    EXPECT_TRUE(table.tabLinesHorizontal && !table.tabTitles);
    EXPECT_EQ(ElementWith("LISTFELD", "").listTyp, LARGEICON);
}

// Each case: an element kind, one attribute line, and what it must leave in the record.
struct KeywordCase {
    const char* kind;
    const char* line;
    std::function<bool(const MaskElement&)> holds;
};

// Long because it is a table of cases, one line per keyword, checked by one loop at its end.
TEST(LoadMask, ElementKeywordsAndTheirQuirks)
{
    const MaskColor white = MakeMaskColor(255, 255, 255);
    KeywordCase cases[] = {
        {"PUSHBUTTON", "TEXTVALUE 'O.K.'", [](auto& e) { return e.textValue == "O.K."; }},
        {"PUSHBUTTON", "TEXTVALUE 'Ja(CHR 44) nein'",
         [](auto& e) { return e.textValue == "Ja, nein"; }},
        {"PUSHBUTTON", "TEXTVALUE 'Ja, nein'", [](auto& e) { return e.textValue == "Ja"; }},
        {"PUSHBUTTON", "TEXTVALUE 'gegen den  UZS dr.'",
         [](auto& e) { return e.textValue == "gegen den  UZS dr."; }},
        {"PUSHBUTTON", "TEXTVALUE (CHR 228)(x)(CHR 300)",
         [](auto& e) { return e.textValue == "\xC3\xA4(x)(CHR 300)"; }},
        {"PUSHBUTTON", "TEXTVALUE (ab (CHR 65)z (CHR 66",
         [](auto& e) { return e.textValue == "Az (CHR 66"; }},
        {"PUSHBUTTON", "FUNTEXT 3 'Neu'", [](auto& e) { return e.funText[3] == "Neu"; }},
        {"PUSHBUTTON", "FUNTEXT 16 'Neu', FUNTEXT -1 'X'",
         [](auto& e) {
             return std::all_of(e.funText.begin(), e.funText.end(),
                                [](auto& t) { return t.empty(); });
         }},
        {"EDITTEXT", "COLORFOREGROUND 255 0 0, COLORBACKGROUND TRANSPARENT",
         [](auto& e) {
             return e.colorForeground == 0xFFu && e.colorBackground == kColorTransparent;
         }},
        {"EDITTEXT", "COLORFOREGROUND TRANSPARENT, COLORTRANSPARENT 1 2 3",
         [](auto& e) {
             return e.colorForeground == Palette().Black() && e.colorTransparent == 0x030201u;
         }},
        {"EDITTEXT", "COLORFOREGROUND RED, COLORBACKGROUND 300 -5",
         [](auto& e) {
             return e.colorForeground == Palette().Black() && e.colorBackground == 0xFFu;
         }},
        {"EDITTEXT", "COLORINACTIVEBACKGROUND WHITE, COLORTITLEFOREGROUND GRAY",
         [&](auto& e) {
             return e.colorInactiveBackground == white &&
                    e.colorTitleForeground == Palette().Gray();
         }},
        {"TABELLE", "TABTITLES", [](auto& e) { return e.tabTitles; }},
        {"TABELLE", "TABTITLES, TABTITLES DISABLE, TABLINESVERTICAL DISABLE",
         [](auto& e) { return !e.tabTitles && !e.tabLinesVertical && e.tabLinesHorizontal; }},
        {"EDITTEXT", "ALIGN ALIGN_RIGHT, ALIGN_LEFT",
         [](auto& e) { return e.align == ALIGN_RIGHT; }},
        {"EDITTEXT", "ALIGN ALIGN_LEFTISH, TEXTALIGN ALIGN_BOTTOM",
         [](auto& e) { return e.align == ALIGN_CENTER && e.textAlign == ALIGN_BOTTOM; }},
        {"EDITTEXT", "DISABLED", [](auto& e) { return !e.enabled; }},
        {"EDITTEXT", "CXMIN  160, CYMIN 7x", [](auto& e) { return e.cxMin == 0 && e.cyMin == 7; }},
        {"EDITTEXT", "CXMIN 99999999999, CYMIN -2147483649",
         [](auto& e) { return e.cxMin == 1000000 && e.cyMin == -1000000; }},
        {"STATICTEXT", "CYMIN 20, KASSASTIL",
         [](auto& e) {
             return e.cyMin == 24 && e.insTop == 4 && e.fontWeight == 700 && e.fontHeight == 20;
         }},
        {"STATICTEXT", "CYMIN 30, KASSASTIL",
         [](auto& e) { return e.cyMin == 30 && e.insTop == 0; }},
        {"EDITINT", "CYMIN 30, KASSASTIL", [](auto& e) { return e.cyMin == 30 && e.kassaStil; }},
        {"EDITINT", "READONLY, KASSASTIL, FONTHEIGHT SMALL",
         [](auto& e) {
             return e.cyMin == 28 && e.fontHeight == 12 &&
                    e.colorBackground == Palette().LightGray();
         }},
        {"LISTFELD", "LISTCOLUMN 2 120 'Datum' ALIGN_RIGHT, LISTTYP DETAIL",
         [](auto& e) {
             return e.listColumns[2].width == 120 && e.listColumns[2].title == "Datum" &&
                    e.listColumns[2].align == ALIGN_RIGHT && e.listTyp == DETAIL;
         }},
        {"LISTFELD", "LISTCOLUMN 6 120 'Datum', LISTTYP HUGE",
         [](auto& e) { return e.listColumns[5].width == 0 && e.listTyp == LARGEICON; }},
        {"EDITTEXT", "XPOS 99, YPOS 100, CXPOS 5, CYPOS 0",
         [](auto& e) { return e.xPos == 99 && e.yPos == 0 && e.cxPos == 1 && e.cyPos == 1; }},
        {"EDITTEXT", "XPOS -1, CXPOS 101, FONTHEIGHT SUPERSIZE, FONTHEIGHT HUGE",
         [](auto& e) { return e.xPos == 0 && e.cxPos == 1 && e.fontHeight == 20; }},
        {"EDITDEC", "LIMITMIN -1200.5, LIMITMAX 1e3, KOMMA 1",
         [](auto& e) { return e.limitMin == -1200.5 && e.limitMax == 1000.0 && e.komma == 1; }},
        {"EDITDEC", "LIMITMIN nan, LIMITMAX x",
         [](auto& e) { return e.limitMin == 0.0 && e.limitMax == 0.0; }},
        {"PICTUREBUTTON", "IDNORMAL 30114, IDDISABLED 30115, IDSELECTED 1, IDFOCUS 2, BRUSH x9",
         [](auto& e) {
             return e.idNormal == 30114 && e.idDisabled == 30115 && e.idSelected == 1 &&
                    e.idFocus == 2 && e.brush == 0;
         }},
        {"EDITTEXT", "FONTFACE COURIER, FONTBOLD",
         [](auto& e) { return e.fontFace == "Courier New" && e.fontWeight == 700; }},
        {"EDITTEXT", "HELPTEXT Hilfe zum Feld, TOOLTIP",
         [](auto& e) { return e.helpText == "Hilfe zum Feld" && e.toolTip; }},
        {"PICTURETABLE", "PICWIDTH 20, COLUMNWIDTH 30",
         [](auto& e) { return e.picWidth == 20 && e.columnWidth == 30; }},
        {"EDITTEXT", "UNKNOWNWORD 5, STRETCHX, , STRETCHY",
         [](auto& e) { return e.stretchX && e.stretchY; }},
        {"EDITTEXT",
         "CANCELBUTTON, STARTGROUP, MULTILINE, SCROLLBARS, NODELETE, NOSAVE, UPPERCASE, PASSWORD, "
         "THINFRAME, HANDCURSOR, NOCUTFRAME, DROPFULL, NODEFAULTELEMENT, NOBORDER, INVERTFRAME, "
         "DOUBLESCROLLBAR, NOFOCUSHIGHLIGHT, LINEFONTS, LINECOLORS, LIGHTGRAYBACK, TABNOSCROLL, "
         "TABNEUFUNCTION, TABLINESELECT",
         [](auto& e) {
             return e.cancelButton && e.startGroup && e.multiLine && e.scrollBars && e.noDelete &&
                    e.noSave && e.upperCase && e.password && e.thinFrame && e.handCursor &&
                    e.noCutFrame && e.dropFull && e.noDefaultElement && e.noBorder &&
                    e.invertFrame && e.doubleScrollBar && e.noFocusHighlight && e.lineFonts &&
                    e.lineColors && e.lightGrayBack && e.tabNoScroll && e.tabNeuFunction &&
                    e.tabLineSelect && !e.readOnly;
         }},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(c.holds(ElementWith(c.kind, c.line))) << c.kind << ": " << c.line;
}

TEST(LoadMask, WhiteIsPureWhiteWhereTheCaptionTextIsBlack)
{
    MaskPalette saved = CurrentMaskPalette();
    CurrentMaskPalette().captionText = MakeMaskColor(1, 2, 3);
    EXPECT_EQ(ElementWith("EDITTEXT", "COLORFOREGROUND WHITE").colorForeground, 0x030201u);
    CurrentMaskPalette().captionText = 0;
    EXPECT_EQ(ElementWith("EDITTEXT", "COLORFOREGROUND WHITE").colorForeground, 0xFFFFFFu);
    CurrentMaskPalette().buttonFace = MakeMaskColor(236, 233, 216);
    EXPECT_EQ(MaskFromText("MASK\n").color, MakeMaskColor(236, 233, 216));
    CurrentMaskPalette() = saved;
}

TEST(LoadMask, LineKindIsDecidedByItsFirstCharacters)
{
    CMask mask = MaskFromText(
        "MASK\n"
        "ELEMENT PICTURETABLE, XPOS 5\n"  // attributes on an ELEMENT line are not read
        "  PICWIDTH 20, COLUMNWIDTH 30\n"
        "  COLUMNWIDTH 40\n"  // starts a column of kind "40": unknown
        "ENDMASK\n");
    EXPECT_TRUE(mask.elements.empty());

    mask = MaskFromText(
        "MASK\n"
        "ELEMENT TABELLE\n XPOS 2\n"
        "COLUMN EDITTEXT\n CXMIN 200, TITLE 'Format', ALIGN ALIGN_CENTER\n"
        "COLUMN EDITDEC\n KOMMA 3, READONLY, KASSASTIL, FUNTEXT 2 'Wert'\n"
        "INFOCOLUMN\n CXMIN 30, KASSASTIL\n"
        "STATICELEMENT GROUPBOX\n XPOS 1, TITLE 'Rahmen', KASSASTIL, COLORBACKGROUND TRANSPARENT\n"
        "STATICELEMENT FRAME\n XPOS 7\n"  // an unknown static kind is dropped with its lines
        "MASK\n CXMIN 333\n"              // a MASK line returns to the mask level
        "ELEMENT EDITINT\n YPOS 4\n"
        "ENDMASK\n");
    ASSERT_EQ(mask.elements.size(), 2u);
    const MaskElement& table = mask.elements[0];
    EXPECT_EQ(table.xPos, 2);
    ASSERT_EQ(table.columns.size(), 2u);
    EXPECT_EQ(table.columns[0].cxMin, 200);
    EXPECT_EQ(table.columns[0].title, "Format");
    EXPECT_EQ(table.columns[0].textAlign, ALIGN_LEFT);
    EXPECT_EQ(table.columns[1].number, 1);
    EXPECT_EQ(table.columns[1].kind, ColumnKind::EditDec);
    EXPECT_EQ(table.columns[1].komma, 3);
    EXPECT_EQ(table.columns[1].cyMin, 24);
    EXPECT_EQ(table.columns[1].colorBackground, Palette().LightGray());
    EXPECT_EQ(table.columns[1].funText[2], "Wert");
    ASSERT_EQ(table.infoColumns.size(), 1u);
    EXPECT_EQ(table.infoColumns[0].cxMin, 30);
    EXPECT_EQ(table.infoColumns[0].cyMin, 24);
    EXPECT_EQ(table.infoColumns[0].fontWeight, 700);
    ASSERT_EQ(mask.statics.size(), 1u);
    EXPECT_EQ(mask.statics[0].xPos, 1);
    EXPECT_EQ(mask.statics[0].title, "Rahmen");
    EXPECT_EQ(mask.statics[0].fontHeight, 20);
    EXPECT_EQ(mask.statics[0].colorBackground, Palette().LightGray());
    EXPECT_EQ(mask.cxMin, 333);
    EXPECT_EQ(mask.elements[1].yPos, 4);
    EXPECT_EQ(mask.elements[1].number, 1);
}

TEST(LoadMask, ColumnDefaultsFollowKindAndTable)
{
    CMask mask = MaskFromText(
        "MASK\nELEMENT TABELLE\n FONTHEIGHT BIG, COLORBACKGROUND 1 2 3\n"
        "COLUMN MENUDTMBUTTON\nCOLUMN COMBOTEXT\nCOLUMN MENUDECBUTTON\nCOLUMN MENUBOOLBUTTON\n");
    ASSERT_EQ(mask.elements.size(), 1u);
    const auto& columns = mask.elements[0].columns;
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_EQ(columns[0].cxMin, 110);
    EXPECT_EQ(columns[0].fontHeight, 16);
    EXPECT_EQ(columns[0].colorBackground, 0x030201u);
    EXPECT_EQ(columns[0].colorForeground, Palette().Black());
    EXPECT_EQ(columns[1].cyMin, 21);
    EXPECT_EQ(columns[2].komma, 2);
    EXPECT_EQ(columns[3].textAlign, ALIGN_CENTER);
    EXPECT_EQ(columns[3].cxMin, 20);
}

TEST(LoadMask, TextsAreCutToTheirFields)
{
    std::string longText(700, 'x');
    CMask mask =
        MaskFromText("MASK\nTITLE " + longText + "\nELEMENT EDITTEXT\nTEXTVALUE " + longText +
                     ", HELPTEXT " + longText + ", FONTFACE " + longText + "\n");
    EXPECT_EQ(mask.title.size(), 199u);
    ASSERT_EQ(mask.elements.size(), 1u);
    // The line is cut to 499 characters first: "TEXTVALUE " leaves 489 for the text.
    EXPECT_EQ(mask.elements[0].textValue.size(), 489u);
    EXPECT_TRUE(mask.elements[0].helpText.empty());

    // Cut in characters, not bytes: 300 umlauts (one byte each on disk) keep 299.
    std::string umlauts(300, '\xFC');
    mask = MaskFromText("MASK\nELEMENT EDITTEXT\nHELPTEXT " + umlauts + "\n");
    std::string expected;
    for (int i = 0; i < 299; ++i)
        expected += "\xC3\xBC";
    EXPECT_EQ(mask.elements[0].helpText, expected);
}

TEST(LoadMask, InputBeyondTheLimitsIsDropped)
{
    std::string text = "MASK\n";
    for (int i = 0; i < 301; ++i)
        text += "ELEMENT EDITTEXT\n XPOS " + std::to_string(i % 100) + ", YPOS " +
                std::to_string(i / 100) + "\n";
    text += "COLUMN EDITTEXT\n";  // belongs to the dropped element 301
    for (int i = 0; i < 101; ++i)
        text += "STATICELEMENT GROUPBOX\n TITLE 'G" + std::to_string(i) + "'\n";
    text += "ELEMENT TABELLE\n";
    CMask mask = MaskFromText(text);
    ASSERT_EQ(mask.elements.size(), 300u);
    EXPECT_EQ(mask.elements[299].xPos, 99);
    EXPECT_EQ(mask.elements[299].yPos, 2);
    EXPECT_EQ(mask.elements[299].kind, ElementKind::EditText);
    EXPECT_TRUE(mask.elements[299].columns.empty());
    ASSERT_EQ(mask.statics.size(), 100u);
    EXPECT_EQ(mask.statics[99].title, "G99");

    text = "MASK\nELEMENT TABELLE\n";
    for (int i = 0; i < 101; ++i)
        text += "COLUMN EDITINT\n CXMIN " + std::to_string(i) + "\n";
    for (int i = 0; i < 13; ++i)
        text += "INFOCOLUMN\n CXMIN " + std::to_string(i) + "\n";
    mask = MaskFromText(text);
    ASSERT_EQ(mask.elements[0].columns.size(), 100u);
    EXPECT_EQ(mask.elements[0].columns[99].cxMin, 99);
    ASSERT_EQ(mask.elements[0].infoColumns.size(), 12u);
    EXPECT_EQ(mask.elements[0].infoColumns[11].cxMin, 11);

    mask = MaskFromText("MASK\nCOLUMN EDITTEXT\n CXMIN 5\nINFOCOLUMN\n CXMIN 6\n");
    EXPECT_EQ(mask.cxMin, 100);  // columns without a table are dropped with their lines
}

TEST(LoadMask, GarbageGivesADefinedResult)
{
    std::mt19937 random(4);
    for (int round = 0; round < 300; ++round) {
        std::string text = round % 2 ? "MASK\n" : "";
        int length = static_cast<int>(random() % 3000);
        for (int i = 0; i < length; ++i) {
            // Mostly the language's own characters, so that lines get far into the reader.
            static const char alphabet[] = "ELEMNTCOLUMASKXPOSYINF ,'()0123456789\n\r;\t-";
            text += random() % 4 ? alphabet[random() % (sizeof alphabet - 1)]
                                 : static_cast<char>(random() % 256);
        }
        int code = -1;
        CMask mask = MaskFromText(text, &code);
        EXPECT_GE(code, kLoadMaskRead);
        EXPECT_LE(code, kLoadMaskUnknownKind);
        EXPECT_LE(mask.elements.size(), 300u);
        for (const auto& e : mask.elements) {
            ASSERT_LE(e.xPos + e.cxPos, 100);
            ASSERT_LE(e.yPos + e.cyPos, 100);
            ASSERT_GE(e.cxPos, 1);
        }
    }
}

}  // namespace
}  // namespace kivrano

// LoadMask: reads a mask text line by line into the records of a CMask. The first characters of
// a trimmed line decide what it is (MASK, ELEMENT, STATICELEMENT, INFOCOLUMN, COLUMN, or an
// attribute line of the current level); ENDMASK or the end of the text ends the mask.
#include "mask/lang/load_mask.h"

#include "mask/lang/mask_palette.h"
#include "mask/lang/mask_records.h"
#include "mask/lang/mask_source.h"
#include "mask/lang/mask_text.h"
#include "system/program_folders.h"

#include <fstream>

namespace kivrano {

namespace {

using masktext::Trim;

bool StartsWith(std::string_view text, std::string_view prefix)
{
    return text.substr(0, prefix.size()) == prefix;
}

// The kind word of an ELEMENT, STATICELEMENT or COLUMN line: its second word, up to a blank or
// a comma (attributes on these lines are not read).
std::string_view KindWord(std::string_view line)
{
    std::string_view word = masktext::Word(line, 1);
    return word.substr(0, word.find(','));
}

class MaskReader {
public:
    MaskReader(CMask& mask, const MaskPalette& palette) : mask_(mask), palette_(palette) {}

    // Handles one trimmed line; false when the line names an unknown element or column kind.
    bool HandleLine(std::string_view line)
    {
        if (StartsWith(line, "MASK")) {
            level_ = Level::Mask;
        } else if (StartsWith(line, "ELEMENT")) {
            return StartElement(KindWord(line));
        } else if (StartsWith(line, "STATICELEMENT")) {
            StartStatic(KindWord(line));
        } else if (StartsWith(line, "INFOCOLUMN")) {
            StartInfoColumn();
        } else if (StartsWith(line, "COLUMN")) {
            return StartColumn(KindWord(line));
        } else {
            for (std::string_view token : masktext::SplitTokens(line))
                HandleToken(masktext::ReplaceCharacterCodes(token));
        }
        return true;
    }

private:
    // Discard: the record of the current line was dropped (beyond a limit, or no owner), so the
    // attribute lines after it are dropped too.
    enum class Level { Mask, Element, Static, Column, InfoColumn, Discard };

    bool StartElement(std::string_view word)
    {
        auto kind = ElementKindFromWord(word);
        if (!kind)
            return false;
        element_ = -1;
        level_ = Level::Discard;
        if (mask_.elements.size() >= static_cast<std::size_t>(kMaxMaskElements))
            return true;
        int number = static_cast<int>(mask_.elements.size());
        mask_.elements.push_back(maskreader::MakeElement(*kind, number, palette_));
        element_ = number;
        level_ = Level::Element;
        return true;
    }

    void StartStatic(std::string_view word)
    {
        auto kind = StaticKindFromWord(word);
        level_ = Level::Discard;
        if (!kind || mask_.statics.size() >= static_cast<std::size_t>(kMaxStaticElements))
            return;
        int number = static_cast<int>(mask_.statics.size());
        mask_.statics.push_back(maskreader::MakeStaticElement(*kind, number, palette_));
        level_ = Level::Static;
    }

    bool StartColumn(std::string_view word)
    {
        auto kind = ColumnKindFromWord(word);
        if (!kind)
            return false;
        level_ = Level::Discard;
        if (element_ < 0)
            return true;
        MaskElement& table = mask_.elements[element_];
        if (table.columns.size() >= static_cast<std::size_t>(kMaxTableColumns))
            return true;
        table.columns.push_back(maskreader::MakeColumn(*kind, table, palette_));
        level_ = Level::Column;
        return true;
    }

    void StartInfoColumn()
    {
        level_ = Level::Discard;
        if (element_ < 0)
            return;
        MaskElement& table = mask_.elements[element_];
        if (table.infoColumns.size() >= static_cast<std::size_t>(kMaxInfoColumns))
            return;
        table.infoColumns.push_back(maskreader::MakeInfoColumn(table, palette_));
        level_ = Level::InfoColumn;
    }

    void HandleToken(std::string_view token)
    {
        switch (level_) {
            case Level::Mask: maskreader::ApplyMaskKeywords(mask_, token, palette_); break;
            case Level::Element:
                maskreader::ApplyElementKeywords(mask_.elements[element_], token, palette_);
                break;
            case Level::Static:
                maskreader::ApplyStaticKeywords(mask_.statics.back(), token, palette_);
                break;
            case Level::Column:
                maskreader::ApplyColumnKeywords(mask_.elements[element_].columns.back(), token,
                                                palette_);
                break;
            case Level::InfoColumn:
                maskreader::ApplyInfoColumnKeywords(mask_.elements[element_].infoColumns.back(),
                                                    token, palette_);
                break;
            case Level::Discard: break;
        }
    }

    CMask& mask_;
    const MaskPalette& palette_;
    Level level_ = Level::Mask;
    int element_ = -1;  // the element COLUMN and INFOCOLUMN lines attach to
};

// Spans are cut so that every element and static element stays inside the 100 x 100 grid.
void KeepInsideGrid(CMask& mask)
{
    for (auto& element : mask.elements) {
        element.cxPos = std::min(element.cxPos, kGridSize - element.xPos);
        element.cyPos = std::min(element.cyPos, kGridSize - element.yPos);
    }
    for (auto& element : mask.statics) {
        element.cxPos = std::min(element.cxPos, kGridSize - element.xPos);
        element.cyPos = std::min(element.cyPos, kGridSize - element.yPos);
    }
}

// Reads the text from `source` into `mask`, which holds its defaults.
int ReadMask(CMask& mask, MaskLineSource& source)
{
    auto first = source.NextLine();
    if (!first)
        return kLoadMaskNoText;
    if (!StartsWith(Trim(*first), "MASK"))
        return kLoadMaskNotAMask;

    const MaskPalette palette = CurrentMaskPalette();
    MaskReader reader(mask, palette);
    while (auto line = source.NextLine()) {
        std::string_view trimmed = Trim(*line);
        if (StartsWith(trimmed, "ENDMASK"))
            break;
        if (!reader.HandleLine(trimmed)) {
            // An unknown kind: skipping the line would renumber what follows, so the mask is
            // refused as a whole and left empty.
            CMask empty;
            empty.firstStringId = mask.firstStringId;
            empty.maskFileName = mask.maskFileName;
            empty.moduleContext = mask.moduleContext;
            empty.helpContext = mask.helpContext;
            empty.color = palette.LightGray();
            mask = std::move(empty);
            return kLoadMaskUnknownKind;
        }
    }
    KeepInsideGrid(mask);
    return kLoadMaskRead;
}

}  // namespace

std::filesystem::path MaskFolder()
{
    return FolderPath("", kFolderMasks);
}

void SetMaskFolder(const std::filesystem::path& folder)
{
    SetFolderOverride(kFolderMasks, folder.string());
}

int LoadMask(CMask& mask, int firstStringId, const std::string& maskFileName, int moduleContext,
             int helpContext)
{
    mask.firstStringId = firstStringId;
    mask.maskFileName = maskFileName;
    mask.moduleContext = moduleContext;
    mask.helpContext = helpContext;
    mask.color = CurrentMaskPalette().LightGray();
    if (!maskFileName.empty()) {
        std::ifstream file(FolderPath(maskFileName + ".msk", kFolderMasks), std::ios::binary);
        if (file) {
            FileLineSource source(file);
            return ReadMask(mask, source);
        }
    }
    if (firstStringId == 0)
        return kLoadMaskNoText;
    StringTableLineSource source(firstStringId);
    return ReadMask(mask, source);
}

int LoadMaskFile(CMask& mask, const std::filesystem::path& path)
{
    mask.maskFileName = path.stem().string();
    mask.color = CurrentMaskPalette().LightGray();
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error))
        return kLoadMaskNoText;
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return kLoadMaskNoText;
    FileLineSource source(file);
    return ReadMask(mask, source);
}

int LoadMaskFromFileBytes(CMask& mask, std::span<const std::uint8_t> bytes)
{
    mask.color = CurrentMaskPalette().LightGray();
    FileLineSource source(bytes);
    return ReadMask(mask, source);
}

}  // namespace kivrano

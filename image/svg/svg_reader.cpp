// ReadSvg: scans an SVG file tag by tag and keeps the shapes of the supported subset as a flat
// list of elements with their colours, styles and combined transforms.
#include "image/svg/svg_parse.h"
#include "system/encoding.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <unordered_map>

namespace kivrano {
namespace {

using namespace svg;

// The position of a name plus one is used as the element type, both when a shape opens in OnShape
// and when its end tag is matched, so this order has to agree with the type constants that
// ReadGeometry switches on.
constexpr std::array<std::string_view, 8> kShapeNames = {"path",    "line",     "rect",    "circle",
                                                         "ellipse", "polyline", "polygon", "text"};
// Containers whose content is never drawn by itself.
constexpr std::array<std::string_view, 7> kHiddenContainers = {
    "defs", "symbol", "clippath", "mask", "pattern", "marker", "font"};
// A small drawing is enlarged by doubling until its view box is at least this big both ways.
constexpr int kMinViewBox = 200;
// Upper bound on the doubling in Finish: the factor goes 1, 2, 4 … and stops at 65536, at most 16
// doublings.
constexpr double kMaxFactor = 65536;
// Caps each view box side before and after enlarging, so the conversions to int in Finish stay in
// range.
constexpr double kMaxViewBox = 1e7;
// Limits style sheet text gathered outside a CDATA block to 1 MiB.
constexpr std::size_t kMaxStyleText = 1 << 20;

// Only space and tab are needed, because Scan has already turned line breaks, form feeds and tabs
// into spaces before any tag or text is kept.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t';
}

// One finished tag as written and lower-cased (same length, so positions agree).
struct Tag {
    std::string text;
    std::string lower;
    // Ends at the first space, tab or '/', so "rect/" and "rect x='1'" both give "rect".
    std::string_view name;  // the element name in `lower`, after a leading '/'
    bool closing = false;   // </name>
    bool selfClosing = false;
    // True only when white space follows the name; OnSvg and OnShape act only on tags that have
    // it.
    bool hasAttributes = false;
};

// Example: "rect x='1'/" gives name "rect", attributes and self-closing; "/g" gives a closing tag
// named "g"; "br/" gives name "br" without attributes.
Tag MakeTag(std::string text)
{
    Tag tag;
    tag.text = std::move(text);
    tag.lower = Lower(tag.text);
    std::string_view rest = tag.lower;
    tag.closing = rest.starts_with('/');
    if (tag.closing)
        rest.remove_prefix(1);
    // A name running to the end makes find_first_of return npos, which min turns into the length.
    const std::size_t end = std::min(rest.find_first_of(" \t/"), rest.size());
    tag.name = rest.substr(0, end);
    tag.hasAttributes = end < rest.size() && IsSpace(rest[end]);
    tag.selfClosing = !tag.closing && !tag.lower.empty() && tag.lower.back() == '/';
    return tag;
}

// The value of attribute `name` as written: the text between the quotes after "name=", the name
// standing after white space so that "width" does not match inside "stroke-width".
std::optional<std::string_view> Attribute(const Tag& tag, std::string_view name)
{
    // The name is searched in the lower-cased copy so it matches in any case, while the value is
    // cut from the original text, keeping its case; both strings have equal length.
    const std::string_view lower = tag.lower;
    for (std::size_t at = lower.find(name); at != std::string_view::npos;
         at = lower.find(name, at + 1)) {
        // Example: in "stroke-width='2' width='5'" the first hit is preceded by '-' and skipped;
        // the second follows a space and is taken.
        if (at == 0 || !IsSpace(lower[at - 1]))
            continue;
        std::size_t pos = at + name.size();
        while (pos < lower.size() && IsSpace(lower[pos]))
            ++pos;
        if (pos >= lower.size() || lower[pos] != '=')
            continue;
        ++pos;
        while (pos < lower.size() && IsSpace(lower[pos]))
            ++pos;
        // Unquoted values are not accepted; the search goes on to the next occurrence.
        if (pos >= lower.size() || (lower[pos] != '"' && lower[pos] != '\''))
            continue;
        // The value ends at the next quote of the same kind, so a double-quoted value may hold
        // single quotes.
        const std::size_t close = lower.find(lower[pos], pos + 1);
        if (close == std::string_view::npos)
            return std::nullopt;  // unterminated value
        return std::string_view(tag.text).substr(pos + 1, close - pos - 1);
    }
    return std::nullopt;
}

// A missing attribute reads as 0; any unit after the number is dropped by LeadingNumber.
double NumberAttribute(const Tag& tag, std::string_view name)
{
    const auto value = Attribute(tag, name);
    return value ? LeadingNumber(*value) : 0.0;
}

// Collapses runs of white space to one space and trims the ends, as text content is shown.
std::string CollapseSpaces(std::string_view text)
{
    // Example: "  a   b " becomes "a b": leading blanks are skipped while the output is empty, a
    // run adds one space, and a trailing one is removed.
    std::string out;
    for (char c : text) {
        if (IsSpace(c)) {
            if (!out.empty() && out.back() != ' ')
                out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && out.back() == ' ')
        out.pop_back();
    return out;
}

// Used once per read: Scan feeds every tag and text run into the drawing, then Finish sizes the
// view box and decides success.
class Reader {
public:
    explicit Reader(SvgDrawing& drawing) : d_(drawing) {}

    void Scan(std::string_view content);
    bool Finish();

private:
    // Each entry holds the combined state of itself and all groups around it, so popping one
    // restores the outer state exactly.
    struct Group {
        SvgMatrix matrix = kSvgIdentity;  // all open groups' transforms combined
        bool hasMatrix = false;
        SvgStyleClass style;  // the style properties the open groups set
    };

    void OnTag(const Tag& tag);
    void AddStyleSheet(std::string_view sheet);
    void OnSvg(const Tag& tag);
    void OnShape(const Tag& tag, int type);
    void ReadGeometry(const Tag& tag, SvgElement& element);
    SvgStyleClass StyleOf(const Tag& tag, bool withFonts) const;
    void ReadStyle(const Tag& tag, SvgElement& element);
    void Store();
    void PushGroup(const Tag& tag);
    void PopGroup();

    SvgDrawing& d_;
    bool seenSvg_ = false, inSvg_ = false, inStyle_ = false;
    // Depth of open hidden containers; shapes are only kept while it is zero.
    int hiddenDepth_ = 0;
    int svgDepth_ = 0;
    std::vector<Group> groups_;
    int droppedGroups_ = 0;  // groups beyond the limit, so their end tags pop nothing
    // The shape whose start tag has been seen but that is not stored yet; text content is gathered
    // while it is a text element.
    std::optional<SvgElement> open_;
    std::string textContent_;
    std::string styleText_;
    // Shared by every path, polyline and polygon of the drawing, so all of them together add at
    // most kSvgMaxSegments segments.
    std::size_t segmentBudget_ = kSvgMaxSegments;
    // Class name to index in the drawing's style classes; when a name is defined twice, the first
    // definition stays the one looked up.
    std::unordered_map<std::string, std::size_t> classIndex_;
    bool hasViewBox_ = false;
    double viewWidth_ = 0, viewHeight_ = 0;
};

// One pass: characters between '<' and '>' form a tag, while text outside tags goes to an open
// text element or an open style block.
void Reader::Scan(std::string_view content)
{
    std::string tag;
    bool inTag = false;
    for (std::size_t i = 0; i < content.size(); ++i) {
        char c = content[i];
        // Line breaks separate words like spaces do.
        if (c == '\n' || c == '\r' || c == '\f' || c == '\t')
            c = ' ';
        if (c == '<' && content.substr(i, 4) == "<!--") {
            // A comment hides everything up to its end, tags included.
            const std::size_t end = content.find("-->", i + 4);
            // Points at the final '>' so that the loop's increment steps past it; an unterminated
            // comment swallows the rest of the input.
            i = end == std::string_view::npos ? content.size() : end + 2;
            inTag = false;
        } else if (c == '<' && content.substr(i, 9) == "<![CDATA[") {
            // Character data may hold '<' and '>'; it ends only at "]]>".
            const std::size_t end = content.find("]]>", i + 9);
            const std::size_t stop = end == std::string_view::npos ? content.size() : end;
            // Passed on as a tag so OnTag can tell it from ordinary ones; example:
            // "<![CDATA[.a{fill:red}]]>" gives the tag text "![CDATA[.a{fill:red}]]", whose "]]"
            // OnTag strips again with rfind.
            OnTag(MakeTag(std::string(content.substr(i + 1, stop - i - 1)) + "]]"));
            i = end == std::string_view::npos ? content.size() : end + 2;
            inTag = false;
        } else if (c == '<') {
            inTag = true;
            tag.clear();
        } else if (c == '>' && inTag) {
            inTag = false;
            OnTag(MakeTag(std::move(tag)));
            tag.clear();
        } else if (inTag) {
            tag += c;
        } else if (open_ && open_->type == kSvgText && textContent_.size() <= kSvgMaxText * 4) {
            textContent_ += c;
        } else if (inStyle_ && styleText_.size() < kMaxStyleText) {
            styleText_ += c;  // a style sheet written without a CDATA block
        }
    }
}

void Reader::OnTag(const Tag& tag)
{
    // Character data only matters inside a style element; 8 is the length of "![cdata[".
    if (tag.lower.starts_with("![cdata[")) {
        if (inStyle_) {
            std::string_view sheet = std::string_view(tag.text).substr(8);
            sheet = sheet.substr(0, sheet.rfind("]]"));
            AddStyleSheet(sheet);
        }
        return;
    }
    // Declarations, document types and processing instructions carry nothing to draw.
    if (tag.lower.starts_with('!') || tag.lower.starts_with('?'))
        return;
    const auto shape = std::find(kShapeNames.begin(), kShapeNames.end(), tag.name);
    const bool hidden = std::find(kHiddenContainers.begin(), kHiddenContainers.end(), tag.name) !=
                        kHiddenContainers.end();
    // A closing shape tag stores the open element only when its type matches, so a stray end tag
    // of another shape does nothing.
    if (tag.closing) {
        if (tag.name == "svg")
            inSvg_ = --svgDepth_ > 0;
        else if (tag.name == "g")
            PopGroup();
        else if (tag.name == "style") {
            inStyle_ = false;
            AddStyleSheet(styleText_);
            styleText_.clear();
        } else if (hidden)
            hiddenDepth_ = std::max(0, hiddenDepth_ - 1);
        else if (shape != kShapeNames.end() && open_ &&
                 open_->type == shape - kShapeNames.begin() + 1)
            Store();
        return;
    }
    if (tag.name == "svg") {
        // The first svg element sets the drawing's size; nested ones only count their depth.
        if (!seenSvg_ && tag.hasAttributes)
            OnSvg(tag);
        // An svg tag without attributes before the first real one is not counted, so inSvg_ stays
        // false and nothing inside it is read.
        if (seenSvg_ && !tag.selfClosing)
            inSvg_ = ++svgDepth_ > 0;
        return;
    }
    // Content outside an svg element is ignored; a self-closing group, hidden container or style
    // has no end tag, so opening it would leave the group stack, hidden depth or style state
    // unbalanced.
    if (!inSvg_ || (tag.selfClosing && (tag.name == "g" || hidden || tag.name == "style")))
        return;
    if (tag.name == "g")
        PushGroup(tag);
    else if (hidden)
        ++hiddenDepth_;
    else if (tag.name == "style") {
        inStyle_ = true;
        styleText_.clear();
    } else if (shape != kShapeNames.end() && tag.hasAttributes && hiddenDepth_ == 0)
        OnShape(tag, static_cast<int>(shape - kShapeNames.begin()) + 1);
}

void Reader::AddStyleSheet(std::string_view sheet)
{
    // Only classes added by this sheet are indexed; ParseStyleSheet appends them after the known
    // ones and limits the total.
    const std::size_t known = d_.styleClasses.size();
    ParseStyleSheet(sheet, d_.styleClasses);
    for (std::size_t i = known; i < d_.styleClasses.size(); ++i)
        classIndex_.try_emplace(d_.styleClasses[i].name, i);
}

void Reader::OnSvg(const Tag& tag)
{
    seenSvg_ = true;
    // d_.unit is set only when a height is given, from the text after the height's number.
    std::string unit;
    if (const auto width = Attribute(tag, "width"))
        d_.width = LeadingNumber(*width, &unit);
    if (const auto height = Attribute(tag, "height")) {
        d_.height = LeadingNumber(*height, &unit);
        d_.unit = unit;
    }
    d_.x = NumberAttribute(tag, "x");
    d_.y = NumberAttribute(tag, "y");
    // Attribute names are matched lower-cased, so this finds "viewBox"; only the box's width and
    // height are kept, its origin is not.
    if (const auto box = Attribute(tag, "viewbox")) {
        const std::vector<double> numbers = Numbers(*box);
        if (numbers.size() >= 4) {
            hasViewBox_ = true;
            viewWidth_ = numbers[2];
            viewHeight_ = numbers[3];
        }
    }
}

void Reader::ReadGeometry(const Tag& tag, SvgElement& e)
{
    switch (e.type) {
        case kSvgPath:
            if (const auto data = Attribute(tag, "d"))
                ParsePathData(*data, e, segmentBudget_);
            break;
        case kSvgLine:
            e.x1 = NumberAttribute(tag, "x1");
            e.y1 = NumberAttribute(tag, "y1");
            e.x2 = NumberAttribute(tag, "x2");
            e.y2 = NumberAttribute(tag, "y2");
            break;
        case kSvgRect:
            e.width = NumberAttribute(tag, "width");
            e.height = NumberAttribute(tag, "height");
            e.rx = NumberAttribute(tag, "rx");
            e.ry = NumberAttribute(tag, "ry");
            // A rectangle also needs x and y, which it shares with text.
            [[fallthrough]];
        case kSvgText:
            e.x = NumberAttribute(tag, "x");
            e.y = NumberAttribute(tag, "y");
            break;
        // Circle falls through for its centre; rx and ry are read only for an ellipse.
        case kSvgCircle: e.r = NumberAttribute(tag, "r"); [[fallthrough]];
        case kSvgEllipse:
            e.cx = NumberAttribute(tag, "cx");
            e.cy = NumberAttribute(tag, "cy");
            if (e.type == kSvgEllipse) {
                e.rx = NumberAttribute(tag, "rx");
                e.ry = NumberAttribute(tag, "ry");
            }
            break;
        case kSvgPolyline:
        case kSvgPolygon:
            if (const auto points = Attribute(tag, "points"))
                ParsePoints(*points, e, segmentBudget_);
            e.closed = e.type == kSvgPolygon;
            break;
    }
}

// Classes apply in the order listed, a later one overriding an earlier; then the style attribute;
// then the stroke-width, stroke and fill attributes, which override both because they are parsed
// last.
SvgStyleClass Reader::StyleOf(const Tag& tag, bool withFonts) const
{
    SvgStyleClass style;
    if (const auto names = Attribute(tag, "class")) {
        std::string_view list = *names;
        while (!(list = Trim(list)).empty()) {
            const std::size_t end = std::min(list.find(' '), list.size());
            const auto known = classIndex_.find(std::string(list.substr(0, end)));
            if (known != classIndex_.end())
                MergeStyle(style, d_.styleClasses[known->second]);
            list.remove_prefix(end);
        }
    }
    if (const auto inline_ = Attribute(tag, "style"))
        ParseDeclarations(*inline_, style);
    for (std::string_view name : {"stroke-width", "stroke", "fill"})
        if (const auto value = Attribute(tag, name))
            ParseDeclarations(std::string(name) + ":" + std::string(*value), style);
    if (withFonts)
        for (std::string_view name : {"font-size", "font-style", "font-weight", "font-family"})
            if (const auto value = Attribute(tag, name))
                ParseDeclarations(std::string(name) + ":" + std::string(*value), style);
    return style;
}

void Reader::ReadStyle(const Tag& tag, SvgElement& e)
{
    // What the open groups set comes first; the element's own class, style and attributes win.
    int sets = groups_.empty() ? 0 : ApplyStyle(groups_.back().style, e);
    sets |= ApplyStyle(StyleOf(tag, e.type == kSvgText), e);
    // Text always draws both fill and stroke, with the stroke in the fill colour, whatever the
    // style said.
    if (e.type == kSvgText) {
        e.fillOn = e.strokeOn = true;
        e.stroke = e.fill;
    } else if ((sets & kSvgSetsStroke) && e.strokeOn && !(sets & kSvgSetsStrokeWidth)) {
        e.strokeWidth = 1;  // a stroke colour alone draws the default one-unit line
    }
}

void Reader::OnShape(const Tag& tag, int type)
{
    SvgElement e;
    e.type = type;
    ReadGeometry(tag, e);
    ReadStyle(tag, e);
    // Without an open group, a default Group gives the identity matrix and no matrix flag.
    const Group outer = groups_.empty() ? Group{} : groups_.back();
    const auto transform = Attribute(tag, "transform");
    e.hasMatrix = outer.hasMatrix || transform.has_value();
    // The element's own transform is combined after the groups' combined matrix.
    e.matrix = transform ? Multiply(outer.matrix, ParseTransform(*transform)) : outer.matrix;
    // A shape still open when the next one starts is replaced without being stored.
    open_ = std::move(e);
    textContent_.clear();
    // A self-closing shape gets no end tag, so it is stored at once.
    if (tag.selfClosing)
        Store();
}

void Reader::Store()
{
    if (open_->type == kSvgText)
        open_->text = CutUtf8(CollapseSpaces(textContent_), kSvgMaxText);
    // Elements beyond kSvgMaxElements are dropped, but the open element is still cleared.
    if (d_.elements.size() < kSvgMaxElements)
        d_.elements.push_back(std::move(*open_));
    open_.reset();
    textContent_.clear();
}

void Reader::PushGroup(const Tag& tag)
{
    // Groups past kSvgMaxGroups are counted instead of pushed; their transforms and styles are
    // lost.
    if (static_cast<int>(groups_.size()) >= kSvgMaxGroups) {
        ++droppedGroups_;
        return;
    }
    // Starting from a copy of the enclosing group makes transforms and styles accumulate.
    Group group = groups_.empty() ? Group{} : groups_.back();
    if (const auto transform = Attribute(tag, "transform")) {
        group.matrix = Multiply(group.matrix, ParseTransform(*transform));
        group.hasMatrix = true;
    }
    MergeStyle(group.style, StyleOf(tag, true));
    groups_.push_back(group);
}

void Reader::PopGroup()
{
    // Dropped groups are always the innermost ones, so their end tags come first and must pop
    // nothing.
    if (droppedGroups_ > 0)
        --droppedGroups_;
    else if (!groups_.empty())
        groups_.pop_back();
}

// Sets the view box and enlarges a drawing smaller than kMinViewBox by doubling its scale.
bool Reader::Finish()
{
    if (!seenSvg_)
        return false;
    // The view box size comes from the viewBox when one was read, otherwise from width and height.
    const double vx = std::clamp(hasViewBox_ ? viewWidth_ : d_.width, 0.0, kMaxViewBox);
    const double vy = std::clamp(hasViewBox_ ? viewHeight_ : d_.height, 0.0, kMaxViewBox);
    d_.viewX0 = d_.viewY0 = 0;
    d_.viewX1 = static_cast<int>(std::ceil(vx));
    d_.viewY1 = static_cast<int>(std::ceil(vy));
    double factor = 1;
    // Example: a 50×30 box becomes 101×61 at factor 2, 201×121 at 4 and 401×241 at 8, where both
    // sides reach 200; every element is then scaled by 8. A zero side skips the loop.
    while ((d_.viewX1 < kMinViewBox || d_.viewY1 < kMinViewBox) && vx > 0 && vy > 0 &&
           factor < kMaxFactor) {
        factor *= 2;
        d_.viewX1 = static_cast<int>(std::min(vx * factor + 1, kMaxViewBox));
        d_.viewY1 = static_cast<int>(std::min(vy * factor + 1, kMaxViewBox));
    }
    if (factor != 1) {
        for (SvgElement& e : d_.elements)
            ScaleElement(e, factor);
        // Width and height are cut to whole numbers but not multiplied by the factor.
        d_.width = std::trunc(d_.width);
        d_.height = std::trunc(d_.height);
    }
    d_.loaded = true;
    return true;
}

}  // namespace

bool SvgDrawing::ReadSvg(const std::string& name)
{
    // A drawing that is already loaded is never read over.
    if (name.empty() || loaded)
        return false;
    // Whatever extension the name has, the file read is the ".svg" one.
    const std::filesystem::path file = std::filesystem::path(name).replace_extension(".svg");
    std::error_code error;
    const auto size = std::filesystem::file_size(file, error);
    // Empty files and files over kSvgMaxFileBytes are refused before reading.
    if (error || size == 0 || size > kSvgMaxFileBytes)
        return false;
    std::ifstream in(file, std::ios::binary);
    std::string content(size, '\0');
    if (!in.read(content.data(), static_cast<std::streamsize>(size)))
        return false;
    return ReadSvgText(content);
}

bool SvgDrawing::ReadSvgText(std::string_view content)
{
    if (loaded || content.empty() || content.size() > kSvgMaxFileBytes)
        return false;
    // Cleared before reading and again on failure, so a failed read leaves no partial drawing
    // behind.
    ClearSvg();
    Reader reader(*this);
    // The file is read as UTF-8, or as Windows-1252 when it is not well-formed UTF-8.
    reader.Scan(Utf8OrWindows1252ToUtf8(content));
    if (reader.Finish())
        return true;
    ClearSvg();
    return false;
}

void SvgDrawing::ClearSvg()
{
    loaded = rendering = false;
    width = height = x = y = 0;
    unit.clear();
    viewX0 = viewY0 = viewX1 = viewY1 = 0;
    elements.clear();
    // Releases the element memory rather than just emptying the list.
    elements.shrink_to_fit();
    styleClasses.clear();
    renderOverride = SvgElement{};
    renderPicture.Release();
}

}  // namespace kivrano

// The keyboard rules of a mask on its records (see navigation.h).
#include "mask/ui/navigation.h"

#include "mask/elements/key_codes.h"
#include "resources/resources.h"

namespace kivrano {

namespace {

bool Valid(const CMask& mask, int element)
{
    return element >= 0 && element < static_cast<int>(mask.elements.size());
}

int Neighbour(const MaskElement& e, int key)
{
    switch (key) {
        case KeyLeft: return e.neighbourLeft;
        case KeyRight: return e.neighbourRight;
        case KeyUp: return e.neighbourUp;
        case KeyDown: return e.neighbourDown;
        default: return -1;
    }
}

std::string Resource(int id)
{
    return std::string(ResourceString(id));
}

}  // namespace

bool Focusable(const CMask& mask, int element)
{
    return Valid(mask, element) && mask.elements[element].enabled &&
           !mask.elements[element].readOnly;
}

int NavigationTarget(const CMask& mask, int element, int key)
{
    if (!Valid(mask, element))
        return -1;
    const MaskElement& e = mask.elements[element];
    const int count = static_cast<int>(mask.tabOrder.size());
    switch (key) {
        case KeyLeft:
        case KeyRight:
        case KeyUp:
        case KeyDown: {
            int target = Neighbour(e, key);
            // Walk on in the same direction past disabled and read-only elements; the steps are
            // bounded so that a broken neighbour chain cannot loop.
            for (int steps = 0; target >= 0 && !Focusable(mask, target); ++steps) {
                if (!Valid(mask, target) || steps > kMaxMaskElements)
                    return -1;
                target = Neighbour(mask.elements[target], key);
            }
            return Valid(mask, target) ? target : -1;
        }
        case KeyPageUp: return count > 0 && e.tabPosition > 0 ? mask.tabOrder.front() : -1;
        case KeyPageDown:
            return count > 0 && e.tabPosition >= 0 && e.tabPosition < count - 1
                       ? mask.tabOrder.back()
                       : -1;
        case KeyTab:
        case KeyBackTab: {
            if (count == 0)
                return -1;
            const int step = key == KeyTab ? 1 : count - 1;
            int position = e.tabPosition >= 0 && e.tabPosition < count
                               ? e.tabPosition
                               : (key == KeyTab ? count - 1 : 0);
            for (int i = 0; i < count; ++i) {
                position = (position + step) % count;
                int candidate = mask.tabOrder[position];
                if (Focusable(mask, candidate))
                    return candidate;
            }
            return -1;
        }
        default: return -1;
    }
}

std::pair<int, int> RadioRun(const CMask& mask, int element)
{
    if (!Valid(mask, element) || mask.elements[element].kind != ElementKind::RadioButton)
        return {-1, -1};
    int first = element;
    while (first > 0 && mask.elements[first - 1].kind == ElementKind::RadioButton)
        --first;
    int last = element;
    const int size = static_cast<int>(mask.elements.size());
    while (last + 1 < size && mask.elements[last + 1].kind == ElementKind::RadioButton)
        ++last;
    return {first, last};
}

std::array<std::string, kFunctionKeySlots> ElementFunctionKeyTexts(
    const CMask& mask, int element, const std::array<std::string, kFunctionKeySlots>& kindTexts,
    bool comboDropped, bool suppressWindowMenu)
{
    std::array<std::string, kFunctionKeySlots> texts{};
    if (!Valid(mask, element))
        return texts;
    const MaskElement& e = mask.elements[element];
    texts[1] = Resource(12705);  // "Hilfe"
    if (!comboDropped && !suppressWindowMenu)
        texts[10] = Resource(12713);  // "Fenster-Menü"
    texts[12] = Resource(12714);      // "Einstellungen"
    texts[0] = Resource(12700);       // "Abbrechen"
    texts[14] = Resource(12701);      // "Weiter"
    texts[15] = Resource(12702);      // "Zurück"
    if (e.kind == ElementKind::PushButton)
        texts[13] = e.textValue;
    else if (Valid(mask, mask.defaultElement))
        texts[13] = mask.elements[mask.defaultElement].textValue;
    else
        texts[13] = Resource(12701);
    for (int slot = 0; slot < kFunctionKeySlots; ++slot) {
        if (!kindTexts[slot].empty())
            texts[slot] = kindTexts[slot] == "-" ? std::string() : kindTexts[slot];
    }
    for (int slot = 0; slot < kFunctionKeySlots; ++slot) {
        if (!e.funText[slot].empty())
            texts[slot] = e.funText[slot];
    }
    return texts;
}

std::array<std::string, kFunctionKeySlots> CellFunctionKeyTexts(const CMask& mask, int element,
                                                                int column, bool suppressWindowMenu)
{
    std::array<std::string, kFunctionKeySlots> texts{};
    if (!Valid(mask, element))
        return texts;
    const MaskElement& table = mask.elements[element];
    if (column < 0 || column >= static_cast<int>(table.columns.size()))
        return texts;
    const MaskColumn& cell = table.columns[static_cast<size_t>(column)];
    texts[1] = Resource(12705);  // "Hilfe"
    if (!suppressWindowMenu)
        texts[10] = Resource(12713);  // "Fenster-Menü"
    texts[12] = Resource(12714);      // "Einstellungen"
    texts[0] = Resource(12700);       // "Abbrechen"
    texts[14] = Resource(12701);      // "Weiter"
    texts[15] = Resource(12702);      // "Zurück"
    texts[13] = Resource(cell.kind == ColumnKind::MenuButton ? 12703 : 12704);
    for (int slot = 0; slot < kFunctionKeySlots; ++slot) {
        if (!cell.funText[static_cast<size_t>(slot)].empty())
            texts[static_cast<size_t>(slot)] = cell.funText[static_cast<size_t>(slot)];
    }
    return texts;
}

}  // namespace kivrano

// The factory of table windows and the bindings that wait for them.
#include "mask/table/table_windows.h"

#include "mask/lang/cmask.h"
#include "mask/table/tabelle.h"
#include "mask/ui/mask_frame.h"
#include "mask/ui/mask_manager.h"

#include <cstdint>
#include <map>
#include <set>
#include <utility>

namespace kivrano {

namespace {

struct PendingBinding {
    CellAccessor accessor;
    void* first = nullptr;
    std::size_t recordSize = 0;
    void* const* records = nullptr;
    int rowCount = 0;
};

// Bindings made before BuildMask, by the serial of their mask and the element number: neither can
// be reused by a later mask. The window takes its binding when it is built; bindings of masks that
// were closed unbuilt are dropped at the next binding.
using BindingKey = std::pair<std::uint64_t, int>;

std::map<BindingKey, PendingBinding>& Pending()
{
    static std::map<BindingKey, PendingBinding> pending;
    return pending;
}

void DropBindingsOfClosedMasks()
{
    const MaskManager& manager = MaskManager::Instance();
    std::set<std::uint64_t> open;
    for (int slot = 0; slot <= manager.TopSlot(); ++slot) {
        if (const MaskRuntime* runtime = manager.RuntimeAt(slot))
            open.insert(runtime->serial);
    }
    std::erase_if(Pending(),
                  [&open](const auto& entry) { return !open.contains(entry.first.first); });
}

void Apply(CTabelle& table, const PendingBinding& binding)
{
    if (binding.records)
        table.BindPointers(binding.accessor, binding.records, binding.rowCount);
    else
        table.Bind(binding.accessor, binding.first, binding.recordSize, binding.rowCount);
}

QWidget* MakeTable(QWidget* parent, ElementHost* host, const MaskElement& element)
{
    auto* table = new CTabelle(parent, host, element);
    auto* runtime = dynamic_cast<MaskRuntime*>(host);
    if (!runtime)
        return table;
    auto found = Pending().find({runtime->serial, element.number});
    if (found != Pending().end()) {
        Apply(*table, found->second);
        Pending().erase(found);
    }
    return table;
}

bool IsTable(const CMask& mask, int element)
{
    if (element < 0 || element >= static_cast<int>(mask.elements.size()))
        return false;
    const ElementKind kind = mask.elements[static_cast<std::size_t>(element)].kind;
    return kind == ElementKind::Tabelle || kind == ElementKind::PictureTable;
}

bool Bind(CMask& mask, int element, PendingBinding binding)
{
    if (!IsTable(mask, element) || !binding.accessor)
        return false;
    if (CTabelle* table = TableWindow(&mask, element)) {
        Apply(*table, binding);
        return true;
    }
    const MaskRuntime* runtime = MaskManager::Instance().RuntimeOf(&mask);
    if (!runtime)
        return false;  // not an open mask: no window will ever take the binding
    DropBindingsOfClosedMasks();
    Pending()[{runtime->serial, mask.elements[static_cast<std::size_t>(element)].number}] =
        std::move(binding);
    return true;
}

}  // namespace

void RegisterTableWindows()
{
    MaskManager& manager = MaskManager::Instance();
    manager.RegisterElementFactory(ElementKind::Tabelle, MakeTable);
    manager.RegisterElementFactory(ElementKind::PictureTable, MakeTable);
}

bool BindTable(CMask& mask, int element, CellAccessor accessor, void* first, std::size_t recordSize,
               int rowCount)
{
    return Bind(mask, element, {std::move(accessor), first, recordSize, nullptr, rowCount});
}

bool BindTablePointers(CMask& mask, int element, CellAccessor accessor, void* const* records,
                       int rowCount)
{
    return Bind(mask, element, {std::move(accessor), nullptr, 0, records, rowCount});
}

CTabelle* TableWindow(CMask* mask, int element)
{
    return mask ? Element<CTabelle>(mask, element) : nullptr;
}

}  // namespace kivrano

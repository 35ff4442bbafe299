// Lookup in the generated string and bitmap tables. Both tables are sorted by id, so a lookup is
// a binary search.
#include "resources/resources.h"

#include "resources/resource_tables.h"

#include <algorithm>

namespace kivrano {

namespace {

template <typename Entry>
const Entry* FindEntry(std::span<const Entry> table, int id)
{
    auto found = std::lower_bound(table.begin(), table.end(), id,
                                  [](const Entry& entry, int wanted) { return entry.id < wanted; });
    if (found == table.end() || found->id != id)
        return nullptr;
    return &*found;
}

}  // namespace

std::string_view ResourceString(int id)
{
    const auto* entry = FindEntry(resource_tables::Strings(), id);
    return entry ? std::string_view(entry->text, entry->length) : std::string_view();
}

bool HasResourceString(int id)
{
    return FindEntry(resource_tables::Strings(), id) != nullptr;
}

std::span<const std::uint8_t> ResourceBitmap(int id)
{
    const auto* entry = FindEntry(resource_tables::Bitmaps(), id);
    if (!entry)
        return {};
    return {entry->bytes, entry->length};
}

}  // namespace kivrano

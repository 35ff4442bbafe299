// The settings mask's special-format records and their cell accessor.
#include "app/settings_mask/special_format_rows.h"

#include "mask/table/table_binding.h"
#include "system/encoding.h"

#include <cstring>

namespace kivrano {

void SpecialFormatRows::Load(const Settings& settings)
{
    rows_ = {};
    for (int i = 0; i < kMaxSpecialFormats; ++i) {
        const SpecialFormat& format = settings.special_formats[static_cast<std::size_t>(i)];
        Row& row = rows_[static_cast<std::size_t>(i)];
        std::string name = format.name;
        CutToBytes(name, sizeof row.name - 1);
        std::memcpy(row.name, name.data(), name.size());
        row.pixel_x = format.pixel_x;
        row.pixel_y = format.pixel_y;
        row.printer_number = format.printer_number;
        row.landscape = format.landscape ? 1 : 0;
    }
}

void SpecialFormatRows::Store(Settings& settings) const
{
    int count = 0;
    for (const Row& row : rows_) {
        const std::size_t length = strnlen(row.name, sizeof row.name);
        if (length == 0)
            continue;
        SpecialFormat& format = settings.special_formats[static_cast<std::size_t>(count++)];
        format.name.assign(row.name, length);
        format.pixel_x = row.pixel_x;
        format.pixel_y = row.pixel_y;
        format.printer_number = row.printer_number;
        format.landscape = row.landscape != 0;
    }
    for (int i = count; i < kMaxSpecialFormats; ++i)
        settings.special_formats[static_cast<std::size_t>(i)] = SpecialFormat{};
    settings.special_format_count = count;
}

void* SpecialFormatRows::Accessor(int kind, int column, void* record, int* length)
{
    auto* row = static_cast<Row*>(record);
    if (kind != kDataColumn)
        return nullptr;
    switch (column) {
        case 0: *length = sizeof row->name; return row->name;
        case 1: return &row->pixel_x;
        case 2: return &row->pixel_y;
        case 3: return &row->printer_number;
        case 4: return &row->landscape;
        default: return nullptr;
    }
}

}  // namespace kivrano

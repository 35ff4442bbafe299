// The 30 special formats as the settings mask's table edits them: fixed-size records (a name of
// 100 characters, pixel X and Y, the printer number and the landscape flag) that the table reads
// and writes in place through its cell accessor, copied from and back to the settings.
#pragma once

#include "app/settings/settings.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace kivrano {

class SpecialFormatRows {
public:
    struct Row {
        char name[100];
        std::int32_t pixel_x;
        std::int32_t pixel_y;
        std::int32_t printer_number;
        std::uint8_t landscape;
    };

    // Every one of the 30 rows from the settings (rows beyond the count are empty).
    void Load(const Settings& settings);
    // Back into the settings: the rows with a name, in table order, and their number as the count.
    void Store(Settings& settings) const;

    void* First() { return rows_.data(); }
    static constexpr std::size_t RecordSize() { return sizeof(Row); }
    // The cell accessor of the table: name, pixel X, pixel Y, printer number, landscape.
    static void* Accessor(int kind, int column, void* record, int* length);

private:
    std::array<Row, kMaxSpecialFormats> rows_{};
};

}  // namespace kivrano

// The binding of a table to the application's records. The table copies nothing: it asks the
// cell accessor for the address of a field and reads or writes it in place.
//
// accessor(kind, column, record, &length) returns the address of a field of the record, or null
// when the record has no such field. kind 0 asks for a data column, 1 for an info column; column
// -1 asks for the row's font record (LINEFONTS) and -2 for its colour record (LINECOLORS). For a
// text field the accessor writes the field's size (characters including the terminator) through
// length.
//
// Records are either one block (address of the first record, record size) or, in pointer mode,
// an array of record addresses.
#pragma once

#include <cstddef>
#include <functional>

namespace kivrano {

constexpr int kDataColumn = 0;
constexpr int kInfoColumn = 1;
constexpr int kRowFontColumn = -1;
constexpr int kRowColorColumn = -2;

using CellAccessor = std::function<void*(int kind, int column, void* record, int* length)>;

// The colour record the accessor gives for column -2 (LINECOLORS): 0x00BBGGRR values.
struct RowColors {
    unsigned foreground = 0;
    unsigned background = 0xFFFFFF;
};

// The font record the accessor gives for column -1 (LINEFONTS).
struct RowFont {
    int height = 14;
    int weight = 400;
    unsigned char italic = 0;
    unsigned char underline = 0;
};

class TableBinding {
public:
    // Plain mode: rowCount records of recordSize bytes from first on.
    void Bind(CellAccessor accessor, void* first, std::size_t recordSize, int rowCount);
    // Pointer mode: rowCount record addresses.
    void BindPointers(CellAccessor accessor, void* const* records, int rowCount);
    void SetRowCount(int rowCount);
    void Unbind();

    bool IsBound() const { return static_cast<bool>(accessor_) && (first_ || records_); }
    int RowCount() const { return IsBound() ? rowCount_ : 0; }

    // The record of a row; null outside 0..RowCount() - 1 or when unbound.
    void* Record(int row) const;
    // The address of a field, null when there is none; length gets the text size the accessor
    // reported (0 when it reported none).
    void* Field(int kind, int row, int column, int* length) const;

private:
    CellAccessor accessor_;
    std::byte* first_ = nullptr;
    std::size_t recordSize_ = 0;
    void* const* records_ = nullptr;
    int rowCount_ = 0;
};

}  // namespace kivrano

// TableBinding: records in a block or through an array of pointers, fields through the accessor.
#include "mask/table/table_binding.h"

#include <algorithm>

namespace kivrano {

void TableBinding::Bind(CellAccessor accessor, void* first, std::size_t recordSize, int rowCount)
{
    accessor_ = std::move(accessor);
    first_ = static_cast<std::byte*>(first);
    recordSize_ = recordSize;
    records_ = nullptr;
    rowCount_ = std::max(rowCount, 0);
}

void TableBinding::BindPointers(CellAccessor accessor, void* const* records, int rowCount)
{
    accessor_ = std::move(accessor);
    first_ = nullptr;
    recordSize_ = 0;
    records_ = records;
    rowCount_ = std::max(rowCount, 0);
}

void TableBinding::SetRowCount(int rowCount)
{
    rowCount_ = std::max(rowCount, 0);
}

void TableBinding::Unbind()
{
    *this = TableBinding();
}

void* TableBinding::Record(int row) const
{
    if (!IsBound() || row < 0 || row >= rowCount_)
        return nullptr;
    if (records_)
        return records_[row];
    return first_ + static_cast<std::size_t>(row) * recordSize_;
}

void* TableBinding::Field(int kind, int row, int column, int* length) const
{
    int reported = 0;
    void* record = Record(row);
    void* field = record ? accessor_(kind, column, record, &reported) : nullptr;
    if (length)
        *length = field ? std::max(reported, 0) : 0;
    return field;
}

}  // namespace kivrano

// Fixed-size record block; see record_array.h.
#include "system/record_array.h"

#include <algorithm>
#include <cstring>

namespace kivrano {

namespace {

// Larger blocks are refused rather than risking an allocation failure or a size overflow.
constexpr long long kMaxBytes = 1LL << 31;

}  // namespace

bool RecordArray::Create(long long count, long long record_size)
{
    if (count_ > 0 || count <= 0 || record_size <= 0 || record_size > kMaxBytes ||
        count > kMaxBytes / record_size)
        return false;
    bytes_.assign(static_cast<std::size_t>(count * record_size), 0);
    count_ = count;
    record_size_ = record_size;
    return true;
}

bool RecordArray::Grow(long long more)
{
    if (count_ == 0 || more <= 0 || more > kMaxBytes / record_size_ - count_)
        return false;
    count_ += more;
    bytes_.resize(static_cast<std::size_t>(count_ * record_size_), 0);
    return true;
}

unsigned char* RecordArray::Get(long long index)
{
    if (index < 0 || index >= count_)
        return nullptr;
    return bytes_.data() + index * record_size_;
}

const unsigned char* RecordArray::Get(long long index) const
{
    if (index < 0 || index >= count_)
        return nullptr;
    return bytes_.data() + index * record_size_;
}

bool RecordArray::Set(long long index, const void* record)
{
    unsigned char* target = Get(index);
    if (target == nullptr || record == nullptr)
        return false;
    std::memmove(target, record, static_cast<std::size_t>(record_size_));
    return true;
}

bool RecordArray::Insert(long long index, const void* record)
{
    if (count_ == 0 || record == nullptr || index < 0 || index > count_ ||
        count_ + 1 > kMaxBytes / record_size_)
        return false;
    // Copy first: the record may point into the block, which the resize can move.
    std::vector<unsigned char> copy(static_cast<const unsigned char*>(record),
                                    static_cast<const unsigned char*>(record) + record_size_);
    bytes_.insert(bytes_.begin() + index * record_size_, copy.begin(), copy.end());
    ++count_;
    return true;
}

void RecordArray::Clear()
{
    std::fill(bytes_.begin(), bytes_.end(), 0);
}

void RecordArray::Free()
{
    bytes_.clear();
    bytes_.shrink_to_fit();
    count_ = 0;
    record_size_ = 0;
}

}  // namespace kivrano

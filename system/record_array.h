// A block of fixed-size records, zero-initialised, addressed by index from 0 (used by the
// listings and the list elements for their rows).
#pragma once

#include <cstddef>
#include <vector>

namespace kivrano {

class RecordArray {
public:
    // Fails (false) when records already exist or an argument is not positive.
    bool Create(long long count, long long record_size);
    // Appends more zeroed records; the old ones are kept. False without records or for more <= 0.
    bool Grow(long long more);
    // The record at index, or nullptr outside 0..Count() - 1.
    unsigned char* Get(long long index);
    const unsigned char* Get(long long index) const;
    // Copies record_size bytes from record into the record at index; false outside the range.
    bool Set(long long index, const void* record);
    // Inserts a record before index (index == Count() appends); false outside 0..Count().
    bool Insert(long long index, const void* record);
    // Zeroes every record.
    void Clear();
    // Releases the records; Create may be called again.
    void Free();

    long long Count() const { return count_; }
    long long RecordSize() const { return record_size_; }

private:
    std::vector<unsigned char> bytes_;
    long long count_ = 0;
    long long record_size_ = 0;
};

}  // namespace kivrano

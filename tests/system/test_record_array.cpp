// RecordArray: creation rules, growing, index checks and insertion.
#include "system/record_array.h"

#include <cstring>
#include <gtest/gtest.h>

namespace kivrano {
namespace {

struct Row {
    int id;
    char text[8];
};

Row MakeRow(int id)
{
    Row row{};
    row.id = id;
    std::snprintf(row.text, sizeof row.text, "r%d", id);
    return row;
}

int IdAt(const RecordArray& array, long long index)
{
    Row row;
    std::memcpy(&row, array.Get(index), sizeof row);
    return row.id;
}

TEST(RecordArray, CreateRefusesBadArgumentsAndASecondBlock)
{
    RecordArray array;
    EXPECT_FALSE(array.Create(0, sizeof(Row)));
    EXPECT_FALSE(array.Create(3, 0));
    EXPECT_FALSE(array.Create(-1, 4));
    EXPECT_FALSE(array.Create(1LL << 40, 1LL << 20));  // far too large
    ASSERT_TRUE(array.Create(3, sizeof(Row)));
    EXPECT_FALSE(array.Create(3, sizeof(Row)));
    EXPECT_EQ(array.Count(), 3);
    EXPECT_EQ(IdAt(array, 2), 0);  // zero-initialised
    array.Free();
    EXPECT_EQ(array.Count(), 0);
    EXPECT_EQ(array.Get(0), nullptr);
    EXPECT_TRUE(array.Create(1, 1));
}

TEST(RecordArray, GetSetGrowInsertKeepTheRecordsInOrder)
{
    RecordArray array;
    ASSERT_TRUE(array.Create(2, sizeof(Row)));
    Row first = MakeRow(1), second = MakeRow(2);
    ASSERT_TRUE(array.Set(0, &first));
    ASSERT_TRUE(array.Set(1, &second));
    EXPECT_FALSE(array.Set(2, &first));
    EXPECT_FALSE(array.Set(-1, &first));
    EXPECT_EQ(array.Get(2), nullptr);
    EXPECT_EQ(array.Get(-1), nullptr);

    ASSERT_TRUE(array.Grow(2));
    EXPECT_EQ(array.Count(), 4);
    EXPECT_EQ(IdAt(array, 0), 1);
    EXPECT_EQ(IdAt(array, 1), 2);
    EXPECT_EQ(IdAt(array, 3), 0);
    EXPECT_FALSE(array.Grow(0));

    Row inserted = MakeRow(9);
    ASSERT_TRUE(array.Insert(1, &inserted));
    EXPECT_EQ(array.Count(), 5);
    EXPECT_EQ(IdAt(array, 0), 1);
    EXPECT_EQ(IdAt(array, 1), 9);
    EXPECT_EQ(IdAt(array, 2), 2);
    ASSERT_TRUE(array.Insert(5, &inserted));  // at the end
    EXPECT_EQ(IdAt(array, 5), 9);
    EXPECT_FALSE(array.Insert(7, &inserted));
    // A record taken from the block itself may be inserted into it.
    ASSERT_TRUE(array.Insert(0, array.Get(1)));
    EXPECT_EQ(IdAt(array, 0), 9);
    EXPECT_EQ(IdAt(array, 3), 2);

    array.Clear();
    EXPECT_EQ(array.Count(), 7);
    EXPECT_EQ(IdAt(array, 1), 0);
}

TEST(RecordArray, NothingWorksWithoutABlock)
{
    RecordArray array;
    Row row = MakeRow(1);
    EXPECT_FALSE(array.Grow(1));
    EXPECT_FALSE(array.Insert(0, &row));
    EXPECT_FALSE(array.Set(0, &row));
    array.Clear();
    EXPECT_EQ(array.Count(), 0);
}

}  // namespace
}  // namespace kivrano

// The one list of the game's records: each field table names every field of its record once,
// in the record's order, and clearing the records leaves nothing behind.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <type_traits>
#include <vector>

#include "game/game_records.h"

namespace {

// The proof that a table misses no field, on a record made for it: an array field counts each
// element, and a missing bool is caught though the padding after it would hide its bytes.
struct Mixed {
    float x;
    bool a;
    bool b;
    std::int32_t values[3];
};
static_assert(ListsEveryField(std::tuple{Field{"x", &Mixed::x}, Field{"a", &Mixed::a},
                                         Field{"b", &Mixed::b}, Field{"values", &Mixed::values}}));
static_assert(!ListsEveryField(std::tuple{Field{"x", &Mixed::x}, Field{"a", &Mixed::a},
                                          Field{"values", &Mixed::values}}));
static_assert(!ListsEveryField(std::tuple{Field{"x", &Mixed::x}, Field{"a", &Mixed::a},
                                          Field{"b", &Mixed::b}}));

// Where each listed field lies in the first record of `records`, in the table's order.
template <typename Records, typename Table>
std::vector<std::ptrdiff_t> FieldOffsets(const Records& records, const Table& fields) {
    std::vector<std::ptrdiff_t> offsets;
    ForEachIndexedRecord(records, [&](int index, const auto& record) {
        if (index != 0) return;
        const auto* base = reinterpret_cast<const unsigned char*>(&record);
        ForEachField(record, fields, [&](const char*, const auto& value) {
            offsets.push_back(reinterpret_cast<const unsigned char*>(&value) - base);
        });
    });
    return offsets;
}

TEST(GameRecords, EachTableListsItsFieldsOnceInTheRecordsOrder) {
    std::set<std::string> names;
    ForEachPlayRecord([&](const char* name, const auto& pool, const auto& fields) {
        EXPECT_TRUE(names.insert(name).second) << name << " is listed twice";
        const std::vector<std::ptrdiff_t> offsets = FieldOffsets(pool, fields);
        ASSERT_FALSE(offsets.empty()) << name;
        for (std::size_t i = 1; i < offsets.size(); ++i)
            EXPECT_LT(offsets[i - 1], offsets[i]) << name << ": field " << i << " is out of order or twice";
        std::set<std::string> fields_named;
        ForEachIndexedRecord(pool, [&](int index, const auto& record) {
            if (index != 0) return;
            ForEachField(record, fields, [&](const char* field, const auto&) {
                EXPECT_TRUE(fields_named.insert(field).second) << name << "." << field << " named twice";
            });
        });
    });
}

TEST(GameRecords, ClearingLeavesEveryByteOfEveryRecordZero) {
    const auto fill = [](auto& bytes) { std::memset(&bytes, 0xA5, sizeof bytes); };
    ForEachPlayRecord([&](const char*, auto& records, const auto&) { fill(records); });
    fill(game_images);

    ClearGameRecords();

    const auto all_zero = [](const auto& bytes) {
        const auto* p = reinterpret_cast<const unsigned char*>(&bytes);
        for (std::size_t i = 0; i < sizeof bytes; ++i)
            if (p[i] != 0) return false;
        return true;
    };
    ForEachPlayRecord([&](const char* name, const auto& records, const auto&) {
        EXPECT_TRUE(all_zero(records)) << name;
    });
    EXPECT_TRUE(all_zero(game_images));
}

}  // namespace

#include "core/scan/FlatIndex.h"

#include <gtest/gtest.h>

TEST(FlatIndex, FindsEveryKeyThroughGrowthAndKeepsTheFirstValue) {
    FlatIndex index;
    EXPECT_EQ(index.find(42), nullptr);
    bool inserted = false;
    for (uint32_t i = 0; i < 20000; ++i) {
        // Keys that differ only in high bits land near each other: probing must go on.
        index.emplace(uint64_t(i) << 40 | 7, i, inserted);
        EXPECT_TRUE(inserted);
    }
    for (uint32_t i = 0; i < 20000; ++i) {
        const uint32_t* v = index.find(uint64_t(i) << 40 | 7);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(*v, i);
    }
    uint32_t& again = index.emplace(uint64_t(5) << 40 | 7, 999, inserted);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(again, 5u);
    EXPECT_EQ(index.find(8), nullptr);
}

// Callers compare the real keys along the chain an entry leads to.
TEST(FlatIndex, KeysFoldedAlikeShareAnEntry) {
    const uint64_t alike[][2] = {{0, 1}, {1ull << 32, 1}, {0x1234ull << 32 | 0x5678, 0x444C}};
    for (const auto& keys : alike) {
        FlatIndex index;
        bool inserted = false;
        index.emplace(keys[0], 10, inserted);
        EXPECT_TRUE(inserted);
        index.emplace(keys[1], 11, inserted);
        EXPECT_FALSE(inserted) << keys[0] << " " << keys[1];
        ASSERT_NE(index.find(keys[1]), nullptr);
        EXPECT_EQ(*index.find(keys[1]), 10u);
    }
}

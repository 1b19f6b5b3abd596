/*
 * Pins the hash StringHashTable computes and how its buckets behave: a second put of a key leaves
 * the first entry in place but hidden, and get gives an empty string for a key it lacks.
 */
#include "core/scan/Hashtable.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(HashTable, HashOfRotatesAndXors) {
    StringHashTable t(256);
    EXPECT_EQ(t.HashOf(u""), 0u);
    // The expected values agree with rotating the running hash two bits left before xoring in each
    // code unit: 'A' (65) gives 65, rotated to 260, xor 'B' (66) is 326, and 326 mod 256 buckets
    // is 70.
    EXPECT_EQ(t.HashOf(u"AB"), 326u);
    EXPECT_EQ(t.HashOf(u"AB") % 256, 70u);
    EXPECT_EQ(t.HashOf(u"abc"), 2043u);
    EXPECT_EQ(t.HashOf(u"abc") % 256, 251u);
    // Past 16 code units the first ones have rotated round and still count.
    EXPECT_NE(t.HashOf(u"a0123456789abcdefg"), t.HashOf(u"b0123456789abcdefg"));
    // At two bits per unit, sixteen units of 3 fill all 32 bits.
    EXPECT_EQ(t.HashOf(std::u16string(16, u'\x3')), 0xFFFFFFFFu);
}

TEST(HashTable, NewestEntryShadowsOlder) {
    StringHashTable t(4);
    t.Put(u"a", u"1");
    t.Put(u"a", u"2");
    EXPECT_EQ(t.Get(u"a"), u"2");
    EXPECT_TRUE(t.Modify(u"a", u"3"));
    EXPECT_EQ(t.Get(u"a"), u"3");
    t.Remove(u"a");
    EXPECT_EQ(t.Get(u"a"), u"1");
    t.Remove(u"a");
    EXPECT_EQ(t.Get(u"a"), u"");
    t.Remove(u"a"); // absent: no effect
}

TEST(HashTable, KeysAreCaseSensitiveAndModifyAddsNothing) {
    StringHashTable t(1); // one bucket: every key shares the chain
    t.Put(u"key", u"lower");
    t.Put(u"Key", u"upper");
    EXPECT_EQ(t.Get(u"key"), u"lower");
    EXPECT_EQ(t.Get(u"Key"), u"upper");
    EXPECT_FALSE(t.Modify(u"KEY", u"x"));
    EXPECT_EQ(t.Get(u"KEY"), u"");
    t.Remove(u"Key");
    EXPECT_EQ(t.Get(u"key"), u"lower");
}

TEST(HashTable, ClearKeepsBucketsForRefill) {
    StringHashTable t(8);
    for (int i = 0; i < 100; ++i) {
        t.Put(std::u16string(1, char16_t(u'A' + i % 26)) + char16_t(u'0' + i / 26), u"v");
    }
    t.Clear();
    EXPECT_EQ(t.Get(u"A0"), u"");
    t.Put(u"A0", u"again");
    EXPECT_EQ(t.Get(u"A0"), u"again");
}

TEST(HashTable, FewerThanOneBucketIsRefused) {
    EXPECT_THROW(StringHashTable(0), std::invalid_argument);
    EXPECT_THROW(StringHashTable(-3), std::invalid_argument);
}

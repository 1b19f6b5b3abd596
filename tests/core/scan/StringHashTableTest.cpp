/*
 * Covers StringHashTable's hash and its bucket chains, where a second put of a key leaves the
 * first entry in place but hidden, get and modify reach the newest, and remove uncovers the one
 * below.
 */
#include "core/scan/StringHashTable.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(StringHashTable, HashOfRotatesAndXors) {
    StringHashTable t(256);
    EXPECT_EQ(t.hashOf(u""), 0u);
    EXPECT_EQ(t.hashOf(u"AB"), 326u);
    EXPECT_EQ(t.hashOf(u"AB") % 256, 70u);
    // 'a' (97) rotated two bits left is 388, xor 'b' (98) is 486, rotated is 1944, xor 'c' (99) is
    // 2043, and 2043 mod 256 is 251.
    EXPECT_EQ(t.hashOf(u"abc"), 2043u);
    EXPECT_EQ(t.hashOf(u"abc") % 256, 251u);
    // Past 16 code units the first ones have rotated round and still count.
    EXPECT_NE(t.hashOf(u"a0123456789abcdefg"), t.hashOf(u"b0123456789abcdefg"));
    EXPECT_EQ(t.hashOf(std::u16string(16, u'\x3')), 0xFFFFFFFFu);
}

TEST(StringHashTable, NewestEntryShadowsOlder) {
    StringHashTable t(4);
    t.put(u"a", u"1");
    t.put(u"a", u"2");
    EXPECT_EQ(t.get(u"a"), u"2");
    EXPECT_TRUE(t.modify(u"a", u"3"));
    EXPECT_EQ(t.get(u"a"), u"3");
    t.remove(u"a");
    EXPECT_EQ(t.get(u"a"), u"1");
    t.remove(u"a");
    EXPECT_EQ(t.get(u"a"), u"");
    t.remove(u"a"); // absent: no effect
}

TEST(StringHashTable, KeysAreCaseSensitiveAndModifyAddsNothing) {
    StringHashTable t(1); // one bucket: every key shares the chain
    t.put(u"key", u"lower");
    t.put(u"Key", u"upper");
    EXPECT_EQ(t.get(u"key"), u"lower");
    EXPECT_EQ(t.get(u"Key"), u"upper");
    // modify finds no entry under this exact spelling and so returns false without adding one.
    EXPECT_FALSE(t.modify(u"KEY", u"x"));
    EXPECT_EQ(t.get(u"KEY"), u"");
    t.remove(u"Key");
    EXPECT_EQ(t.get(u"key"), u"lower");
}

TEST(StringHashTable, ClearKeepsBucketsForRefill) {
    StringHashTable t(8);
    for (int i = 0; i < 100; ++i) {
        // Keys "A0" to "V3": 100 distinct keys over 8 buckets, so the chains are long before
        // clear.
        t.put(std::u16string(1, char16_t(u'A' + i % 26)) + char16_t(u'0' + i / 26), u"v");
    }
    t.clear();
    EXPECT_EQ(t.get(u"A0"), u"");
    t.put(u"A0", u"again");
    EXPECT_EQ(t.get(u"A0"), u"again");
}

TEST(StringHashTable, FewerThanOneBucketIsRefused) {
    EXPECT_THROW(StringHashTable(0), std::invalid_argument);
    EXPECT_THROW(StringHashTable(-3), std::invalid_argument);
}

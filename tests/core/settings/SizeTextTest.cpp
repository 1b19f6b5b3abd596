/*
 * Checks that sizeText formats a byte count as a number, a unit and one trailing space, and that
 * it rounds exact halves up and uses a decimal separator the caller chooses.
 */
#include "core/settings/SizeText.h"

#include <gtest/gtest.h>

// The unit is picked before rounding, so 1048575 bytes (1023.999 KB) prints as 1024.00 KB and not
// as 1.00 MB. Negative counts stay in bytes, and GB is the largest unit, so INT64_MAX prints as
// 8589934592.00 GB.
TEST(SizeText, TableOfSizes) {
    const struct {
        int64_t size;
        const char* text;
    } cases[] = {
        {0, "0 Byte "},
        {1, "1 Byte "},
        {1023, "1023 Byte "},
        {1024, "1.00 KB "},
        {1152, "1.13 KB "},
        {1536, "1.50 KB "},
        {1000000, "976.56 KB "},
        {1048575, "1024.00 KB "},
        {1073741823, "1024.00 MB "},
        {1048576, "1.00 MB "},
        {123456789, "117.74 MB "},
        {1073741824, "1.00 GB "},
        {1610612736, "1.50 GB "},
        {5497558138880, "5120.00 GB "},
        {INT64_MAX, "8589934592.00 GB "},
        {-5, "-5 Byte "},
        {-2048, "-2048 Byte "},
    };
    for (const auto& c : cases) {
        // Streaming the size names the failing row in the message.
        EXPECT_EQ(sizeText(c.size), c.text) << c.size;
    }
}

TEST(SizeText, ExactHalvesRoundAwayFromZero) {
    // 1.125, 1.375 and 2.625 units are exact binary halves, which printf would round to even.
    EXPECT_EQ(sizeText(1152), "1.13 KB ");
    // 1408 / 1024 is exactly 1.375, so the second decimal is expected to round up to 8.
    EXPECT_EQ(sizeText(1408), "1.38 KB ");
    EXPECT_EQ(sizeText(2688), "2.63 KB ");
    EXPECT_EQ(sizeText(2688LL * 1024 * 1024), "2.63 GB ");
}

TEST(SizeText, DecimalSeparatorFromLocale) {
    EXPECT_EQ(sizeText(1536, ','), "1,50 KB ");
    // Below 1024 the count is printed with no decimals, so the separator never shows.
    EXPECT_EQ(sizeText(512, ','), "512 Byte ");
}

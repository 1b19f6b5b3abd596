/*
 * Checks the CRC-32 routines. crc32 is tested against fixed vectors. crc32Fold and
 * crc32FoldSlice16 are tested against the bytewise reference crc32FoldBytewise. crc32Combine is
 * tested against the CRC of concatenated data and for associativity. The fold routines take a
 * register value and return the updated one, so any starting register can be checked.
 */
#include "core/scan/Crc32.h"

#include "core/scan/Crc32Internal.h"
#include "support/TestFiles.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Passing the size lets embedded NUL bytes count as data.
uint32_t crcOf(const std::string& s) {
    return crc32(s.data(), s.size());
}

} // namespace

TEST(Crc32, KnownVectors) {
    EXPECT_EQ(crcOf(""), 0u);
    EXPECT_EQ(crcOf("a"), 0xE8B7BE43u);
    EXPECT_EQ(crcOf("123456789"), 0xCBF43926u);
    EXPECT_EQ(crcOf("The quick brown fox jumps over the lazy dog"), 0x414FA339u);
    EXPECT_EQ(crcOf(std::string(32, '\0')), 0x190A55ADu);
    // Long enough for every path: 1000 bytes 0, 1, ..., 255, 0, 1, ...
    std::string counting;
    for (int i = 0; i < 1000; ++i) {
        counting += static_cast<char>(i);
    }
    EXPECT_EQ(crcOf(counting), 0x74E3FB41u);
}

// The fast paths' heads, tails and folding loops must agree with the table loop for every
// length, start address and starting register.
TEST(Crc32, FastPathsMatchTableLoop) {
    // 616 bytes leave room for the largest offset, 15, plus the longest length, 600.
    const auto data = randomBytes(600 + 16, 1);
    // The folds are called on raw registers, not only on the all-ones start value.
    const uint32_t registers[] = {0xFFFFFFFFu, 0u, 0x12345678u, 0x80000001u};
    const size_t misalignments[] = {0, 1, 3, 7, 8, 15};
    for (uint32_t reg : registers) {
        for (size_t offset : misalignments) {
            for (size_t n = 0; n <= 600; ++n) {
                const char* p = data.data() + offset;
                const uint32_t expected = crc32FoldBytewise(reg, p, n);
                // ASSERT stops at the first mismatch out of 4 * 6 * 601 = 14424 cases, rather than
                // reporting thousands.
                ASSERT_EQ(crc32Fold(reg, p, n), expected)
                    << "reg " << reg << " offset " << offset << " length " << n;
                ASSERT_EQ(crc32FoldSlice16(reg, p, n), expected)
                    << "reg " << reg << " offset " << offset << " length " << n;
            }
        }
    }
}

TEST(Crc32, FastPathsMatchTableLoopOnLargeBuffers) {
    // Offset 5 plus a length of (1 << 20) + 5 needs 1048586 bytes, within the 1048640 allocated.
    const auto data = randomBytes((1 << 20) + 64, 2);
    for (size_t n : {size_t{4096 + 13}, size_t{65536 + 77}, size_t{(1 << 20) + 5}}) {
        for (size_t offset : {0, 5}) {
            const char* p = data.data() + offset;
            const uint32_t expected = crc32FoldBytewise(0xFFFFFFFFu, p, n);
            EXPECT_EQ(crc32Fold(0xFFFFFFFFu, p, n), expected) << n << " at " << offset;
            EXPECT_EQ(crc32FoldSlice16(0xFFFFFFFFu, p, n), expected) << n << " at " << offset;
        }
    }
}

TEST(Crc32, CombineEqualsCrcOfConcatenation) {
    // The last pair, 7 + (3 * (1 << 20) - 7), uses the whole 3 MiB buffer.
    const auto data = randomBytes(3 * (1 << 20), 3);
    const std::pair<size_t, size_t> lengths[] = {{0, 0},
                                                 {0, 5},
                                                 {5, 0},
                                                 {1, 1},
                                                 {3, 17},
                                                 {100, 1000},
                                                 {1, 65536},
                                                 {12345, (1 << 20) + 3},
                                                 {7, 3 * (1 << 20) - 7}};
    for (auto [lengthA, lengthB] : lengths) {
        const uint32_t crcA = crc32(data.data(), lengthA);
        const uint32_t crcB = crc32(data.data() + lengthA, lengthB);
        // crc32Combine needs only the two CRCs and the length of the second part, not the length
        // of the first.
        EXPECT_EQ(crc32Combine(crcA, crcB, static_cast<int64_t>(lengthB)),
                  crc32(data.data(), lengthA + lengthB))
            << lengthA << " + " << lengthB;
    }
}

// Lengths beyond any buffer: combining is associative only if every power of x is right.
TEST(Crc32, CombineIsAssociativeForHugeLengths) {
    // Arbitrary register values: combining needs no data, so the lengths can exceed any buffer.
    const uint32_t a = 0x1BADB002u, b = 0xDEADBEEFu, c = 0x0F1E2D3Cu;
    const std::pair<int64_t, int64_t> lengths[] = {
        {3'000'000'001, 5'000'000'000'003}, {1, (int64_t{1} << 62) - 1}, {(int64_t{1} << 40), 77}};
    for (auto [lengthB, lengthC] : lengths) {
        // On the left, a is shifted by lengthB and then by lengthC. On the right, it is shifted
        // once by their sum, so the two sides agree only if every step of the shift is computed
        // correctly.
        EXPECT_EQ(crc32Combine(crc32Combine(a, b, lengthB), c, lengthC),
                  crc32Combine(a, crc32Combine(b, c, lengthC), lengthB + lengthC))
            << lengthB << " + " << lengthC;
    }
}

/*
 * Checks that the streaming ContentHasher gives the same digest as hashing each kChunk-sized slice
 * with chunkDigest and joining the results with combineChunkDigests, whatever sizes the input is
 * fed in. chunkwiseDigest builds the reference digest and sequentialDigest builds the streamed
 * one. The tests vary how the input is split, test sizes at chunk edges, chunk order and repeated
 * finish calls, and check that ChunkHasher gives the same result when fed in pieces.
 */
#include "core/scan/ContentHash.h"

#include "support/TestFiles.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Held as size_t so it mixes with std::string sizes in std::min and in offset arithmetic.
constexpr size_t kChunk = static_cast<size_t>(kDigestChunk);

// The digest built the parallel way: each 1 MiB chunk on its own, then combined.
ContentDigest chunkwiseDigest(const std::string& content) {
    std::vector<ContentDigest> chunks;
    // The last slice may be short: 3 * kChunk + 12345 bytes give four slices, the last of 12345
    // bytes. Empty content gives no slices, so the combine receives a count of zero.
    for (size_t at = 0; at < content.size(); at += kChunk) {
        chunks.push_back(chunkDigest(content.data() + at, std::min(kChunk, content.size() - at)));
    }
    return combineChunkDigests(chunks.data(), chunks.size());
}

ContentDigest sequentialDigest(const std::string& content, const std::vector<size_t>& pieces) {
    ContentHasher hasher;
    size_t at = 0;
    // The loop ends on bytes consumed, not on i, so a zero entry only makes an empty update. An
    // empty pieces vector would divide by zero.
    for (size_t i = 0; at < content.size(); ++i) {
        // With {2 * kChunk + 7, 0, 3}, the first update takes 2 * kChunk + 7 bytes, then 0, then 3
        // bytes at a time until the rest runs out.
        const size_t n = std::min(pieces[i % pieces.size()], content.size() - at);
        hasher.update(content.data() + at, n);
        at += n;
    }
    return hasher.finish();
}

} // namespace

TEST(ContentHash, SequentialEqualsChunkwiseForAnySplit) {
    const auto content = randomBytes(3 * kChunk + 12345, 1);
    // A one-entry split repeats that size. content.size() feeds everything in one update.
    const std::vector<std::vector<size_t>> splits = {
        {content.size()},
        {kChunk},
        {kChunk - 1},
        {kChunk + 1},
        {4095},
        {65537},
        {999983},
        {1,     2,     3,     5,     8,      13,     21,     34,    55,   89,
         144,   233,   377,   610,   987,    1597,   2584,   4181,  6765, 10946,
         17711, 28657, 46368, 75025, 121393, 196418, 317811, 514229},
        {2 * kChunk + 7, 0, 3}};
    const ContentDigest expected = chunkwiseDigest(content);
    for (const auto& pieces : splits) {
        EXPECT_EQ(sequentialDigest(content, pieces), expected) << "first piece " << pieces[0];
    }
}

TEST(ContentHash, SingleBytesAcrossAChunkBoundary) {
    const auto content = randomBytes(kChunk + 10, 2);
    ContentHasher hasher;
    // Stops five bytes short of the boundary, so the following single-byte updates cross it one
    // byte at a time.
    hasher.update(content.data(), kChunk - 5);
    for (size_t at = kChunk - 5; at < content.size(); ++at) {
        hasher.update(&content[at], 1);
    }
    EXPECT_EQ(hasher.finish(), chunkwiseDigest(content));
}

// Exact multiples of the chunk size must not grow an empty trailing chunk.
TEST(ContentHash, SizesAtChunkEdges) {
    for (size_t size : {size_t{0}, size_t{1}, kChunk - 1, kChunk, kChunk + 1, 2 * kChunk}) {
        const auto content = randomBytes(size, 3);
        // A piece of size + 1 passes the whole content in one update. For size 0 nothing is fed,
        // so finish on a fresh hasher must equal the digest of zero slices.
        EXPECT_EQ(sequentialDigest(content, {size + 1}), chunkwiseDigest(content)) << size;
    }
}

TEST(ContentHash, DigestSeparatesContents) {
    const ContentDigest empty = combineChunkDigests(nullptr, 0);
    const ContentDigest emptyChunk = chunkDigest("", 0);
    // Content with no slices must differ from content made of one empty slice.
    EXPECT_NE(empty, combineChunkDigests(&emptyChunk, 1));
    EXPECT_NE(empty, ContentDigest{});

    auto content = randomBytes(2 * kChunk, 4);
    const ContentDigest original = chunkwiseDigest(content);
    // Flips one bit inside the second slice, so the first slice's digest is unchanged.
    content[kChunk + 17] ^= 1;
    EXPECT_NE(chunkwiseDigest(content), original);

    // The same chunks in another order are another content.
    const ContentDigest a = chunkDigest("a", 1), b = chunkDigest("b", 1);
    const ContentDigest ab[] = {a, b}, ba[] = {b, a};
    EXPECT_NE(combineChunkDigests(ab, 2), combineChunkDigests(ba, 2));
}

TEST(ContentHash, FinishLeavesTheHasherUsable) {
    const auto content = randomBytes(kChunk + 100, 5);
    ContentHasher hasher;
    hasher.update(content.data(), 50);
    const ContentDigest early = hasher.finish();
    // finish does not consume the state: calling it again gives the same digest, and later updates
    // carry on from the 50 bytes already fed.
    EXPECT_EQ(hasher.finish(), early);
    hasher.update(content.data() + 50, content.size() - 50);
    EXPECT_EQ(hasher.finish(), chunkwiseDigest(content));
}

TEST(ContentHash, ChunkFedInPiecesEqualsTheWholeChunk) {
    const auto chunk = randomBytes(kChunk, 6);
    ChunkHasher hasher;
    for (size_t piece : {size_t(1), size_t(4096), size_t(262144), kChunk}) {
        // Without reset, the bytes of the previous round would still be in the hasher.
        hasher.reset();
        for (size_t at = 0; at < chunk.size(); at += piece) {
            hasher.update(chunk.data() + at, std::min(piece, chunk.size() - at));
        }
        EXPECT_EQ(hasher.digest(), chunkDigest(chunk.data(), chunk.size())) << piece;
    }
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

// A 128-bit digest of a file's content, computed in the same read pass as its CRC-32, so
// that two files are called equal only when both agree: equal CRC-32 values alone are no
// proof (with 100,000 files of one size about one false pair is expected).
//
// The digest of a content is XXH3-128 over the XXH3-128 digests of its 1 MiB chunks, so a
// file can be hashed chunk by chunk on several threads and still give the same digest as a
// sequential read.
struct ContentDigest {
    uint64_t low = 0;
    uint64_t high = 0;
    bool operator==(const ContentDigest&) const = default;
};

inline constexpr int64_t kDigestChunk = 1 << 20;

// Digest of one chunk (at most kDigestChunk bytes).
ContentDigest chunkDigest(const void* data, size_t n);

// Digest of a content from the digests of its chunks, in order.
ContentDigest combineChunkDigests(const ContentDigest* chunks, size_t count);

// One chunk fed in pieces: digest() equals chunkDigest over the whole chunk.
class ChunkHasher {
public:
    ChunkHasher();
    ~ChunkHasher();
    ChunkHasher(const ChunkHasher&) = delete;
    ChunkHasher& operator=(const ChunkHasher&) = delete;

    void reset();
    void update(const void* data, size_t n);
    ContentDigest digest() const;

private:
    struct State;
    std::unique_ptr<State> state;
};

// Sequential form: feed the content in pieces of any size.
class ContentHasher {
public:
    ContentHasher();
    ~ContentHasher();
    ContentHasher(const ContentHasher&) = delete;
    ContentHasher& operator=(const ContentHasher&) = delete;

    void update(const void* data, size_t n);
    ContentDigest finish();

private:
    struct State;
    std::unique_ptr<State> state;
};

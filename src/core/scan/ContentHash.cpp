/*
 * Computes the content digest in two levels. Each kDigestChunk chunk is hashed with XXH3-128, and
 * the chunk digests, stored in order as little-endian bytes, are hashed again, seeded with the
 * chunk count. ChunkHasher streams one chunk. ContentHasher cuts pieces of any size at chunk
 * boundaries and collects their digests, so a sequential read and a chunked read give the same
 * result.
 */
#include "core/scan/ContentHash.h"

#define XXH_INLINE_ALL
#include <vector>
#include <xxhash.h>

namespace {

ContentDigest fromXxh(XXH128_hash_t h) {
    return ContentDigest{h.low64, h.high64};
}

// Bytes are written least significant first, whatever the host's byte order, so the digest is the
// same on every machine.
void storeLe64(unsigned char* out, uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out[i] = static_cast<unsigned char>(v >> (8 * i));
    }
}

} // namespace

ContentDigest chunkDigest(const void* data, size_t n) {
    return fromXxh(XXH3_128bits(data, n));
}

ContentDigest combineChunkDigests(const ContentDigest* chunks, size_t count) {
    // Sixteen bytes per chunk, low half then high: three chunks give 48 bytes and seed 3.
    std::vector<unsigned char> bytes(count * 16);
    for (size_t i = 0; i < count; ++i) {
        storeLe64(&bytes[i * 16], chunks[i].low);
        storeLe64(&bytes[i * 16 + 8], chunks[i].high);
    }
    // Seeded with the chunk count so that the digest of no chunks at all is one of its own.
    return fromXxh(XXH3_128bits_withSeed(bytes.data(), bytes.size(), count));
}

struct ChunkHasher::State {
    XXH3_state_t xxh;
};

// The XXH3 state must be reset before its first update.
ChunkHasher::ChunkHasher() : state(std::make_unique<State>()) {
    reset();
}

ChunkHasher::~ChunkHasher() = default;

void ChunkHasher::reset() {
    XXH3_128bits_reset(&state->xxh);
}

void ChunkHasher::update(const void* data, size_t n) {
    XXH3_128bits_update(&state->xxh, data, n);
}

ContentDigest ChunkHasher::digest() const {
    return fromXxh(XXH3_128bits_digest(&state->xxh));
}

struct ContentHasher::State {
    ChunkHasher chunk;
    int64_t chunkFill = 0;
    std::vector<ContentDigest> digests;
};

ContentHasher::ContentHasher() : state(std::make_unique<State>()) {}

ContentHasher::~ContentHasher() = default;

void ContentHasher::update(const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    while (n > 0) {
        State& s = *state;
        // A whole chunk in the caller's buffer is hashed in place, without the streaming copy.
        if (s.chunkFill == 0 && n >= static_cast<size_t>(kDigestChunk)) {
            s.digests.push_back(chunkDigest(p, kDigestChunk));
            p += kDigestChunk;
            n -= kDigestChunk;
            continue;
        }
        // Takes just enough to fill the current chunk. With chunkFill at 1,000,000 and n at
        // 100,000, take is 48,576; the chunk completes, and the remaining 51,424 bytes start the
        // next one.
        size_t take = static_cast<size_t>(kDigestChunk - s.chunkFill);
        if (take > n) {
            take = n;
        }
        s.chunk.update(p, take);
        s.chunkFill += static_cast<int64_t>(take);
        p += take;
        n -= take;
        if (s.chunkFill == kDigestChunk) {
            s.digests.push_back(s.chunk.digest());
            s.chunk.reset();
            s.chunkFill = 0;
        }
    }
}

ContentDigest ContentHasher::finish() {
    State& s = *state;
    // Empty content lands here with no digests and seed 0.
    if (s.chunkFill == 0) {
        return combineChunkDigests(s.digests.data(), s.digests.size());
    }
    // The partial last chunk is digested aside, so more updates may still follow.
    std::vector<ContentDigest> all = s.digests;
    all.push_back(s.chunk.digest());
    return combineChunkDigests(all.data(), all.size());
}

#pragma once

#include "core/platform/FileRead.h"
#include "core/scan/ContentHash.h"

#include <cstdint>
#include <functional>

// Bytes read at a time: large enough that the system call costs nothing beside the checksums,
// small enough to stay in the processor's cache while both run over it.
inline constexpr int64_t kReadBlock = 256 * 1024;

// This thread's buffer of kReadBlock bytes, allocated at its first use and kept until the
// thread ends, so that no probe allocates one of its own. One read at a time uses it: the
// callbacks below must not read files on the same thread.
unsigned char* threadReadBuffer();

// CRC-32 and content digest of the bytes read: the whole file unless the read stopped or
// failed on the way.
struct FileChecksum {
    enum class End : uint8_t { Complete, Stopped, ReadError };

    End end = End::Complete;
    int error = 0; // errno of the failed read
    uint32_t crc = 0;
    int64_t bytes = 0;
    ContentDigest digest;
};

// Reads the whole file in blocks, at most one byte past the size it had when opened: a file
// that turns out longer or shorter has changed, which ends as ReadError with ESTALE. Asks
// `stopped` before every block; tells `progress`, when given, the bytes done after every block.
FileChecksum checksumToEnd(const ReadOnlyFile& file, const std::function<bool()>& stopped,
                           const std::function<void(int64_t bytesDone)>& progress);

// CRC-32 and chunk digest (see chunkDigest) of the `length` bytes at `offset`, fewer when the
// file ends first.
struct RangeChecksum {
    int error = 0; // errno of the failed read
    uint32_t crc = 0;
    int64_t bytes = 0;
    ContentDigest digest;
};

RangeChecksum checksumRange(const ReadOnlyFile& file, int64_t offset, int64_t length);

/*
 * Checksums file content through one reusable read buffer per thread. checksumToEnd folds the
 * whole file into a CRC-32 and a ContentHasher digest while polling a stop callback and detecting
 * a size change. checksumRange does the same for a byte range with a ChunkHasher and leaves
 * judging a short result to the caller.
 */
#include "core/scan/FileChecksum.h"

#include "core/scan/Crc32.h"

#include <algorithm>
#include <cerrno>
#include <memory>

unsigned char* threadReadBuffer() {
    // thread_local gives each thread its own buffer, made on first call; its bytes start unset
    // because every read overwrites what it uses.
    thread_local const auto buffer = std::make_unique_for_overwrite<unsigned char[]>(kReadBlock);
    return buffer.get();
}

FileChecksum checksumToEnd(const ReadOnlyFile& file, const std::function<bool()>& stopped,
                           const std::function<void(int64_t bytesDone)>& progress) {
    unsigned char* buffer = threadReadBuffer();
    FileChecksum sum;
    uint32_t reg = 0xFFFFFFFFu;
    ContentHasher hasher;
    // Asking for one byte past the opened size exposes growth: with size 300000, the second read
    // wants 37857; getting 37856 completes, while getting all 37857 reaches limit and becomes
    // ESTALE below. An empty file reads 0 of 1 and completes with CRC 0.
    const int64_t limit = file.size() + 1;
    for (;;) {
        if (stopped()) {
            sum.end = FileChecksum::End::Stopped;
            break;
        }
        const int64_t want = std::min(kReadBlock, limit - sum.bytes);
        int64_t got = 0;
        if (const int error = readAt(file, buffer, want, sum.bytes, got)) {
            sum.end = FileChecksum::End::ReadError;
            sum.error = error;
            break;
        }
        reg = crc32Fold(reg, buffer, size_t(got));
        hasher.update(buffer, size_t(got));
        sum.bytes += got;
        if (got > 0 && progress) {
            progress(sum.bytes);
        }
        if (got < want || sum.bytes == limit) {
            break;
        }
    }
    // A file truncated during the read also lands here, with bytes below the size.
    if (sum.end == FileChecksum::End::Complete && sum.bytes != file.size()) {
        sum.end = FileChecksum::End::ReadError;
        sum.error = ESTALE;
    }
    sum.crc = ~reg;
    sum.digest = hasher.finish();
    return sum;
}

RangeChecksum checksumRange(const ReadOnlyFile& file, int64_t offset, int64_t length) {
    unsigned char* buffer = threadReadBuffer();
    RangeChecksum sum;
    uint32_t reg = 0xFFFFFFFFu;
    ChunkHasher hasher;
    // A zero length reads nothing and gives CRC 0; a read ending early leaves bytes below length
    // for the caller to check.
    while (sum.bytes < length) {
        const int64_t piece = std::min(kReadBlock, length - sum.bytes);
        int64_t got = 0;
        if (const int error = readAt(file, buffer, piece, offset + sum.bytes, got)) {
            sum.error = error;
            break;
        }
        reg = crc32Fold(reg, buffer, size_t(got));
        hasher.update(buffer, size_t(got));
        sum.bytes += got;
        if (got < piece) {
            break;
        }
    }
    sum.crc = ~reg;
    sum.digest = hasher.digest();
    return sum;
}

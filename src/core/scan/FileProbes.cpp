/*
 * Computes the content probes that tell files apart: CRC-32 and digest of the whole file or a
 * leading prefix, CRC-32 of a kSampleSize-byte sample at the start, the middle or a fixed distance
 * before the end, and the ID3v1 title, artist and album of an MP3. Path overloads check the stop
 * flag, open the file and call the overload taking an open ReadOnlyFile. Only the Read outcome
 * carries a CRC, and only whole and prefix probes carry a digest.
 */
#include "core/scan/FileProbes.h"

#include "core/platform/FileRead.h"
#include "core/scan/Crc32.h"
#include "core/scan/FileChecksum.h"

#include <algorithm>

namespace {

constexpr int64_t kTagSize = 128;
constexpr int64_t kTailDistance = 22049;
// Samples reuse threadReadBuffer, which holds kReadBlock bytes.
static_assert(kSampleSize <= kReadBlock);

ProbeResult outcome(ProbeResult::Outcome outcome) {
    ProbeResult probe;
    probe.outcome = outcome;
    return probe;
}

ProbeResult readResult(uint32_t crc, const ContentDigest& digest = {}) {
    ProbeResult probe = outcome(ProbeResult::Outcome::Read);
    probe.crc = crc;
    probe.digest = digest;
    return probe;
}

// The three sample probes differ only in offsetOf, which turns the file size into the sample's
// start.
ProbeResult sampleCrcAt(const ReadOnlyFile& file, const std::atomic<bool>& scanStopped,
                        int64_t (*offsetOf)(int64_t)) {
    if (scanStopped) {
        return outcome(ProbeResult::Outcome::Stopped);
    }
    const int64_t offset = offsetOf(file.size());
    unsigned char* sample = threadReadBuffer();
    int64_t got = 0;
    // readAt reports failure as a nonzero errno and the count through got; a failure, an end of
    // file inside the sample or a negative offset each give ReadError.
    if (offset < 0 || readAt(file, sample, kSampleSize, offset, got) != 0 || got != kSampleSize) {
        return outcome(ProbeResult::Outcome::ReadError);
    }
    return readResult(crc32(sample, kSampleSize));
}

// The path form of a probe: nothing is opened once the stop flag is set.
template <typename Probe>
ProbeResult onPath(const std::string& path, const std::atomic<bool>& scanStopped, Probe probe) {
    if (scanStopped) {
        return outcome(ProbeResult::Outcome::Stopped);
    }
    const ReadOnlyFile file(path);
    if (!file.isOpen()) {
        return outcome(ProbeResult::Outcome::CouldNotOpen);
    }
    return probe(file);
}

int64_t headOffset(int64_t) {
    return 0;
}

// Each byte is taken as Latin-1: 0xE9 becomes 0xC3 0xA9 (0xC0 | 0xE9>>6, 0x80 | 0xE9&0x3F).
void appendLatin1AsUtf8(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string tagField(const unsigned char* field) {
    // Stops at the first zero byte, or after the field's 30 bytes when it holds none.
    const unsigned char* end = std::find(field, field + 30, 0);
    std::string text;
    for (const unsigned char* c = field; c != end; ++c) {
        appendLatin1AsUtf8(text, *c);
    }
    return text;
}

} // namespace

ProbeResult wholeFileCrc(const ReadOnlyFile& file, const std::atomic<bool>& scanStopped) {
    if (scanStopped) {
        return outcome(ProbeResult::Outcome::Stopped);
    }
    // Only a Complete end yields a CRC; a size change ends as ReadError through checksumToEnd's
    // ESTALE.
    const FileChecksum sum = checksumToEnd(file, [&] { return scanStopped.load(); }, {});
    if (sum.end != FileChecksum::End::Complete) {
        return outcome(sum.end == FileChecksum::End::Stopped ? ProbeResult::Outcome::Stopped
                                                             : ProbeResult::Outcome::ReadError);
    }
    return readResult(sum.crc, sum.digest);
}

ProbeResult wholeFileCrc(const std::string& path, const std::atomic<bool>& scanStopped) {
    return onPath(path, scanStopped,
                  [&](const ReadOnlyFile& f) { return wholeFileCrc(f, scanStopped); });
}

ProbeResult filePrefixCrc(const ReadOnlyFile& file, int64_t bytes,
                          const std::atomic<bool>& scanStopped) {
    if (scanStopped) {
        return outcome(ProbeResult::Outcome::Stopped);
    }
    // Bytes past the file size are not requested, so an over-long prefix covers the whole file;
    // receiving fewer than that still means ReadError.
    const int64_t length = std::min(bytes, file.size());
    const RangeChecksum sum = checksumRange(file, 0, length);
    if (sum.error != 0 || sum.bytes < length) {
        return outcome(ProbeResult::Outcome::ReadError);
    }
    return readResult(sum.crc, sum.digest);
}

ProbeResult filePrefixCrc(const std::string& path, int64_t bytes,
                          const std::atomic<bool>& scanStopped) {
    return onPath(path, scanStopped,
                  [&](const ReadOnlyFile& f) { return filePrefixCrc(f, bytes, scanStopped); });
}

ProbeResult sampleCrcHead(const ReadOnlyFile& file, const std::atomic<bool>& scanStopped) {
    return sampleCrcAt(file, scanStopped, headOffset);
}

ProbeResult sampleCrcMiddle(const ReadOnlyFile& file, const std::atomic<bool>& scanStopped) {
    return sampleCrcAt(file, scanStopped, sampleMiddleOffset);
}

ProbeResult sampleCrcTail(const ReadOnlyFile& file, const std::atomic<bool>& scanStopped) {
    return sampleCrcAt(file, scanStopped, sampleTailOffset);
}

ProbeResult sampleCrcHead(const std::string& path, const std::atomic<bool>& scanStopped) {
    return onPath(path, scanStopped,
                  [&](const ReadOnlyFile& f) { return sampleCrcHead(f, scanStopped); });
}

ProbeResult sampleCrcMiddle(const std::string& path, const std::atomic<bool>& scanStopped) {
    return onPath(path, scanStopped,
                  [&](const ReadOnlyFile& f) { return sampleCrcMiddle(f, scanStopped); });
}

ProbeResult sampleCrcTail(const std::string& path, const std::atomic<bool>& scanStopped) {
    return onPath(path, scanStopped,
                  [&](const ReadOnlyFile& f) { return sampleCrcTail(f, scanStopped); });
}

int64_t sampleMiddleOffset(int64_t size) {
    // An odd size puts the middle on a half: take whichever neighbour is even.
    const int64_t half = size >> 1;
    // Size 11: half 5 is odd, so 6; size 13: half 6 is kept.
    return (size & 1) && (half & 1) ? half + 1 : half;
}

int64_t sampleTailOffset(int64_t size) {
    // A file under kTailDistance bytes gives a negative offset, which sampleCrcAt rejects before
    // reading.
    return size - kTailDistance;
}

bool readMp3Tags(const ReadOnlyFile& file, std::string& title, std::string& artist,
                 std::string& album) {
    unsigned char tag[kTagSize];
    int64_t got = 0;
    // An ID3v1 tag takes the file's last 128 bytes and starts with "TAG"; a shorter or unreadable
    // file has none.
    if (!file.isOpen() || file.size() < kTagSize ||
        readAt(file, tag, kTagSize, file.size() - kTagSize, got) != 0 || got != kTagSize) {
        return false;
    }
    if (tag[0] != 'T' || tag[1] != 'A' || tag[2] != 'G') {
        return false;
    }
    // Fixed 30-byte fields follow the mark: title from byte 3, artist from 33, album from 63. The
    // outputs are written only here.
    title = tagField(tag + 3);
    artist = tagField(tag + 33);
    album = tagField(tag + 63);
    return true;
}

bool readMp3Tags(const std::string& path, std::string& title, std::string& artist,
                 std::string& album) {
    // The temporary file exists only for this call; an unopened one makes the file form return
    // false.
    return readMp3Tags(ReadOnlyFile(path), title, artist, album);
}

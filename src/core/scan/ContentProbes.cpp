/*
 * Reads the parts of a file that the duplicate compare looks at: the CRC-32 and digest of the
 * whole file or of a prefix, the CRC-32 of one fixed-size sample at the head, middle or tail, and
 * the title, artist and album of an MP3 file's ID3v1 tag. Each probe has a file form and a path
 * form; the path form checks the stop flag, opens the file and hands it to the file form. Results
 * come back as a ProbeResult whose outcome is Stopped, CouldNotOpen, ReadError or Read, with
 * checksums filled in only for Read.
 */
#include "core/scan/ContentProbes.h"

#include "core/platform/FileRead.h"
#include "core/scan/Crc32.h"
#include "core/scan/FileChecksum.h"

#include <algorithm>

namespace {

constexpr int64_t kTagSize = 128;
constexpr int64_t kTailDistance = 22049;
// The sample is read into the thread's read buffer, and this keeps a sample no longer than
// kReadBlock.
static_assert(kSampleSize <= kReadBlock);

ProbeResult Outcome(ProbeResult::Outcome outcome) {
    ProbeResult probe;
    probe.outcome = outcome;
    return probe;
}

// Sample probes pass no digest, so their results carry a default ContentDigest and only the CRC
// tells them apart.
ProbeResult ReadResult(uint32_t crc, const ContentDigest& digest = {}) {
    ProbeResult probe = Outcome(ProbeResult::Outcome::Read);
    probe.crc = crc;
    probe.digest = digest;
    return probe;
}

// offsetOf turns the file's size into the sample's start, which lets head, middle and tail share
// this one read.
ProbeResult SampleCrcAt(const ReadOnlyFile& file, const std::atomic<bool>& ScanStopped,
                     int64_t (*offsetOf)(int64_t)) {
    if (ScanStopped) {
        return Outcome(ProbeResult::Outcome::Stopped);
    }
    const int64_t offset = offsetOf(file.size());
    unsigned char* sample = ThreadReadBuffer();
    // A negative offset means the file is too short for the sample; that and a short read both
    // give ReadError rather than a CRC over fewer bytes.
    if (offset < 0 || ReadAt(file, sample, kSampleSize, offset) != kSampleSize) {
        return Outcome(ProbeResult::Outcome::ReadError);
    }
    return ReadResult(Crc32(sample, kSampleSize));
}

// The path form of a probe: nothing is opened once the stop flag is set.
template <typename Probe>
ProbeResult OnPath(const std::string& path, const std::atomic<bool>& ScanStopped, Probe probe) {
    if (ScanStopped) {
        return Outcome(ProbeResult::Outcome::Stopped);
    }
    const ReadOnlyFile file(path);
    if (!file.isOpen()) {
        return Outcome(ProbeResult::Outcome::CouldNotOpen);
    }
    return probe(file);
}

int64_t HeadOffset(int64_t) {
    return 0;
}

// Bytes below 0x80 stay single; others become two bytes, e.g. 0xE9 gives 0xC0|3 = 0xC3 and
// 0x80|0x29 = 0xA9.
void AppendLatin1AsUtf8(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// An ID3v1 field is 30 bytes, zero-padded when shorter; the text ends at the first zero, or after
// all 30 bytes when there is none.
std::string TagField(const unsigned char* field) {
    const unsigned char* end = std::find(field, field + 30, 0);
    std::string text;
    for (const unsigned char* c = field; c != end; ++c) {
        AppendLatin1AsUtf8(text, *c);
    }
    return text;
}

} // namespace

ProbeResult wholeFileCrc(const ReadOnlyFile& file, const std::atomic<bool>& ScanStopped) {
    if (ScanStopped) {
        return Outcome(ProbeResult::Outcome::Stopped);
    }
    // The stop flag goes in as a callback so the checksum can end partway; no progress callback is
    // given.
    const FileChecksum sum = ChecksumToEnd(file, [&] { return ScanStopped.load(); }, {});
    if (sum.end != FileChecksum::End::Complete) {
        return Outcome(sum.end == FileChecksum::End::Stopped ? ProbeResult::Outcome::Stopped
                                                             : ProbeResult::Outcome::ReadError);
    }
    return ReadResult(sum.crc, sum.digest);
}

ProbeResult wholeFileCrc(const std::string& path, const std::atomic<bool>& ScanStopped) {
    return OnPath(path, ScanStopped,
                  [&](const ReadOnlyFile& f) { return wholeFileCrc(f, ScanStopped); });
}

ProbeResult FilePrefixCrc(const ReadOnlyFile& file, int64_t bytes,
                       const std::atomic<bool>& ScanStopped) {
    if (ScanStopped) {
        return Outcome(ProbeResult::Outcome::Stopped);
    }
    // A file shorter than the prefix is checksummed whole; getting fewer bytes than that length
    // means the read failed or the file shrank, so ReadError.
    const int64_t length = std::min(bytes, file.size());
    const RangeChecksum sum = ChecksumRange(file, 0, length);
    if (sum.error != 0 || sum.bytes < length) {
        return Outcome(ProbeResult::Outcome::ReadError);
    }
    return ReadResult(sum.crc, sum.digest);
}

ProbeResult FilePrefixCrc(const std::string& path, int64_t bytes,
                       const std::atomic<bool>& ScanStopped) {
    return OnPath(path, ScanStopped,
                  [&](const ReadOnlyFile& f) { return FilePrefixCrc(f, bytes, ScanStopped); });
}

ProbeResult SampleCrcHead(const ReadOnlyFile& file, const std::atomic<bool>& ScanStopped) {
    return SampleCrcAt(file, ScanStopped, HeadOffset);
}

ProbeResult SampleCrcMiddle(const ReadOnlyFile& file, const std::atomic<bool>& ScanStopped) {
    return SampleCrcAt(file, ScanStopped, SampleMiddleOffset);
}

ProbeResult SampleCrcTail(const ReadOnlyFile& file, const std::atomic<bool>& ScanStopped) {
    return SampleCrcAt(file, ScanStopped, SampleTailOffset);
}

ProbeResult SampleCrcHead(const std::string& path, const std::atomic<bool>& ScanStopped) {
    return OnPath(path, ScanStopped,
                  [&](const ReadOnlyFile& f) { return SampleCrcHead(f, ScanStopped); });
}

ProbeResult SampleCrcMiddle(const std::string& path, const std::atomic<bool>& ScanStopped) {
    return OnPath(path, ScanStopped,
                  [&](const ReadOnlyFile& f) { return SampleCrcMiddle(f, ScanStopped); });
}

ProbeResult SampleCrcTail(const std::string& path, const std::atomic<bool>& ScanStopped) {
    return OnPath(path, ScanStopped,
                  [&](const ReadOnlyFile& f) { return SampleCrcTail(f, ScanStopped); });
}

int64_t SampleMiddleOffset(int64_t size) {
    // An odd size puts the middle on a half: take whichever neighbour is even.
    const int64_t half = size >> 1;
    // Size 7 has half 3, which is odd, so the sample starts at 4; size 9 keeps its half, 4.
    return (size & 1) && (half & 1) ? half + 1 : half;
}

int64_t SampleTailOffset(int64_t size) {
    // Any file smaller than kTailDistance gets a negative offset, which SampleCrcAt reports as
    // ReadError.
    return size - kTailDistance;
}

bool readMp3Tags(const ReadOnlyFile& file, std::string& title, std::string& artist,
                std::string& album) {
    unsigned char tag[kTagSize];
    // An ID3v1 tag occupies the last 128 bytes; a smaller file or a short read has no tags.
    if (!file.isOpen() || file.size() < kTagSize ||
        ReadAt(file, tag, kTagSize, file.size() - kTagSize) != kTagSize) {
        return false;
    }
    if (tag[0] != 'T' || tag[1] != 'A' || tag[2] != 'G') {
        return false;
    }
    // Fields sit at fixed offsets after the three-byte mark: title at 3, artist at 33, album at
    // 63. On false the outputs are left untouched.
    title = TagField(tag + 3);
    artist = TagField(tag + 33);
    album = TagField(tag + 63);
    return true;
}

bool readMp3Tags(const std::string& path, std::string& title, std::string& artist,
                std::string& album) {
    // When the file cannot be opened, the file form's isOpen check returns false.
    return readMp3Tags(ReadOnlyFile(path), title, artist, album);
}

/*
 * Reads file content for duplicate checks. It can compute a CRC-32 and a content digest of a whole
 * file or of its first bytes, a CRC of one fixed-size sample at the head, middle or tail, and the
 * title, artist and album of an ID3v1 tag. Each probe opens the file through OpenFile, which keeps
 * only regular files, and reports Stopped, CouldNotOpen, ReadError or Read with its values. A
 * probe checks the stop flag only before it opens the file.
 */
#include "scan/ContentProbes.h"

#include "scan/Crc32.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kTagSize = 128;
constexpr int64_t kTailDistance = 22049;
constexpr int64_t kReadBlock = 256 * 1024; // several probes run at once: keep their buffers small

// Owns one descriptor; only regular files count (a FIFO would block the reader).
class OpenFile {
public:
    // A file that opens but is not regular is closed at once and fd becomes -1; size comes from
    // st, so it is 0 when open fails.
    explicit OpenFile(const std::string& path) : fd(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        struct stat st {};
        if (fd >= 0 && (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode))) {
            close(fd);
            fd = -1;
        }
        size = st.st_size;
    }
    ~OpenFile() {
        if (fd >= 0) {
            close(fd);
        }
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;

    int fd;
    int64_t size = 0;
};

// Reads exactly n bytes at offset; false on an error or an early end of file.
bool ReadFullyAt(int fd, unsigned char* buffer, size_t n, int64_t offset) {
    while (n > 0) {
        ssize_t got = pread(fd, buffer, n, offset);
        // A signal retries the same call; 0 bytes (end of file) or any other error fails the whole
        // read.
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return false;
        }
        buffer += got;
        n -= static_cast<size_t>(got);
        offset += got;
    }
    return true;
}

// Read once more, retried on a signal: the byte count, 0 at the end, -1 on an error.
ssize_t ReadSome(int fd, unsigned char* buffer, size_t n) {
    ssize_t got;
    do {
        got = read(fd, buffer, n);
    } while (got < 0 && errno == EINTR);
    return got;
}

CrcProbe Outcome(CrcProbe::Outcome outcome) {
    CrcProbe probe;
    probe.outcome = outcome;
    return probe;
}

CrcProbe SampleCrcAt(const std::string& path, const std::atomic<bool>& ScanStopped,
                     int64_t (*offsetOf)(int64_t)) {
    if (ScanStopped) {
        return Outcome(CrcProbe::Outcome::Stopped);
    }
    OpenFile file(path);
    if (file.fd < 0) {
        return Outcome(CrcProbe::Outcome::CouldNotOpen);
    }
    // The offset comes from the size seen at open. A negative tail offset, for a file shorter than
    // the tail distance, is a read error rather than a shorter sample.
    const int64_t offset = offsetOf(file.size);
    unsigned char sample[kSampleSize];
    // A file too short to hold kSampleSize bytes from the offset also fails, because ReadFullyAt
    // stops at end of file.
    if (offset < 0 || !ReadFullyAt(file.fd, sample, sizeof sample, offset)) {
        return Outcome(CrcProbe::Outcome::ReadError);
    }
    CrcProbe probe = Outcome(CrcProbe::Outcome::Read);
    probe.crc = Crc32(sample, sizeof sample);
    return probe;
}

int64_t HeadOffset(int64_t) {
    return 0;
}

// Each tag byte is taken as Latin-1: bytes below 0x80 pass unchanged, others become two UTF-8
// bytes, e.g. 0xE9 gives 0xC3 0xA9.
void AppendLatin1AsUtf8(std::string& out, unsigned char c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string TagField(const unsigned char* field) {
    // An ID3v1 field is 30 bytes and ends early at a zero byte; without one, all 30 count.
    const unsigned char* end = std::find(field, field + 30, 0);
    std::string text;
    for (const unsigned char* c = field; c != end; ++c) {
        AppendLatin1AsUtf8(text, *c);
    }
    return text;
}

} // namespace

CrcProbe FileCrcInMemory(const std::string& path, const std::atomic<bool>& ScanStopped) {
    if (ScanStopped) {
        return Outcome(CrcProbe::Outcome::Stopped);
    }
    OpenFile file(path);
    if (file.fd < 0) {
        return Outcome(CrcProbe::Outcome::CouldNotOpen);
    }
    // Read to the end rather than to the size seen at open, in blocks of one digest chunk.
    std::vector<unsigned char> buffer(std::clamp<int64_t>(file.size, 4096, kReadBlock));
    // The CRC register starts at all ones and is inverted at the end, as CRC-32 requires;
    // Crc32Fold carries it from block to block.
    uint32_t reg = 0xFFFFFFFFu;
    ContentHasher hasher;
    for (;;) {
        // A read may return fewer bytes than asked; whatever arrives is folded, and 0 ends the
        // loop.
        const ssize_t got = ReadSome(file.fd, buffer.data(), buffer.size());
        if (got < 0) {
            return Outcome(CrcProbe::Outcome::ReadError);
        }
        if (got == 0) {
            break;
        }
        reg = Crc32Fold(reg, buffer.data(), static_cast<size_t>(got));
        hasher.update(buffer.data(), static_cast<size_t>(got));
    }
    CrcProbe probe = Outcome(CrcProbe::Outcome::Read);
    probe.crc = ~reg;
    probe.digest = hasher.finish();
    return probe;
}

CrcProbe FilePrefixCrc(const std::string& path, int64_t bytes,
                       const std::atomic<bool>& ScanStopped) {
    if (ScanStopped) {
        return Outcome(CrcProbe::Outcome::Stopped);
    }
    OpenFile file(path);
    if (file.fd < 0) {
        return Outcome(CrcProbe::Outcome::CouldNotOpen);
    }
    // At most bytes are read, fewer for a shorter file, so a 10-byte file under a 64 KiB limit
    // hashes its 10 bytes.
    std::vector<unsigned char> buffer(static_cast<size_t>(std::min(bytes, file.size)));
    if (!ReadFullyAt(file.fd, buffer.data(), buffer.size(), 0)) {
        return Outcome(CrcProbe::Outcome::ReadError);
    }
    CrcProbe probe = Outcome(CrcProbe::Outcome::Read);
    probe.crc = Crc32(buffer.data(), buffer.size());
    probe.digest = ChunkDigest(buffer.data(), buffer.size());
    return probe;
}

CrcProbe SampleCrcHead(const std::string& path, const std::atomic<bool>& ScanStopped) {
    return SampleCrcAt(path, ScanStopped, HeadOffset);
}

CrcProbe SampleCrcMiddle(const std::string& path, const std::atomic<bool>& ScanStopped) {
    return SampleCrcAt(path, ScanStopped, SampleMiddleOffset);
}

CrcProbe SampleCrcTail(const std::string& path, const std::atomic<bool>& ScanStopped) {
    return SampleCrcAt(path, ScanStopped, SampleTailOffset);
}

int64_t SampleMiddleOffset(int64_t size) {
    // An odd size puts the middle on a half: take whichever neighbour is even.
    const int64_t half = size >> 1;
    // Size 11 has half 5, which is odd, so 6 is used; size 9 has half 4, which is even and stays
    // 4; an even size gives its half.
    return (size & 1) && (half & 1) ? half + 1 : half;
}

int64_t SampleTailOffset(int64_t size) {
    // Negative for a file shorter than kTailDistance; SampleCrcAt then reports a read error.
    return size - kTailDistance;
}

bool ReadMp3Tag(const std::string& path, std::string& title, std::string& artist,
                std::string& album) {
    OpenFile file(path);
    unsigned char tag[kTagSize];
    // The ID3v1 tag is the last 128 bytes of the file, so a shorter file has none.
    if (file.fd < 0 || file.size < kTagSize ||
        !ReadFullyAt(file.fd, tag, sizeof tag, file.size - kTagSize)) {
        return false;
    }
    // Without the "TAG" mark the output strings are left unchanged.
    if (tag[0] != 'T' || tag[1] != 'A' || tag[2] != 'G') {
        return false;
    }
    // Title, artist and album start at bytes 3, 33 and 63 of the tag, 30 bytes each.
    title = TagField(tag + 3);
    artist = TagField(tag + 33);
    album = TagField(tag + 63);
    return true;
}

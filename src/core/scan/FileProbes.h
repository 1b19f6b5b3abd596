#pragma once

#include "core/platform/FileRead.h"
#include "core/scan/ContentHash.h"

#include <atomic>
#include <cstdint>
#include <string>

// The result of a content probe. A probe that read nothing (the stop flag was set) or
// failed is never equal to any other probe's result, so an unreadable or skipped file can
// never be taken for a duplicate.
struct ProbeResult {
    enum class Outcome : uint8_t { Read, Stopped, CouldNotOpen, ReadError };

    Outcome outcome = Outcome::Stopped;
    int64_t crc = 0;      // the CRC-32 in the low half
    ContentDigest digest; // wholeFileCrc only

    bool ok() const { return outcome == Outcome::Read; }
    friend bool operator==(const ProbeResult& a, const ProbeResult& b) {
        return a.ok() && b.ok() && a.crc == b.crc && a.digest == b.digest;
    }
};

// Bytes of one sample.
inline constexpr int64_t kSampleSize = 11025;

// Each probe comes in two forms: on a file the caller opened (the scan opens the files it
// listed, as listed), and on a path, which is opened only when the stop flag is not set.

// CRC-32 and content digest of a whole file, read to its end.
ProbeResult wholeFileCrc(const ReadOnlyFile& file, const std::atomic<bool>& scanStopped);
ProbeResult wholeFileCrc(const std::string& path, const std::atomic<bool>& scanStopped);

// CRC-32 and content digest of the file's first `bytes` bytes (all of a shorter file):
// a prefix that differs proves the content differs.
ProbeResult filePrefixCrc(const ReadOnlyFile& file, int64_t bytes,
                          const std::atomic<bool>& scanStopped);
ProbeResult filePrefixCrc(const std::string& path, int64_t bytes,
                          const std::atomic<bool>& scanStopped);

// CRC-32 of the 11025 bytes at offset 0, at size / 2 (halves rounded to even) and at
// size - 22049. The size is the opened file's own.
ProbeResult sampleCrcHead(const ReadOnlyFile& file, const std::atomic<bool>& scanStopped);
ProbeResult sampleCrcMiddle(const ReadOnlyFile& file, const std::atomic<bool>& scanStopped);
ProbeResult sampleCrcTail(const ReadOnlyFile& file, const std::atomic<bool>& scanStopped);
ProbeResult sampleCrcHead(const std::string& path, const std::atomic<bool>& scanStopped);
ProbeResult sampleCrcMiddle(const std::string& path, const std::atomic<bool>& scanStopped);
ProbeResult sampleCrcTail(const std::string& path, const std::atomic<bool>& scanStopped);

// Offsets of the middle and tail samples in a file of the given size.
int64_t sampleMiddleOffset(int64_t size);
int64_t sampleTailOffset(int64_t size);

// The ID3v1 tag in the last 128 bytes: True when they begin with "TAG"; the title, artist
// and album fields (up to their first zero byte) are then decoded from Latin-1 into UTF-8.
// Otherwise, and for a file shorter than 128 bytes or one that cannot be read, False and
// the three texts are left as they were.
bool readMp3Tags(const ReadOnlyFile& file, std::string& title, std::string& artist,
                 std::string& album);
bool readMp3Tags(const std::string& path, std::string& title, std::string& artist,
                 std::string& album);

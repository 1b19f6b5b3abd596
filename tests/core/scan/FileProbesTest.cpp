/*
 * Tests the scanning probes that fingerprint files: a whole-file CRC-32 with a content digest, a
 * CRC of a prefix, CRCs of fixed-size head, middle and tail samples, and a reader for the title,
 * artist and album fields in a trailing 128-byte MP3 tag. The fixture writes plain or sparse files
 * into a temporary folder and passes one of two atomic flags as the stop flag of each probe. Many
 * tests compare ProbeResult values, whose equality fails for stopped or unopenable outcomes, even
 * when a result is compared with itself.
 */
#include "core/scan/FileProbes.h"

#include "core/scan/Crc32.h"
#include "support/TestFiles.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

using Outcome = ProbeResult::Outcome;

// Each test gets its own temporary folder, so file names such as "f" can be reused across tests.
class FileProbes : public ::testing::Test {
protected:
    // Creates or truncates the file and writes all of content in one call, returning its path; the
    // global ::write is named explicitly because this member hides it. Reusing a name replaces the
    // earlier contents, so loops can rewrite "f".
    std::string write(const std::string& name, const std::string& content) {
        const std::string path = dir + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(::write(fd, content.data(), content.size()), ssize_t(content.size()));
        close(fd);
        return path;
    }

    // A sparse file of the given size with some bytes written at given offsets.
    std::string writeSparse(const std::string& name, int64_t size,
                            const std::vector<std::pair<int64_t, std::string>>& patches) {
        const std::string path = dir + "/" + name;
        const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
        EXPECT_GE(fd, 0);
        // Extending with ftruncate leaves a hole that reads back as zero bytes, so a
        // multi-gigabyte test file costs almost no disk space.
        EXPECT_EQ(ftruncate(fd, size), 0);
        for (const auto& [offset, bytes] : patches) {
            patch(fd, offset, bytes);
        }
        close(fd);
        return path;
    }

    // Static so the flip lambda in a test body can call it without capturing the fixture.
    static void patch(int fd, int64_t offset, const std::string& bytes) {
        EXPECT_EQ(pwrite(fd, bytes.data(), bytes.size(), offset), ssize_t(bytes.size()));
    }

    // Members are initialised in declaration order, so folder must stay above dir, which reads its
    // path.
    const TempFolder folder{"ferrowind-probes"};
    const std::string dir = folder.path();
    // Both are stop flags: running holds false, so a probe reads to the end, while stopped holds
    // true, so a probe gives up before reading.
    std::atomic<bool> running{false};
    std::atomic<bool> stopped{true};
};

// CRC of a sample that begins with the marker and is zero after it.
uint32_t sampleCrcWithMarker(const std::string& marker) {
    // Sparse files read as zeros outside their patches, so this zero-filled sample with the marker
    // copied to its start is what a probe should see when a marker sits at its offset.
    std::string sample(kSampleSize, '\0');
    std::copy(marker.begin(), marker.end(), sample.begin());
    return crc32(sample.data(), sample.size());
}

struct Samples {
    ProbeResult head, middle, tail;
};

// Runs the three sample probes on one path with the same stop flag.
Samples allSamples(const std::string& path, const std::atomic<bool>& stop) {
    return {sampleCrcHead(path, stop), sampleCrcMiddle(path, stop), sampleCrcTail(path, stop)};
}

} // namespace

TEST_F(FileProbes, WholeFileCrcAndDigest) {
    // Covers an empty file, the nine ASCII digits and over 3 MiB of random bytes ending 5 bytes
    // past a MiB boundary, so a multi-block read with a short last block is exercised.
    const std::vector<std::string> contents = {{}, "123456789", randomBytes(3 * (1 << 20) + 5, 1)};
    for (const auto& content : contents) {
        const ProbeResult probe = wholeFileCrc(write("f", content), running);
        ContentHasher hasher;
        hasher.update(content.data(), content.size());
        EXPECT_EQ(probe.outcome, Outcome::Read) << content.size();
        EXPECT_EQ(probe.crc, crc32(content.data(), content.size())) << content.size();
        EXPECT_EQ(probe.digest, hasher.finish()) << content.size();
    }
    // These pin the CRC-32 variant: an empty file gives 0, and "123456789" gives the standard
    // check value.
    EXPECT_EQ(wholeFileCrc(write("empty", {}), running).crc, 0);
    EXPECT_EQ(wholeFileCrc(write("digits", "123456789"), running).crc, 0xCBF43926);
}

TEST_F(FileProbes, EqualContentsMatchAndOtherContentsDoNot) {
    const std::string content = randomBytes(5000, 2);
    std::string other = content;
    // One flipped bit far into the file must be enough to make the results differ.
    other[4321] ^= 0x40;
    const ProbeResult a = wholeFileCrc(write("a", content), running);
    EXPECT_EQ(a, wholeFileCrc(write("twin", content), running));
    EXPECT_NE(a, wholeFileCrc(write("other", other), running));
}

// Xoring a multiple of the CRC polynomial into a content keeps its CRC-32: only the digest
// can tell the two files apart.
TEST_F(FileProbes, EqualCrcWithDifferentContentIsNoMatch) {
    const std::string content = randomBytes(1000, 3);
    std::string collision = content;
    const unsigned char multipleOfPoly[] = {0x01, 0x96, 0x30, 0x07, 0x77};
    for (size_t i = 0; i < sizeof multipleOfPoly; ++i) {
        collision[100 + i] ^= multipleOfPoly[i];
    }
    // The premise is checked first, so a failure here points at the test input rather than at the
    // probe.
    ASSERT_EQ(crc32(content.data(), content.size()), crc32(collision.data(), collision.size()));

    const ProbeResult a = wholeFileCrc(write("a", content), running);
    const ProbeResult b = wholeFileCrc(write("b", collision), running);
    EXPECT_EQ(a.crc, b.crc);
    EXPECT_NE(a, b);
}

// A stopped probe must not even open the file, and never matches anything, itself included.
TEST_F(FileProbes, StopFlagReadsNothingAndMatchesNothing) {
    const std::string paths[] = {write("f", randomBytes(30000, 4)), dir + "/missing"};
    for (const auto& path : paths) {
        const ProbeResult probes[] = {wholeFileCrc(path, stopped), sampleCrcHead(path, stopped),
                                      sampleCrcMiddle(path, stopped), sampleCrcTail(path, stopped)};
        for (const ProbeResult& probe : probes) {
            EXPECT_EQ(probe.outcome, Outcome::Stopped) << path;
            // A stopped result compares unequal even to itself, so two files that were never read
            // cannot be taken for duplicates.
            EXPECT_NE(probe, probe);
        }
    }
    const std::string path = paths[0];
    EXPECT_NE(wholeFileCrc(path, stopped), wholeFileCrc(path, stopped));
    // Even when one side was read in full, a stopped result on the other side still prevents a
    // match.
    EXPECT_NE(wholeFileCrc(path, stopped), wholeFileCrc(path, running));
}

TEST_F(FileProbes, UnopenablePathsAreNeverEqual) {
    // A missing file and a directory must both end as CouldNotOpen on every probe.
    const std::string paths[] = {dir + "/missing", dir};
    for (const auto& path : paths) {
        const ProbeResult probes[] = {wholeFileCrc(path, running), sampleCrcHead(path, running),
                                      sampleCrcMiddle(path, running), sampleCrcTail(path, running)};
        for (const ProbeResult& probe : probes) {
            EXPECT_EQ(probe.outcome, Outcome::CouldNotOpen) << path;
            EXPECT_NE(probe, probe);
        }
    }
}

// A FIFO without a writer: every probe refuses it at once, neither waiting for a writer nor
// reading it as an empty file.
TEST_F(FileProbes, FifoIsRefusedWithoutWaiting) {
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    const ProbeResult probes[] = {wholeFileCrc(fifo, running), filePrefixCrc(fifo, 65536, running),
                                  sampleCrcHead(fifo, running), sampleCrcMiddle(fifo, running),
                                  sampleCrcTail(fifo, running)};
    for (const ProbeResult& probe : probes) {
        EXPECT_EQ(probe.outcome, Outcome::CouldNotOpen);
    }
    // The output strings must keep their earlier values when the tag cannot be read.
    std::string title = "keep1", artist = "keep2", album = "keep3";
    EXPECT_FALSE(readMp3Tags(fifo, title, artist, album));
    EXPECT_EQ(title, "keep1");
}

// Prefixes longer than one read block are read in several.
TEST_F(FileProbes, PrefixCoversItsBytesOrTheWholeShorterFile) {
    const std::string content = randomBytes(400 * 1024, 11);
    const std::string path = write("f", content);
    // Two of the lengths lie within the 400 KiB file but take several blocks, and 500 KiB runs
    // past its end, so n falls back to the file size.
    for (const int64_t bytes : {64 * 1024, 256 * 1024, 300 * 1024, 500 * 1024}) {
        const size_t n = std::min(size_t(bytes), content.size());
        const ProbeResult probe = filePrefixCrc(path, bytes, running);
        EXPECT_EQ(probe.outcome, Outcome::Read) << bytes;
        EXPECT_EQ(probe.crc, crc32(content.data(), n)) << bytes;
        EXPECT_EQ(probe.digest, chunkDigest(content.data(), n)) << bytes;
    }
    EXPECT_EQ(filePrefixCrc(path, 64 * 1024, stopped).outcome, Outcome::Stopped);
    EXPECT_EQ(filePrefixCrc(dir + "/missing", 64 * 1024, running).outcome, Outcome::CouldNotOpen);
}

// A whole-file read stops one byte past the size the file had when opened: a file that turns
// out longer or shorter has changed, and some files (/proc/self/pagemap: 0 bytes listed, about
// 256 GiB readable) lie about their size.
TEST_F(FileProbes, WholeFileReadsStopOneBytePastTheSizeAtOpen) {
    const std::string path = write("f", randomBytes(100000, 12));
    const struct {
        const char* what;
        int64_t newSize;
    } changes[] = {{"grew", 100001}, {"grew a lot", 50'000'000}, {"shrank", 99999}};
    for (const auto& c : changes) {
        // The file is opened before its size changes, so the probe compares against 100000 bytes
        // while the file now has another size.
        const ReadOnlyFile file(path);
        ASSERT_EQ(truncate(path.c_str(), c.newSize), 0);
        EXPECT_EQ(wholeFileCrc(file, running).outcome, Outcome::ReadError) << c.what;
        // The size is restored before the next case opens the file again.
        ASSERT_EQ(truncate(path.c_str(), 100000), 0);
    }
    EXPECT_EQ(wholeFileCrc(path, running).outcome, Outcome::Read);
    EXPECT_EQ(wholeFileCrc("/proc/self/pagemap", running).outcome, Outcome::ReadError);
}

TEST_F(FileProbes, SampleOffsets) {
    // The pairs match size/2 with a half rounded to its even neighbour: 10,000,003 gives
    // 5,000,001.5 and then 5,000,002, 5 gives 2.5 and then 2, and 7 gives 3.5 and then 4.
    const std::pair<int64_t, int64_t> middles[] = {{10'000'000, 5'000'000},
                                                   {10'000'001, 5'000'000},
                                                   {10'000'002, 5'000'001},
                                                   {10'000'003, 5'000'002},
                                                   {1, 0},
                                                   {3, 2},
                                                   {5, 2},
                                                   {7, 4}};
    for (auto [size, middle] : middles) {
        EXPECT_EQ(sampleMiddleOffset(size), middle) << size;
    }
    // The tail sample starts 22049 bytes before the end: 10,000,001 − 22049 = 9,977,952, and a
    // file of exactly 22049 bytes starts it at 0.
    EXPECT_EQ(sampleTailOffset(10'000'001), 9'977'952);
    EXPECT_EQ(sampleTailOffset(22049), 0);
}

// Each sample sees its own marker at its first byte: a sample read one byte off would see it
// shifted or not at all.
TEST_F(FileProbes, SamplesReadAtTheirOffsets) {
    // Above 4 GiB the offsets no longer fit in 32 bits.
    const std::pair<int64_t, int64_t> sizes[] = {
        {10'000'001, 5'000'000}, {10'000'003, 5'000'002}, {5'000'000'007, 2'500'000'004}};
    for (auto [size, middle] : sizes) {
        // Markers go at the head, middle and tail offsets, and every other byte is zero.
        const std::string path =
            writeSparse("big", size, {{0, "head"}, {middle, "middle"}, {size - 22049, "tail"}});
        const Samples s = allSamples(path, running);
        EXPECT_EQ(s.head.outcome, Outcome::Read);
        EXPECT_EQ(s.head.crc, sampleCrcWithMarker("head")) << size;
        EXPECT_EQ(s.middle.crc, sampleCrcWithMarker("middle")) << size;
        EXPECT_EQ(s.tail.crc, sampleCrcWithMarker("tail")) << size;
        // The tail sample carries only a CRC; its digest stays default-constructed.
        EXPECT_EQ(s.tail.digest, ContentDigest{});
    }
}

TEST_F(FileProbes, SamplesIgnoreTheLast11024Bytes) {
    const int64_t size = 10'000'001;
    // Random data fills each sampled region and the last 40000 bytes, so any flipped byte inside a
    // sample changes its CRC.
    const std::string path = writeSparse("big", size,
                                         {{0, randomBytes(20000, 5)},
                                          {sampleMiddleOffset(size), randomBytes(11025, 6)},
                                          {size - 40000, randomBytes(40000, 7)}});
    const Samples original = allSamples(path, running);
    const UniqueFd file(open(path.c_str(), O_RDWR | O_CLOEXEC));
    ASSERT_TRUE(file.valid());
    // Inverts one byte in place; calling it a second time at the same offset restores the file.
    auto flip = [fd = file.get()](int64_t offset) {
        unsigned char b = 0;
        ASSERT_EQ(pread(fd, &b, 1, offset), 1);
        patch(fd, offset, {static_cast<char>(b ^ 0xFF)});
    };
    // Offsets just outside the tail sample (the last byte, size − 11024 and the byte before the
    // sample) must leave it unchanged, while its first byte (size − 22049) and last byte (size −
    // 11025) must change it.
    const std::pair<int64_t, bool> edits[] = {{size - 1, false},
                                              {size - 11024, false},
                                              {size - 22049 - 1, false},
                                              {size - 22049, true},
                                              {size - 11025, true}};
    for (auto [offset, changesTail] : edits) {
        flip(offset);
        const Samples s = allSamples(path, running);
        EXPECT_EQ(s.head, original.head) << offset;
        EXPECT_EQ(s.middle, original.middle) << offset;
        EXPECT_EQ(s.tail == original.tail, !changesTail) << offset;
        // The file is restored so that each edit is measured against the original samples.
        flip(offset);
    }
}

TEST_F(FileProbes, HeadCoversOnlyTheFirst11025Bytes) {
    const std::string content = randomBytes(30000, 8);
    const ProbeResult head = sampleCrcHead(write("a", content), running);
    std::string later = content;
    // Byte 11025 lies just past the head sample, while byte 11024 is its last byte.
    later[11025] ^= 1;
    EXPECT_EQ(head, sampleCrcHead(write("later", later), running));
    std::string inside = content;
    inside[11024] ^= 1;
    EXPECT_NE(head, sampleCrcHead(write("inside", inside), running));
}

TEST_F(FileProbes, SampleBeyondTheFileIsReadError) {
    // One byte short of a full sample, every sample probe fails instead of hashing a shorter
    // range, while 11025 bytes are enough for the head.
    const std::string shortFile = write("short", randomBytes(11024, 9));
    EXPECT_EQ(sampleCrcHead(shortFile, running).outcome, Outcome::ReadError);
    EXPECT_EQ(sampleCrcTail(shortFile, running).outcome, Outcome::ReadError);
    EXPECT_EQ(sampleCrcMiddle(shortFile, running).outcome, Outcome::ReadError);
    EXPECT_EQ(sampleCrcHead(write("exact", randomBytes(11025, 9)), running).outcome, Outcome::Read);
}

namespace {

// When found is false, the expected strings equal the "keep" values the test puts in beforehand,
// so the outputs must stay untouched.
struct TagCase {
    const char* what;
    std::string tagStart; // the first bytes of the last 128, zero after them
    bool found;
    std::string title, artist, album;
};

// Builds a 128-byte tag: the marker at offset 0, then 30-byte title, artist and album fields at
// offsets 3, 33 and 63, zero-padded unless a value fills its field.
std::string tagBytes(const std::string& head, const std::string& title, const std::string& artist,
                     const std::string& album) {
    std::string tag(128, '\0');
    std::copy(head.begin(), head.end(), tag.begin());
    std::copy(title.begin(), title.end(), tag.begin() + 3);
    std::copy(artist.begin(), artist.end(), tag.begin() + 33);
    std::copy(album.begin(), album.end(), tag.begin() + 63);
    std::fill(tag.begin() + 93, tag.end(), 'Y'); // year, comment, genre: never read
    return tag;
}

} // namespace

TEST_F(FileProbes, Mp3Tags) {
    const std::string thirty = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123";
    // The cases show the reader's rules: a value ends at its first zero byte or after 30 bytes,
    // blanks are not trimmed, bytes above 0x7F become their two-byte UTF-8 form, and the marker
    // must be exactly upper-case "TAG", byte for byte.
    const TagCase cases[] = {
        {"short title", tagBytes("TAG", "ABC", "Artist", "Album"), true, "ABC", "Artist", "Album"},
        {"full fields", tagBytes("TAG", thirty, thirty, thirty), true, thirty, thirty, thirty},
        {"blanks kept", tagBytes("TAG", "  Song  ", " ", std::string(30, ' ')), true, "  Song  ",
         " ", std::string(30, ' ')},
        {"latin-1", tagBytes("TAG", "Caf\xE9", "\xFF", "\xA0x"), true, "Caf\xC3\xA9", "\xC3\xBF",
         "\xC2\xA0x"},
        {"empty fields", tagBytes("TAG", "", "", ""), true, "", "", ""},
        {"lower case", tagBytes("tag", "ABC", "Artist", "Album"), false, "keep1", "keep2", "keep3"},
        {"one small letter", tagBytes("tAG", "ABC", "Artist", "Album"), false, "keep1", "keep2",
         "keep3"},
        {"zero inside", tagBytes(std::string("TA\0", 3), "ABC", "", ""), false, "keep1", "keep2",
         "keep3"},
    };
    for (const TagCase& c : cases) {
        // With no leading bytes the file is exactly the 128-byte tag; with 1000 random bytes the
        // tag is read from the end of a longer file.
        for (size_t before : {size_t{0}, size_t{1000}}) {
            std::string content = randomBytes(before, 10);
            content.insert(content.end(), c.tagStart.begin(), c.tagStart.end());
            std::string title = "keep1", artist = "keep2", album = "keep3";
            EXPECT_EQ(readMp3Tags(write("t.mp3", content), title, artist, album), c.found)
                << c.what;
            EXPECT_EQ(title, c.title) << c.what;
            EXPECT_EQ(artist, c.artist) << c.what;
            EXPECT_EQ(album, c.album) << c.what;
        }
    }
}

TEST_F(FileProbes, Mp3TagNeedsTheLast128Bytes) {
    // A 129-byte file has its tag one byte before the end, and a 127-byte file is too short to
    // hold one; both must be rejected, as must a missing path and a directory.
    std::string notAtEnd = tagBytes("TAG", "ABC", "", "");
    notAtEnd.push_back('x');
    std::string tooShort = tagBytes("TAG", "ABC", "", "");
    tooShort.pop_back();
    const std::string paths[] = {write("notAtEnd", notAtEnd), write("short", tooShort),
                                 dir + "/missing", dir};
    for (const auto& path : paths) {
        std::string title = "keep1", artist = "keep2", album = "keep3";
        EXPECT_FALSE(readMp3Tags(path, title, artist, album)) << path;
        EXPECT_EQ(title, "keep1");
        EXPECT_EQ(artist, "keep2");
        EXPECT_EQ(album, "keep3");
    }
}

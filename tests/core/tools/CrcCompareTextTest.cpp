/*
 * Checks when two checksum replies count as the same, the result and failure texts built from
 * them, and how a file is chosen for the checksum tool along with its percentage progress. The
 * helper done builds a completed reply whose digest pair is a value and its complement.
 */
#include "core/tools/CrcCompareText.h"

#include "core/scan/ChecksumWorker.h"
#include "core/tools/ChosenFile.h"

#include <cerrno>
#include <gtest/gtest.h>
#include <system_error>

namespace {

// Equal digests give equal pairs here, so a reply differs from another only in the fields a case
// changes.
CrcReply done(uint32_t crc, int64_t bytes, uint64_t digest) {
    return {CrcOutcome::Done, crc, bytes, 0, {digest, ~digest}};
}

TEST(CrcCompareText, SameOnlyWhenBothJobsCompletedAndAgreeInEverything) {
    const CrcReply a = done(7, 10, 1);
    CrcReply unread = a;
    unread.outcome = CrcOutcome::CouldNotOpen;
    CrcReply failed = a;
    failed.outcome = CrcOutcome::ReadError;
    CrcReply aborted = a;
    aborted.outcome = CrcOutcome::Aborted;
    EXPECT_TRUE(crcRepliesMatch(a, done(7, 10, 1)));
    EXPECT_FALSE(crcRepliesMatch(a, done(7, 10, 2))); // one CRC-32, other bytes
    EXPECT_FALSE(crcRepliesMatch(a, done(8, 10, 1)));
    EXPECT_FALSE(crcRepliesMatch(a, done(7, 11, 1)));
    // Each broken reply keeps a's CRC, size and digest, so only its outcome sets it apart from a.
    for (const CrcReply& broken : {unread, failed, aborted}) {
        EXPECT_FALSE(crcRepliesMatch(a, broken));
        EXPECT_FALSE(crcRepliesMatch(broken, a));
        EXPECT_FALSE(crcRepliesMatch(broken, broken)); // two unreadable files are not "Same"
    }
}

TEST(CrcCompareText, ResultTextShowsTheBytesReadAndUnsignedChecksums) {
    // 4294967295 is the largest uint32_t, and it must print as that number, not as a negative one.
    EXPECT_EQ(compareResultText(4294967295u, 1152, done(4294967295u, 1152, 1), true),
              "File1      CRC: 4294967295, Size: 1.13 KB \n\n"
              "File2      CRC: 4294967295, Size: 1.13 KB \n\n"
              "Comparison Result: Same");
    EXPECT_EQ(compareResultText(0, 0, done(0, 0, 0), true),
              "File1      CRC: 0, Size: 0 Byte \n\nFile2      CRC: 0, Size: 0 Byte \n\n"
              "Comparison Result: Same");
    // A false match flag gives "Not the same" even when the sizes are equal, and the ',' reaches
    // the size text.
    EXPECT_EQ(compareResultText(1, 1536, done(2, 1536, 1), false, ','),
              "File1      CRC: 1, Size: 1,50 KB \n\nFile2      CRC: 2, Size: 1,50 KB \n\n"
              "Comparison Result: Not the same");
}

TEST(CrcCompareText, UnreadableTextNamesTheFileAndTheReason) {
    CrcReply reply;
    reply.outcome = CrcOutcome::CouldNotOpen;
    reply.ioResult = ENOENT;
    EXPECT_EQ(unreadableText(1, reply),
              "File1 could not be read: " + std::generic_category().message(ENOENT));
    reply.ioResult = 0;
    // With ioResult 0 the reason and its colon are left out.
    EXPECT_EQ(unreadableText(2, reply), "File2 could not be read");
}

TEST(ChosenFile, ChosenFilesAreRegularFilesWithALinkFollowed) {
    EXPECT_FALSE(statChosenFile(""));
    EXPECT_FALSE(statChosenFile("/"));
    EXPECT_FALSE(statChosenFile("/no/such/file"));
    // /dev/null exists but is not a regular file, so it is turned down.
    EXPECT_FALSE(statChosenFile("/dev/null"));
    EXPECT_TRUE(statChosenFile("/proc/self/exe")); // a link to the running program
    // Progress is the bytes done as a percentage of the total, capped at 100: 50 of 200 is 25, and
    // 500 of 200 gives 100.
    EXPECT_EQ(crcProgress(50, 200), 25);
    EXPECT_EQ(crcProgress(500, 200), 100);
}

} // namespace

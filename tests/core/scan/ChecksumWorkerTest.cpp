/*
 * Tests checksum reading: runChecksumJob reads one file on the calling thread while a raised flag
 * allows it, and requestCrc hands a path or an open file to the ChecksumWorker thread through a
 * shared CrcSlot and waits for the reply. The slot holds the raised request flag, a running byte
 * count, job and done-job ids under a mutex and condition variable, and a store of replies.
 * Results are compared with a one-pass CRC-32 and content digest, and the tests cover failures,
 * changed lengths, stops, two requesters at once and a worker destroyed mid-job.
 */
#include "core/scan/ChecksumWorker.h"

#include "core/scan/Crc32.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int64_t kMiB = 1 << 20;
// A 2 GiB file made by ftruncate takes no disk space and reads as zeros, yet is far larger than
// the point where the tests stop a job.
constexpr int64_t kSparseSize = 2048 * kMiB;

struct OnePass {
    uint32_t crc;
    ContentDigest digest;
};

// One call over the whole buffer gives the reference that chunked reading must match.
OnePass checksumsOf(const std::string& data) {
    ContentHasher hasher;
    hasher.update(data.data(), data.size());
    return {crc32(data.data(), data.size()), hasher.finish()};
}

class ChecksumWorkerTest : public ::testing::Test {
protected:
    // Each test gets a fresh worker on its own slot.
    void SetUp() override { worker = std::make_unique<ChecksumWorker>(slot); }

    std::string writeFile(const std::string& name, const std::string& data) {
        const std::string path = dir + "/" + name;
        std::ofstream(path, std::ios::binary) << data;
        return path;
    }

    std::string sparseFile(const std::string& name, int64_t size) {
        const std::string path = dir + "/" + name;
        // ftruncate stretches the empty file to the size without writing data.
        const int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_GE(fd, 0);
        EXPECT_EQ(ftruncate(fd, size), 0);
        close(fd);
        return path;
    }

    // Waits until the worker has finished the last job raised, also an abandoned one.
    void waitForWorker() {
        std::unique_lock lock(slot.mutex);
        // The predicate is rechecked on each wake, so a spurious wake cannot end the wait early.
        slot.changed.wait(lock, [&] { return slot.doneJobId == slot.jobId; });
    }

    // Declared first, so removed last: after the worker has let go of its file.
    const TempFolder folder{"scanthread"};
    const std::string dir = folder.path();
    // Declared before worker, so the slot is destroyed after the worker that uses it.
    CrcSlot slot;
    std::unique_ptr<ChecksumWorker> worker;
};

TEST_F(ChecksumWorkerTest, ChecksumsEqualOnePassAtBlockAndChunkBoundaries) {
    // Sizes fall on either side of 256 KiB, 1 MiB and 4 MiB, plus odd lengths, so reads end both
    // at and across those edges.
    const int64_t sizes[] = {1,        36557,        256 * 1024,      256 * 1024 + 1,
                             kMiB - 1, kMiB,         kMiB + 1,        4 * kMiB - 1,
                             4 * kMiB, 4 * kMiB + 1, 7 * kMiB + 36557};
    for (const int64_t size : sizes) {
        SCOPED_TRACE(size);
        const std::string data = randomBytes(size_t(size), uint64_t(size));
        const OnePass expected = checksumsOf(data);
        const std::string path = writeFile("f" + std::to_string(size), data);

        // A raised flag lets the job run to the end on this thread; done receives the bytes read.
        std::atomic<bool> raised{true};
        std::atomic<int64_t> done{0};
        const CrcReply alone = runChecksumJob(path, raised, done);
        EXPECT_EQ(alone.outcome, CrcOutcome::Done);
        EXPECT_EQ(alone.crc, expected.crc);
        EXPECT_EQ(alone.digest, expected.digest);
        EXPECT_EQ(alone.bytes, size);
        EXPECT_EQ(done.load(), size);

        // The worker reads large files in chunks on several threads.
        const CrcReply reply = requestCrc(slot, path, {});
        ASSERT_TRUE(reply.ok());
        EXPECT_EQ(reply.crc, expected.crc);
        EXPECT_EQ(reply.digest, expected.digest);
        EXPECT_EQ(reply.bytes, size);
        EXPECT_EQ(reply.ioResult, 0);
        EXPECT_EQ(slot.bytesDone.load(), size);
        // The request flag is lowered again once the reply is in.
        EXPECT_FALSE(slot.requestRaised.load());
    }
}

TEST_F(ChecksumWorkerTest, EmptyFileGivesZero) {
    // A first good request leaves a checksum behind, so the empty file must overwrite it with crc
    // 0 and no bytes.
    ASSERT_TRUE(requestCrc(slot, writeFile("a", "abc"), {}).ok());
    const CrcReply reply = requestCrc(slot, writeFile("empty", ""), {});
    EXPECT_EQ(reply.outcome, CrcOutcome::Done);
    EXPECT_EQ(reply.crc, 0u);
    EXPECT_EQ(reply.bytes, 0);
    EXPECT_EQ(reply.ioResult, 0);
}

TEST_F(ChecksumWorkerTest, FailedJobIsNoChecksum) {
    struct Case {
        std::string path;
        CrcOutcome outcome;
        int error;
        int64_t bytesDone; // what the progress count shows afterwards
    };
    const Case cases[] = {
        {dir + "/missing", CrcOutcome::CouldNotOpen, ENOENT, 36557}, // keeps the previous count
        {dir, CrcOutcome::ReadError, EISDIR, 36557},
    };
    const std::string previous = writeFile("previous", randomBytes(36557, 1));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        ASSERT_TRUE(requestCrc(slot, previous, {}).ok());
        const CrcReply reply = requestCrc(slot, c.path, {});
        EXPECT_FALSE(reply.ok());
        EXPECT_EQ(reply.outcome, c.outcome);
        EXPECT_EQ(reply.ioResult, c.error);
        EXPECT_EQ(reply.crc, 0u);
        EXPECT_EQ(slot.bytesDone.load(), c.bytesDone);
        EXPECT_FALSE(slot.requestRaised.load());
    }
}

// A FIFO without a writer reads as an empty file: the job must neither wait for a writer nor
// report the empty file's checksum, on its own or through the worker.
TEST_F(ChecksumWorkerTest, FifoIsRefusedUnread) {
    const std::string fifo = dir + "/fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0644), 0);
    std::atomic<bool> raised{true};
    std::atomic<int64_t> done{12345};
    // The job refuses the FIFO at open with EINVAL, before any read, and leaves done at 12345.
    const CrcReply alone = runChecksumJob(fifo, raised, done);
    EXPECT_EQ(alone.outcome, CrcOutcome::CouldNotOpen);
    EXPECT_EQ(alone.ioResult, EINVAL);
    EXPECT_EQ(done.load(), 12345);

    ASSERT_TRUE(requestCrc(slot, writeFile("previous", randomBytes(36557, 6)), {}).ok());
    const CrcReply reply = requestCrc(slot, fifo, {});
    EXPECT_EQ(reply.outcome, CrcOutcome::CouldNotOpen);
    EXPECT_EQ(reply.ioResult, EINVAL);
    EXPECT_EQ(slot.bytesDone.load(), 36557);
}

// The worker reads a file to one byte past the size it had when opened, in one stream or in
// chunks: a file that turns out longer or shorter has changed, and is no checksum.
TEST_F(ChecksumWorkerTest, AFileWhoseLengthChangedIsNoChecksum) {
    const int64_t sizes[] = {100000, 6 * kMiB + 5};
    for (const int64_t size : sizes) {
        const std::string path = writeFile("f", randomBytes(size_t(size), 8));
        for (const int64_t newSize : {size + 1, size + 20 * kMiB, size - 1}) {
            SCOPED_TRACE(std::to_string(size) + " -> " + std::to_string(newSize));
            // The file is opened before its length changes, so the size taken at open no longer
            // matches what can be read.
            auto file = std::make_shared<const ReadOnlyFile>(path);
            ASSERT_EQ(truncate(path.c_str(), newSize), 0);
            const CrcReply reply = requestCrc(slot, file, {});
            EXPECT_EQ(reply.outcome, CrcOutcome::ReadError);
            // Longer, far longer and shorter all end as ReadError with ESTALE; the length is then
            // put back and the same file checks out.
            EXPECT_EQ(reply.ioResult, ESTALE);
            ASSERT_EQ(truncate(path.c_str(), size), 0);
        }
        EXPECT_TRUE(requestCrc(slot, std::make_shared<const ReadOnlyFile>(path), {}).ok());
    }
    // This proc file's reported length does not match what it reads, so it also ends as ReadError,
    // after at most one byte.
    const CrcReply pagemap = requestCrc(slot, "/proc/self/pagemap", {});
    EXPECT_EQ(pagemap.outcome, CrcOutcome::ReadError);
    EXPECT_LE(pagemap.bytes, 1);
}

// The tools hand the worker paths the user chose, links among them.
TEST_F(ChecksumWorkerTest, SymbolicLinkIsFollowed) {
    const std::string data = randomBytes(36557, 7);
    const std::string link = dir + "/link";
    ASSERT_EQ(symlink(writeFile("target", data).c_str(), link.c_str()), 0);
    const CrcReply reply = requestCrc(slot, link, {});
    ASSERT_TRUE(reply.ok());
    EXPECT_EQ(reply.crc, checksumsOf(data).crc);
    EXPECT_EQ(reply.digest, checksumsOf(data).digest);
    EXPECT_EQ(reply.bytes, 36557);
}

TEST_F(ChecksumWorkerTest, LoweredFlagReadsNothingAndKeepsPreviousCount) {
    const std::string path = writeFile("f", randomBytes(100000, 2));
    // A lowered flag ends the job before its first read: Aborted, no bytes, and done keeps 12345.
    std::atomic<bool> lowered{false};
    std::atomic<int64_t> done{12345};
    const CrcReply result = runChecksumJob(path, lowered, done);
    EXPECT_EQ(result.outcome, CrcOutcome::Aborted);
    EXPECT_EQ(result.bytes, 0);
    EXPECT_EQ(done.load(), 12345);
}

// Both ways of giving up: the requester's own stop test, and the Stop button, which only
// lowers the flag.
TEST_F(ChecksumWorkerTest, AbortEndsLargeJobAndNextRequestGetsItsOwnResult) {
    const std::string huge = sparseFile("huge", kSparseSize);
    const std::string small = writeFile("small", randomBytes(36557, 3));
    for (const bool stopButton : {false, true}) {
        SCOPED_TRACE(stopButton);
        std::vector<int64_t> seen;
        CrcWait wait;
        wait.progress = [&](int64_t bytes) { seen.push_back(bytes); };
        // Once 8 MiB have been seen, the requester either gives up itself or, as the Stop button,
        // lowers the flag and keeps waiting; both end as Aborted.
        wait.stopped = [&] {
            if (seen.empty() || seen.back() < 8 * kMiB) {
                return false;
            }
            if (stopButton) {
                slot.requestRaised.store(false, std::memory_order_release);
                return false;
            }
            return true;
        };
        // Reset so the count checked below comes from this run alone.
        slot.bytesDone = 0;
        const CrcReply reply = requestCrc(slot, huge, wait);
        EXPECT_EQ(reply.outcome, CrcOutcome::Aborted);
        EXPECT_FALSE(reply.ok());
        EXPECT_FALSE(slot.requestRaised.load());
        // Progress shown to the requester never goes backwards.
        EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));

        // The worker gave up on the file too, soon after the request did.
        waitForWorker();
        EXPECT_FALSE(slot.requestRaised.load());
        EXPECT_GE(slot.bytesDone.load(), 8 * kMiB);
        EXPECT_LT(slot.bytesDone.load(), kSparseSize);

        // The next request is answered from its own file, not a leftover of the abandoned one.
        const CrcReply next = requestCrc(slot, small, {});
        ASSERT_TRUE(next.ok());
        EXPECT_EQ(next.crc, checksumsOf(randomBytes(36557, 3)).crc);
        EXPECT_EQ(next.bytes, 36557);
    }
}

// A request from another thread while one waits (a search let go by the windows, still waiting,
// and the next search) runs after it; each requester gets the result of its own file.
TEST_F(ChecksumWorkerTest, RequestsFromTwoThreadsEachGetTheirOwnResult) {
    const std::string outerData = randomBytes(5 * kMiB + 7, 4);
    const std::string innerData = randomBytes(36557, 5);
    const std::string outer = writeFile("outer", outerData);
    const std::string inner = writeFile("inner", innerData);
    const OnePass outerExpected = checksumsOf(outerData);
    for (const bool innerGivesUp : {false, true}) {
        SCOPED_TRACE(innerGivesUp);
        std::thread other;
        CrcReply innerReply;
        CrcWait innerWait;
        // The inner requester either waits out the outer job or gives up at its first chance.
        innerWait.stopped = [&] { return innerGivesUp; };
        CrcWait outerWait;
        // The second thread starts at the first progress callback, while the outer file is still
        // being read.
        outerWait.progress = [&](int64_t) {
            if (!other.joinable()) {
                other = std::thread([&] { innerReply = requestCrc(slot, inner, innerWait); });
            }
        };
        const CrcReply outerReply = requestCrc(slot, outer, outerWait);
        ASSERT_TRUE(other.joinable());
        other.join();
        ASSERT_TRUE(outerReply.ok());
        EXPECT_EQ(outerReply.crc, outerExpected.crc);
        EXPECT_EQ(outerReply.digest, outerExpected.digest);
        EXPECT_EQ(outerReply.bytes, int64_t(outerData.size()));
        if (innerGivesUp) {
            EXPECT_EQ(innerReply.outcome, CrcOutcome::Aborted);
        } else {
            ASSERT_TRUE(innerReply.ok());
            EXPECT_EQ(innerReply.crc, checksumsOf(innerData).crc);
            EXPECT_EQ(innerReply.bytes, 36557);
        }
        waitForWorker();
        // No reply is left in the slot, whether its requester was served or gave up.
        EXPECT_TRUE(slot.replies.empty());
    }
}

TEST_F(ChecksumWorkerTest, DestroyingWorkerDuringJobEndsIt) {
    const std::string huge = sparseFile("huge", kSparseSize);
    CrcWait wait;
    // Destroying the worker inside the progress callback plays the main window closing during a
    // job.
    wait.progress = [&](int64_t bytesDone) {
        if (worker && bytesDone > 0) {
            worker.reset(); // the main window closes
        }
    };
    // requestCrc still returns, with Aborted, instead of waiting on a worker that is gone.
    const CrcReply reply = requestCrc(slot, huge, wait);
    EXPECT_EQ(worker, nullptr);
    EXPECT_EQ(reply.outcome, CrcOutcome::Aborted);
    EXPECT_FALSE(slot.requestRaised.load());
    EXPECT_LT(slot.bytesDone.load(), kSparseSize);
}

TEST_F(ChecksumWorkerTest, RequestAfterTerminateReturnsAtOnce) {
    // After terminate a request returns Aborted without calling progress or stopped.
    worker->terminate();
    bool called = false;
    CrcWait wait;
    wait.progress = [&](int64_t) { called = true; };
    // The assignment sets called and returns true, so any call would show.
    wait.stopped = [&] { return called = true; };
    const CrcReply reply = requestCrc(slot, writeFile("f", "abc"), wait);
    EXPECT_EQ(reply.outcome, CrcOutcome::Aborted);
    EXPECT_FALSE(called);
    EXPECT_FALSE(slot.requestRaised.load());
}

// A search stopped while it had nothing to ask leaves the worker that others share alone.
TEST_F(ChecksumWorkerTest, AStoppedRequesterHandsTheIdleWorkerNoJob) {
    CrcWait wait;
    // stopped is true from the start, so the request gives up before handing out a job.
    wait.stopped = [] { return true; };
    const CrcReply reply = requestCrc(slot, writeFile("f", "abc"), wait);
    EXPECT_EQ(reply.outcome, CrcOutcome::Aborted);
    // jobId still at 0 shows no job was raised for the shared worker.
    const std::lock_guard guard(slot.mutex);
    EXPECT_EQ(slot.jobId, 0u);
    EXPECT_FALSE(slot.requestRaised.load());
}

} // namespace

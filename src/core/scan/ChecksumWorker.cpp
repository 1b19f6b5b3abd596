#include "core/scan/ChecksumWorker.h"

#include "core/platform/FileRead.h"
#include "core/scan/Crc32.h"
#include "core/scan/FileChecksum.h"

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <new>
#include <vector>

namespace {

// Below this, handing chunks to other threads costs more than it saves.
constexpr int64_t kChunkedMinimum = 4 * kDigestChunk;
constexpr unsigned kMaxHelpers = 8;
// How often a waiting requester looks at its stop test and reports progress.
constexpr auto kLookEvery = std::chrono::milliseconds(20);

// A folder opens and fails at its first read, as it always has; anything else that is not a
// regular file is refused unread (a FIFO without a writer would read as an empty file).
CrcReply unopened(int error) {
    CrcReply result;
    result.outcome = error == EISDIR ? CrcOutcome::ReadError : CrcOutcome::CouldNotOpen;
    result.ioResult = uint16_t(error);
    return result;
}

CrcOutcome outcomeOf(FileChecksum::End end) {
    switch (end) {
    case FileChecksum::End::Complete:
        break;
    case FileChecksum::End::Stopped:
        return CrcOutcome::Aborted;
    case FileChecksum::End::ReadError:
        return CrcOutcome::ReadError;
    }
    return CrcOutcome::Done;
}

CrcReply readSequential(const ReadOnlyFile& file, const std::atomic<bool>& crcRequest,
                        std::atomic<int64_t>& crcBytesDone) {
    const FileChecksum sum = checksumToEnd(
        file, [&] { return !crcRequest.load(std::memory_order_acquire); },
        [&](int64_t bytesDone) { crcBytesDone.store(bytesDone); });
    CrcReply result;
    result.outcome = outcomeOf(sum.end);
    result.crc = sum.crc;
    result.bytes = sum.bytes;
    result.ioResult = uint16_t(sum.error);
    result.digest = sum.digest;
    return result;
}

// One chunked read of a file: the threads take chunks in order of offset, so every chunk
// below the last one taken is finished, or failed, when the team returns.
struct ChunkJob {
    ChunkJob(const ReadOnlyFile& file, const std::atomic<bool>& crcRequest,
             std::atomic<int64_t>& crcBytesDone)
        : file(file), size(file.size()), count((size + kDigestChunk - 1) / kDigestChunk),
          crcRequest(crcRequest), crcBytesDone(crcBytesDone), lengths(count, -1), crcs(count),
          digests(count) {}

    int64_t chunkLength(int64_t i) const { return std::min(kDigestChunk, size - i * kDigestChunk); }

    const ReadOnlyFile& file;
    const int64_t size;
    const int64_t count;
    const std::atomic<bool>& crcRequest;
    std::atomic<int64_t>& crcBytesDone;
    std::atomic<int64_t> next{0};
    std::atomic<bool> halted{false}; // a read failed or the file ended early
    std::vector<int64_t> lengths;    // -1 until the chunk is done
    std::vector<uint32_t> crcs;
    std::vector<ContentDigest> digests;
    std::mutex mutex; // keeps bytesDone rising when several threads finish at once
    int64_t done = 0;
    int error = 0;
};

void processChunks(ChunkJob& job) {
    while (job.crcRequest.load(std::memory_order_acquire) && !job.halted.load()) {
        const int64_t i = job.next.fetch_add(1);
        if (i >= job.count) {
            return;
        }
        const RangeChecksum chunk = checksumRange(job.file, i * kDigestChunk, job.chunkLength(i));
        if (chunk.error != 0) {
            std::lock_guard lock(job.mutex);
            job.error = job.error != 0 ? job.error : chunk.error;
            job.halted.store(true);
            return;
        }
        job.crcs[i] = chunk.crc;
        job.digests[i] = chunk.digest;
        job.lengths[i] = chunk.bytes;
        if (chunk.bytes < job.chunkLength(i)) {
            job.halted.store(true);
        }
        std::lock_guard lock(job.mutex);
        job.done += chunk.bytes;
        job.crcBytesDone.store(job.done);
    }
}

// Joins the finished chunks from the start up to the first missing one. A file that ended
// early, or goes on past its size, has changed.
CrcReply combineChunks(const ChunkJob& job) {
    CrcReply result;
    result.outcome = CrcOutcome::Done;
    int64_t n = 0;
    bool ended = false;
    while (n < job.count && job.lengths[n] >= 0 && !ended) {
        const int64_t length = job.lengths[n];
        ended = length < job.chunkLength(n); // the file shrank while it was read
        if (length == 0) {
            break;
        }
        result.crc = crc32Combine(result.crc, job.crcs[n], length);
        result.bytes += length;
        ++n;
    }
    result.digest = combineChunkDigests(job.digests.data(), size_t(n));
    unsigned char beyond = 0;
    int64_t got = 0;
    if (job.error != 0) {
        result.outcome = CrcOutcome::ReadError;
        result.ioResult = uint16_t(job.error);
    } else if (!ended && n < job.count) {
        result.outcome = CrcOutcome::Aborted;
    } else if (ended || readAt(job.file, &beyond, 1, job.size, got) != 0 || got != 0) {
        result.outcome = CrcOutcome::ReadError;
        result.ioResult = ESTALE;
    }
    return result;
}

bool stopped(const CrcWait& wait) {
    return wait.stopped && wait.stopped();
}

bool idle(const CrcSlot& slot) {
    return slot.doneJobId == slot.jobId;
}

// Waits until no job is raised or still finishing after an abort. False when the
// requester gives up first or the worker is gone: a stopped requester never hands the
// shared worker a job, even an idle one.
bool waitUntilIdle(CrcSlot& slot, std::unique_lock<std::mutex>& lock, const CrcWait& wait) {
    for (;;) {
        if (slot.terminated || stopped(wait)) {
            return false;
        }
        if (idle(slot)) {
            return true;
        }
        slot.changed.wait_for(lock, kLookEvery, [&] { return slot.terminated || idle(slot); });
    }
}

CrcReply takeReply(CrcSlot& slot, uint64_t id) {
    return slot.replies.extract(id).mapped();
}

// An unfinished job is aborted; the worker still finishes it, and the slot is idle again
// once it has.
CrcReply abandon(CrcSlot& slot, uint64_t id) {
    slot.replies.erase(id);
    if (slot.doneJobId < id) {
        slot.requestRaised.store(false, std::memory_order_release);
        slot.changed.notify_all();
    }
    return {};
}

void publish(CrcSlot& slot, uint64_t id, const CrcReply& result) {
    slot.doneJobId = id;
    if (const auto reply = slot.replies.find(id); reply != slot.replies.end()) {
        reply->second = result;
    }
    slot.requestRaised.store(false, std::memory_order_release);
    slot.changed.notify_all();
}

std::unique_ptr<ChunkTeam> makeTeam() {
    const unsigned cores = std::thread::hardware_concurrency();
    if (cores < 2) {
        return nullptr;
    }
    return std::make_unique<ChunkTeam>(std::min(cores - 1, kMaxHelpers));
}

} // namespace

class ChunkTeam {
public:
    explicit ChunkTeam(unsigned helpers);
    ~ChunkTeam();
    ChunkTeam(const ChunkTeam&) = delete;
    ChunkTeam& operator=(const ChunkTeam&) = delete;

    // Runs task on every helper and on the calling thread, and returns when all have returned.
    void run(const std::function<void()>& task);

private:
    void helperLoop();

    std::mutex mutex;
    std::condition_variable wake;
    std::condition_variable finished;
    const std::function<void()>* task = nullptr;
    uint64_t round = 0;
    size_t running = 0;
    bool quit = false;
    std::vector<std::thread> threads;
};

ChunkTeam::ChunkTeam(unsigned helpers) {
    for (unsigned i = 0; i < helpers; ++i) {
        threads.emplace_back([this] { helperLoop(); });
    }
}

ChunkTeam::~ChunkTeam() {
    {
        std::lock_guard lock(mutex);
        quit = true;
    }
    wake.notify_all();
    for (std::thread& t : threads) {
        t.join();
    }
}

void ChunkTeam::run(const std::function<void()>& job) {
    {
        std::lock_guard lock(mutex);
        task = &job;
        ++round;
        running = threads.size();
    }
    wake.notify_all();
    job();
    std::unique_lock lock(mutex);
    finished.wait(lock, [&] { return running == 0; });
    task = nullptr;
}

void ChunkTeam::helperLoop() {
    uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
        wake.wait(lock, [&] { return quit || round != seen; });
        if (quit) {
            return;
        }
        seen = round;
        const auto* job = task;
        lock.unlock();
        (*job)();
        lock.lock();
        if (--running == 0) {
            finished.notify_one();
        }
    }
}

CrcReply runChecksumJob(const std::string& path, const std::atomic<bool>& crcRequest,
                        std::atomic<int64_t>& crcBytesDone, ChunkTeam* team) {
    return runChecksumJob(ReadOnlyFile(path), crcRequest, crcBytesDone, team);
}

CrcReply runChecksumJob(const ReadOnlyFile& file, const std::atomic<bool>& crcRequest,
                        std::atomic<int64_t>& crcBytesDone, ChunkTeam* team) {
    if (!file.isOpen()) {
        return unopened(file.error());
    }
    if (team != nullptr && file.size() >= kChunkedMinimum) {
        ChunkJob job(file, crcRequest, crcBytesDone);
        team->run([&job] { processChunks(job); });
        return combineChunks(job);
    }
    return readSequential(file, crcRequest, crcBytesDone);
}

ChecksumWorker::ChecksumWorker(CrcSlot& slot)
    : slot(slot), team(makeTeam()), thread([this] { run(); }) {}

ChecksumWorker::~ChecksumWorker() {
    terminate();
}

void ChecksumWorker::terminate() {
    {
        std::lock_guard lock(slot.mutex);
        slot.terminated = true;
        slot.requestRaised.store(false, std::memory_order_release);
    }
    slot.changed.notify_all();
    if (thread.joinable()) {
        thread.join();
    }
}

// Every job raised is finished exactly once, also one aborted before the worker saw it:
// the slot is idle again only when the worker has reported the last job id done.
void ChecksumWorker::run() {
    std::unique_lock lock(slot.mutex);
    for (;;) {
        slot.changed.wait(lock, [&] { return slot.terminated || !idle(slot); });
        if (slot.terminated) {
            return;
        }
        const uint64_t id = slot.jobId;
        const std::string path = slot.requestPath;
        const std::shared_ptr<const ReadOnlyFile> file = std::move(slot.requestFile);
        slot.requestFile.reset();
        lock.unlock();
        CrcReply result;
        try {
            result = file ? runChecksumJob(*file, slot.requestRaised, slot.bytesDone, team.get())
                          : runChecksumJob(path, slot.requestRaised, slot.bytesDone, team.get());
        } catch (const std::bad_alloc&) {
            result = {CrcOutcome::ReadError, 0, 0, ENOMEM, {}};
        }
        lock.lock();
        publish(slot, id, result);
    }
}

namespace {

CrcReply request(CrcSlot& slot, const std::string& path, std::shared_ptr<const ReadOnlyFile> file,
                 const CrcWait& wait) {
    std::unique_lock lock(slot.mutex);
    if (!waitUntilIdle(slot, lock, wait)) {
        return {};
    }
    slot.requestPath = path;
    slot.requestFile = std::move(file);
    const uint64_t id = ++slot.jobId;
    slot.replies[id] = {};
    slot.requestRaised.store(true, std::memory_order_release);
    slot.changed.notify_all();
    const auto settled = [&] {
        return slot.doneJobId >= id || slot.terminated ||
               !slot.requestRaised.load(std::memory_order_acquire);
    };
    bool stop = false;
    for (;;) {
        // Looked at before the flag: the worker lowers it when it is done.
        if (slot.doneJobId >= id && !stop) {
            return takeReply(slot, id);
        }
        if (stop || slot.terminated || !slot.requestRaised.load(std::memory_order_acquire)) {
            return abandon(slot, id);
        }
        lock.unlock();
        if (wait.progress) {
            wait.progress(slot.bytesDone.load());
        }
        stop = stopped(wait);
        lock.lock();
        if (!stop) {
            slot.changed.wait_for(lock, kLookEvery, settled);
        }
    }
}

} // namespace

CrcReply requestCrc(CrcSlot& slot, const std::string& path, const CrcWait& wait) {
    return request(slot, path, nullptr, wait);
}

CrcReply requestCrc(CrcSlot& slot, std::shared_ptr<const ReadOnlyFile> file, const CrcWait& wait) {
    return request(slot, {}, std::move(file), wait);
}

int crcProgress(int64_t bytesDone, int64_t size) {
    return static_cast<int>(std::clamp<int64_t>(bytesDone * 100 / size, 0, 100));
}

#pragma once

#include "core/platform/FileRead.h"
#include "core/scan/ContentHash.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

// How a worker job ended. Only Done carries a checksum of the file.
enum class CrcOutcome : uint8_t { Done, CouldNotOpen, ReadError, Aborted };

// How one checksum job ended, as the worker computed it and its requester receives it. Starts
// out Aborted: a request that never got a result is no checksum.
struct CrcReply {
    CrcOutcome outcome = CrcOutcome::Aborted;
    uint32_t crc = 0;
    int64_t bytes = 0;
    uint16_t ioResult = 0;
    ContentDigest digest;

    bool ok() const { return outcome == CrcOutcome::Done; }
};

// The one request slot of the checksum worker, shared by the requesters' threads and the
// worker thread. requestRaised is the handshake: a requester raises it after writing the path,
// the worker lowers it when the job is done, and a requester lowers it to abort the job.
struct CrcSlot {
    std::atomic<bool> requestRaised{false};
    std::string requestPath;
    // A file the requester opened itself, read in place of requestPath.
    std::shared_ptr<const ReadOnlyFile> requestFile;
    std::atomic<int64_t> bytesDone{0}; // of the running job, for progress only

    // Beyond the flag: every job carries an id, so that no result is credited to another
    // request. Guarded by `mutex`; `changed` is notified on every state change.
    uint64_t jobId = 0;     // id of the last job raised
    uint64_t doneJobId = 0; // id of the last job the worker finished
    bool terminated = false;
    // Results of the jobs whose requesters still wait for them: another requester's job may
    // run before a requester looks again.
    std::map<uint64_t, CrcReply> replies;
    std::mutex mutex;
    std::condition_variable changed;
};

// What a requester does while it waits: show progress, and give up when its stop test says so.
struct CrcWait {
    std::function<void(int64_t bytesDone)> progress;
    std::function<bool()> stopped;
};

// The request protocol, requester's side. Requesters are serialised: a request first waits
// until the slot is idle (no job raised, none still finishing after an abort). Then it writes
// the path, raises requestRaised and waits until the worker has finished its job or `stopped`
// returns true, in which case it lowers requestRaised and returns Aborted.
CrcReply requestCrc(CrcSlot& slot, const std::string& path, const CrcWait& wait);

// A checksum's progress in percent of the file's size (> 0), kept within 0..100: until a job
// has read its first block, the worker's count is still the previous job's.
int crcProgress(int64_t bytesDone, int64_t size);
// The same for a file the requester opened (the scan opens the files it listed, as listed).
CrcReply requestCrc(CrcSlot& slot, std::shared_ptr<const ReadOnlyFile> file, const CrcWait& wait);

// Helper threads that read and checksum the chunks of a large file in parallel.
class ChunkTeam;

// The checksum worker: computes the CRC-32 and content digest of the requested file. Lives
// from main-window creation to the confirmed exit; destroying it ends a running job and the
// thread without hanging.
class ChecksumWorker {
public:
    explicit ChecksumWorker(CrcSlot& slot);
    ~ChecksumWorker();
    ChecksumWorker(const ChecksumWorker&) = delete;
    ChecksumWorker& operator=(const ChecksumWorker&) = delete;

    void terminate();

private:
    void run();

    CrcSlot& slot;
    std::unique_ptr<ChunkTeam> team; // none on a single processor
    std::thread thread;
};

// One job: CRC-32, byte count, I/O result and content digest of a file. Reads until done
// or until `requestRaised` is lowered (outcome Aborted); a file whose length is no longer the
// size it had when opened has changed (ReadError, ESTALE). With a team, a large file is read
// in chunks on all its threads at once; the results are the same.
CrcReply runChecksumJob(const ReadOnlyFile& file, const std::atomic<bool>& crcRequest,
                        std::atomic<int64_t>& crcBytesDone, ChunkTeam* team = nullptr);
CrcReply runChecksumJob(const std::string& path, const std::atomic<bool>& crcRequest,
                        std::atomic<int64_t>& crcBytesDone, ChunkTeam* team = nullptr);

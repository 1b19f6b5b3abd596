/*
 * Chooses which content probes to read for files that share a key, and groups those files by the
 * fingerprints the probes build. probeSharedKeys collects each key's new files together with the
 * files already in that key's index bucket. It then runs up to three stages: it plans one probe
 * per file, reads the probes on worker threads in runProbes, and keeps only the groups whose
 * fingerprints still agree through agreeingGroups. fold chains each probe into a file's
 * fingerprint; a failed probe marks the file's set not ok, which drops the file from later stages.
 * Probe sets live in files.probeSets, reached through each record's probes index.
 */
#include "scan/ContentProbing.h"

#include "scan/ContentProbes.h"
#include "scan/ScanProgress.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

constexpr int64_t kPrefixBytes = 64 * 1024;

// Probe::None and any unlisted kind give a default CrcProbe.
CrcProbe runProbe(Probe kind, const ReadOnlyFile& file, const std::atomic<bool>& stop) {
    switch (kind) {
    case Probe::Whole:
        return FileCrcInMemory(file, stop);
    case Probe::Prefix:
        return FilePrefixCrc(file, kPrefixBytes, stop);
    case Probe::Head:
        return SampleCrcHead(file, stop);
    case Probe::Middle:
        return SampleCrcMiddle(file, stop);
    case Probe::Tail:
        return SampleCrcTail(file, stop);
    case Probe::None:
        break;
    }
    return {};
}

// Opens the file as its folder's listing saw it; nothing is opened once the scan stops.
CrcProbe probeFile(Probe kind, FolderTree& folders, const KeptFile& r,
                   const std::atomic<bool>& stop) {
    // Once the scan is stopped, returns a default result without opening the folder.
    if (stop) {
        return {};
    }
    const FolderTree::Handle folder = folders.open(r.folder);
    const ReadOnlyFile file(folder.fd(), r.name.data(), {r.id, r.size});
    if (!file.isOpen()) {
        CrcProbe unopened;
        unopened.outcome = CrcProbe::Outcome::CouldNotOpen;
        return unopened;
    }
    return runProbe(kind, file, stop);
}

// Adds one probe's result to a file's fingerprint.
void fold(ProbeSet& p, Probe kind, const CrcProbe& probe) {
    if (!probe.ok()) {
        p.ok = false;
        return;
    }
    // The new fingerprint hashes the previous one with this probe's CRC and digest, so it depends
    // on every probe so far and on their order.
    const uint64_t values[5] = {p.fingerprint.low, p.fingerprint.high, uint64_t(probe.crc),
                                probe.digest.low, probe.digest.high};
    p.fingerprint = ChunkDigest(values, sizeof values);
    // wholeCrc keeps the CRC only when this probe read the whole file; any other kind resets it to
    // 0.
    p.wholeCrc = kind == Probe::Whole ? uint32_t(probe.crc) : 0;
}

} // namespace

// A prefix (or head sample) first, since a prefix that differs proves the content differs;
// whole files or further samples only where the cheaper probes agree.
Probe ProbeAt(int mode, int64_t size, int stage) {
    // Files of at most 64 KiB are read whole at stage 0 and need no further stage.
    if (size <= kPrefixBytes) {
        return stage == 0 ? Probe::Whole : Probe::None;
    }
    if (size <= kSampledAbove) {
        // In mode 5, or at most kInMemoryMax bytes, a file first read by prefix is read whole at
        // stage 1; otherwise the prefix is its only probe.
        const bool wholeInMemory = mode == 5 || size <= kInMemoryMax;
        if (stage == 0) {
            return Probe::Prefix;
        }
        return stage == 1 && wholeInMemory ? Probe::Whole : Probe::None;
    }
    static constexpr std::array<Probe, 3> exact = {Probe::Head, Probe::Tail, Probe::None};
    static constexpr std::array<Probe, 3> sampled = {Probe::Head, Probe::Middle, Probe::Tail};
    // Above kSampledAbove, mode 5 reads head, middle and tail samples, while other modes read head
    // and tail and leave stage 2 as None. stage must be 0, 1 or 2 here, because it indexes a
    // three-entry table.
    return mode == 5 ? sampled[stage] : exact[stage];
}

bool NeedsWorker(int mode, int64_t size) {
    return mode != 5 && size > kInMemoryMax;
}

ContentProbing::ContentProbing(int m, KeptFiles& f, CandidateIndex& i, ScanHost& h,
                               const ScanCounters& c, const std::atomic<bool>& s)
    : mode(m), files(f), index(i), host(h), counters(c), stop(s) {}

void ContentProbing::probeSharedKeys(const std::vector<uint32_t>& batch) {
    Groups groups = sharedKeyGroups(batch);
    std::vector<std::pair<uint32_t, uint64_t>> earlier; // distinct files and their index hash
    for (const auto& g : groups) {
        for (uint32_t r : g) {
            // Files already distinct before probing are remembered with their index hash, so each
            // can be relinked afterwards from the hash it had.
            if (files[r].distinct) {
                earlier.emplace_back(r, index.indexHash(files[r]));
            }
        }
    }
    // At most three stages; the loop also ends once no group of two or more files is left.
    for (int stage = 0; stage < 3 && !groups.empty(); ++stage) {
        std::vector<uint32_t> tasks;
        for (auto& g : groups) {
            // Drops files with no probe at this stage and files whose earlier probe failed. A
            // group left with one file is emptied, since there is nothing to compare it with.
            std::erase_if(g, [&](uint32_t r) {
                const ProbeSet* p = files.probesOf(files[r]);
                return ProbeAt(mode, files[r].size, stage) == Probe::None || (p && !p->ok);
            });
            if (g.size() < 2) {
                g.clear();
            }
            for (uint32_t r : g) {
                const ProbeSet* p = files.probesOf(files[r]);
                // A probe is planned only where the file has not yet gone this deep, so files from
                // earlier batches are not read again.
                if (!p || p->planned <= stage) {
                    plan(files[r], stage);
                    tasks.push_back(r);
                }
            }
        }
        // Folder by folder, so that the threads find their folders open.
        std::sort(tasks.begin(), tasks.end(),
                  [&](uint32_t a, uint32_t b) { return files[a].folder < files[b].folder; });
        runProbes(tasks, stage);
        // Files are regrouped by fingerprint; files that split away from every other file are not
        // probed further.
        groups = agreeingGroups(groups, stage);
    }
    // Relinked only after every stage, when the fingerprints are final.
    for (auto [r, before] : earlier) {
        index.relink(r, before);
    }
}

ContentProbing::Groups ContentProbing::sharedKeyGroups(const std::vector<uint32_t>& batch) const {
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    keyed.reserve(batch.size());
    for (uint32_t r : batch) {
        keyed.emplace_back(index.keyHash(files[r]), r);
    }
    // Sorting by key hash puts each key's files side by side, e.g. hashes 7, 3, 7 become the runs
    // {3} and {7, 7}.
    std::sort(keyed.begin(), keyed.end());
    Groups groups;
    for (size_t i = 0; i < keyed.size();) {
        size_t j = i;
        while (j < keyed.size() && keyed[j].first == keyed[i].first) {
            ++j;
        }
        std::vector<uint32_t> g;
        for (size_t k = i; k < j; ++k) {
            g.push_back(keyed[k].second);
        }
        // Files already in the index bucket of that hash join the group, so new files are compared
        // with earlier ones; a group still under two files is dropped.
        for (uint32_t r = index.bucketHead(keyed[i].first); r != kNone; r = files[r].nextInBucket) {
            g.push_back(r);
        }
        if (g.size() >= 2) {
            groups.push_back(std::move(g));
        }
        i = j;
    }
    return groups;
}

void ContentProbing::plan(KeptFile& r, int stage) {
    // A record gets a probe set only when it is first planned. probes holds the set's index rather
    // than a pointer, because probeSets may grow and move its elements.
    if (r.probes == kNone) {
        r.probes = static_cast<uint32_t>(files.probeSets.size());
        files.probeSets.emplace_back();
    }
    // planned counts the stages planned so far: stage 0 sets it to 1.
    files.probeSets[r.probes].planned = static_cast<uint8_t>(stage + 1);
}

// Splits each group into runs of files whose probes so far were read and agree. A file
// of an earlier batch whose probes already go deeper keeps its whole group together
// until the others have caught up with it, since its fingerprint holds more probes.
ContentProbing::Groups ContentProbing::agreeingGroups(Groups& groups, int stage) const {
    Groups next;
    auto probes = [&](uint32_t r) -> const ProbeSet& { return *files.probesOf(files[r]); };
    auto value = [&](uint32_t r) {
        const ContentDigest& f = probes(r).fingerprint;
        return std::pair(f.low, f.high);
    };
    for (auto& g : groups) {
        // Files whose probes failed leave the group here.
        std::erase_if(g, [&](uint32_t r) { return !probes(r).ok; });
        const bool deeper = std::any_of(g.begin(), g.end(),
                                        [&](uint32_t r) { return probes(r).planned > stage + 1; });
        if (deeper) {
            next.push_back(std::move(g));
            continue;
        }
        // Sorting by the two 64-bit halves of the fingerprint puts equal fingerprints side by
        // side. Each run of two or more becomes a group, and lone files drop out.
        std::sort(g.begin(), g.end(), [&](uint32_t a, uint32_t b) { return value(a) < value(b); });
        for (size_t i = 0; i < g.size();) {
            size_t j = i;
            while (j < g.size() && value(g[j]) == value(g[i])) {
                ++j;
            }
            if (j - i >= 2) {
                next.emplace_back(g.begin() + i, g.begin() + j);
            }
            i = j;
        }
    }
    return next;
}

// Reads one stage's probes on several threads while this thread keeps the windows alive.
// The records and probe sets do not move meanwhile: nothing is added to them until the
// threads are done.
void ContentProbing::runProbes(const std::vector<uint32_t>& tasks, int stage) {
    if (tasks.empty()) {
        return;
    }
    // Workers take tasks by index from nextTask, so each task is read by one thread only; done
    // counts the finished tasks.
    std::atomic<size_t> nextTask{0};
    std::atomic<size_t> done{0};
    std::mutex mutex;
    std::condition_variable allDone;
    auto work = [&] {
        for (size_t i; (i = nextTask.fetch_add(1)) < tasks.size();) {
            const KeptFile& r = files[tasks[i]];
            const Probe kind = ProbeAt(mode, r.size, stage);
            // Each worker writes only the probe set of its own task.
            fold(files.probeSets[r.probes], kind, probeFile(kind, files.folders, r, stop));
            // The worker that finishes the last task wakes the waiting thread. Notifying under the
            // mutex keeps the wake-up from slipping between the waiter's check and its wait.
            if (done.fetch_add(1) + 1 == tasks.size()) {
                std::lock_guard lock(mutex);
                allDone.notify_all();
            }
        }
    };
    // Between 4 and 16 threads, never more than there are tasks; a hardware_concurrency of 0 still
    // gives 4.
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 4u, 16u);
    // A jthread joins in its destructor, so runProbes returns only after every worker has
    // finished.
    std::vector<std::jthread> threads;
    for (unsigned i = 0; i < count && i < tasks.size(); ++i) {
        threads.emplace_back(work);
    }
    std::unique_lock lock(mutex);
    // The wait wakes at least every kRefreshEvery, so progress and window messages are handled
    // while the probes run; the lock is dropped while reporting.
    while (done.load() < tasks.size()) {
        allDone.wait_for(lock, kRefreshEvery);
        lock.unlock();
        reportProgress(tasks, done.load());
        lock.lock();
    }
}

void ContentProbing::reportProgress(const std::vector<uint32_t>& tasks, size_t done) {
    host.processMessages();
    // The status names the task at index done; on the final report done equals the count and no
    // name is shown.
    if (done < tasks.size()) {
        host.setStatusText(" Scanning: " + files.fullPath(files[tasks[done]]));
    }
    host.setCountsText(CountsText(counters, kDuplicatePiece));
    // The percentage of tasks done, truncated: 37 of 120 gives 30.
    host.setProgress(static_cast<int>(done * 100 / tasks.size()));
}

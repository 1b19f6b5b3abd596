#include "core/scan/BatchProbeRunner.h"

#include "core/scan/FileProbes.h"
#include "core/scan/ScanProgress.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <span>
#include <thread>

namespace {

constexpr int64_t kPrefixBytes = 64 * 1024;
// Files probed by a thread in one folder before it takes other work: long enough to open the
// folder seldom, short enough to share a large folder among the threads.
constexpr size_t kRunLength = 64;

ProbeResult runProbe(Probe kind, const ReadOnlyFile& file, const std::atomic<bool>& stop) {
    switch (kind) {
    case Probe::Whole:
        return wholeFileCrc(file, stop);
    case Probe::Prefix:
        return filePrefixCrc(file, kPrefixBytes, stop);
    case Probe::Head:
        return sampleCrcHead(file, stop);
    case Probe::Middle:
        return sampleCrcMiddle(file, stop);
    case Probe::Tail:
        return sampleCrcTail(file, stop);
    case Probe::None:
        break;
    }
    return {};
}

// Opens the file as its folder's listing saw it; nothing is opened once the scan stops.
ProbeResult probeFile(Probe kind, const KeptFiles& files, const FolderTree::Handle& folder,
                      const KeptFile& r, const std::atomic<bool>& stop) {
    if (stop) {
        return {};
    }
    const auto file = files.folders.openFile(folder, files.name(r), files.listed(r));
    if (!file->isOpen()) {
        ProbeResult unopened;
        unopened.outcome = ProbeResult::Outcome::CouldNotOpen;
        return unopened;
    }
    return runProbe(kind, *file, stop);
}

// Adds one probe's result to a file's fingerprint.
void fold(ProbeSet& p, Probe kind, const ProbeResult& probe) {
    if (!probe.ok()) {
        p.ok = false;
        return;
    }
    const uint64_t values[5] = {p.fingerprint.low, p.fingerprint.high, uint64_t(probe.crc),
                                probe.digest.low, probe.digest.high};
    p.fingerprint = chunkDigest(values, sizeof values);
    p.wholeCrc = kind == Probe::Whole ? uint32_t(probe.crc) : 0;
}

} // namespace

Probe probeAt(CompareMode mode, int64_t size, int stage) {
    if (size <= kPrefixBytes) {
        return stage == 0 ? Probe::Whole : Probe::None;
    }
    if (size <= kSampledAbove) {
        const bool wholeInMemory = mode == CompareMode::CrcSampling || size <= kWholeProbeMax;
        if (stage == 0) {
            return Probe::Prefix;
        }
        return stage == 1 && wholeInMemory ? Probe::Whole : Probe::None;
    }
    static constexpr std::array<Probe, 3> exact = {Probe::Head, Probe::Tail, Probe::None};
    static constexpr std::array<Probe, 3> sampled = {Probe::Head, Probe::Middle, Probe::Tail};
    if (stage >= int(sampled.size())) {
        return Probe::None;
    }
    return mode == CompareMode::CrcSampling ? sampled[stage] : exact[stage];
}

bool needsWorker(CompareMode mode, int64_t size) {
    return mode != CompareMode::CrcSampling && size > kWholeProbeMax;
}

BatchProbeRunner::BatchProbeRunner(CompareMode m, KeptFiles& f, CandidateIndex& i,
                                   ProgressListener& h, const ScanCounters& c,
                                   const std::atomic<bool>& s)
    : mode(m), files(f), index(i), host(h), counters(c), stop(s) {}

void FileGroups::close() {
    const size_t begin = ends.empty() ? 0 : ends.back();
    if (files.size() - begin >= 2) {
        ends.push_back(files.size());
    } else {
        files.resize(begin);
    }
}

void BatchProbeRunner::probeSharedKeys(uint32_t first) {
    FileGroups groups = sharedKeyGroups(first);
    for (int stage = 0; stage < 3 && !groups.empty(); ++stage) {
        FileGroups probed;
        groups.forEach([&](std::span<const uint32_t> g) {
            for (uint32_t r : g) {
                const ProbeSet* p = files.probesOf(files[r]);
                if (probeAt(mode, files[r].size, stage) != Probe::None && (!p || p->ok)) {
                    probed.files.push_back(r);
                }
            }
            probed.close();
        });
        std::vector<uint32_t> tasks;
        for (uint32_t r : probed.files) {
            const ProbeSet* p = files.probesOf(files[r]);
            if (!p || p->planned <= stage) {
                plan(r, stage);
                tasks.push_back(r);
            }
        }
        // Folder by folder, so that the threads find their folders open.
        std::sort(tasks.begin(), tasks.end(),
                  [&](uint32_t a, uint32_t b) { return files[a].folder < files[b].folder; });
        runProbes(tasks, stage);
        groups = agreeingGroups(probed, stage);
    }
    for (auto [r, before] : relinked) {
        files[r].relinked = false;
        index.relink(r, before);
    }
    relinked.clear();
}

FileGroups BatchProbeRunner::sharedKeyGroups(uint32_t first) const {
    std::vector<std::pair<uint64_t, uint32_t>> keyed;
    keyed.reserve(files.count() - first);
    for (uint32_t r = first; r < files.count(); ++r) {
        keyed.emplace_back(index.keyHash(files[r]), r);
    }
    std::sort(keyed.begin(), keyed.end());
    FileGroups groups;
    for (size_t i = 0; i < keyed.size();) {
        size_t j = i;
        for (; j < keyed.size() && keyed[j].first == keyed[i].first; ++j) {
            groups.files.push_back(keyed[j].second);
        }
        if (const uint32_t r = index.settledFile(files[keyed[i].second]); r != kNone) {
            groups.files.push_back(r);
        }
        // A bucket is found by a shorter hash than the key's: its chain may hold other keys.
        const KeptFile& member = files[keyed[i].second];
        for (uint32_t r = index.bucketHead(keyed[i].first); r != kNone; r = files[r].nextInBucket) {
            if (index.sameKey(files[r], member)) {
                groups.files.push_back(r);
            }
        }
        groups.close();
        i = j;
    }
    return groups;
}

// A distinct file of an earlier batch whose probes go deeper is found under another index
// hash afterwards.
void BatchProbeRunner::plan(uint32_t keptFile, int stage) {
    KeptFile& r = files[keptFile];
    if (r.distinct && !r.relinked) {
        r.relinked = true;
        relinked.emplace_back(keptFile, index.indexHash(r));
    }
    if (r.probesOrTags == kNone) {
        r.probesOrTags = static_cast<uint32_t>(files.probeSets.size());
        files.probeSets.emplace_back();
        files.newProbeOwners.push_back(keptFile);
    }
    files.probeSets[r.probesOrTags].planned = static_cast<uint8_t>(stage + 1);
}

// Splits each group into runs of files whose probes so far were read and agree. A file
// of an earlier batch whose probes already go deeper keeps its whole group together
// until the others have caught up with it, since its fingerprint holds more probes.
FileGroups BatchProbeRunner::agreeingGroups(const FileGroups& groups, int stage) const {
    FileGroups next;
    // Half of each fingerprint tells the runs apart; the rare run that the other half would
    // split only reads more probes, since a match compares whole fingerprints.
    std::vector<std::pair<uint64_t, uint32_t>> sorted;
    groups.forEach([&](std::span<const uint32_t> g) {
        sorted.clear();
        bool deeper = false;
        for (uint32_t r : g) {
            const ProbeSet& p = *files.probesOf(files[r]);
            if (p.ok) {
                sorted.emplace_back(p.fingerprint.low, r);
                deeper = deeper || p.planned > stage + 1;
            }
        }
        if (!deeper) {
            std::sort(sorted.begin(), sorted.end());
        }
        for (size_t i = 0; i < sorted.size(); ++i) {
            if (i > 0 && !deeper && sorted[i].first != sorted[i - 1].first) {
                next.close();
            }
            next.files.push_back(sorted[i].second);
        }
        next.close();
    });
    return next;
}

// Reads one stage's probes on several threads.
// The tasks come folder by folder; a thread takes a run of them in one folder at a time, and
// opens that folder once for the run. The records and probe sets do not move meanwhile:
// nothing is added to them until the threads are done.
void BatchProbeRunner::runProbes(const std::vector<uint32_t>& tasks, int stage) {
    if (tasks.empty()) {
        return;
    }
    std::vector<size_t> runs; // where each run begins, and the end
    for (size_t i = 0; i < tasks.size(); ++i) {
        const bool sameFolder = i > 0 && files[tasks[i]].folder == files[tasks[i - 1]].folder;
        if (!sameFolder || i - runs.back() == kRunLength) {
            runs.push_back(i);
        }
    }
    runs.push_back(tasks.size());
    std::atomic<size_t> nextRun{0};
    std::atomic<size_t> done{0};
    std::mutex mutex;
    std::condition_variable allDone;
    auto work = [&] {
        for (size_t run; (run = nextRun.fetch_add(1)) + 1 < runs.size();) {
            const FolderTree::Handle folder =
                stop ? FolderTree::Handle() : files.folders.open(files[tasks[runs[run]]].folder);
            for (size_t i = runs[run]; i < runs[run + 1]; ++i) {
                const KeptFile& r = files[tasks[i]];
                const Probe kind = probeAt(mode, r.size, stage);
                fold(files.probeSets[r.probesOrTags], kind,
                     probeFile(kind, files, folder, r, stop));
                if (done.fetch_add(1) + 1 == tasks.size()) {
                    std::lock_guard lock(mutex);
                    allDone.notify_all();
                }
            }
        }
    };
    const unsigned count = std::clamp(std::thread::hardware_concurrency(), 4u, 16u);
    std::vector<std::jthread> threads;
    for (unsigned i = 0; i + 1 < runs.size() && i < count; ++i) {
        threads.emplace_back(work);
    }
    std::unique_lock lock(mutex);
    while (done.load() < tasks.size()) {
        allDone.wait_for(lock, kRefreshEvery);
        lock.unlock();
        reportProgress(tasks, done.load());
        lock.lock();
    }
}

void BatchProbeRunner::reportProgress(const std::vector<uint32_t>& tasks, size_t done) {
    if (done < tasks.size()) {
        host.setStatusText(" Scanning: " + files.fullPath(files[tasks[done]]));
    }
    host.setCountsText(countsText(counters, kDuplicatePiece));
    host.setProgress(static_cast<int>(done * 100 / tasks.size()));
}

#include "core/scan/FileComparer.h"

#include "core/scan/ScanProgress.h"

#include <algorithm>

FileComparer::FileComparer(const ScanOptions& options, FolderTree& folders, ScanResults& r,
                           CrcSlot& c, ProgressListener& h)
    : mode(options.compareMode), results(r), crc(c), host(h), files(folders), index(options, files),
      probeRunner(mode, files, index, host, r.counters, r.scanStopped), rows(mode, r, files) {}

void FileComparer::add(const KeptFile& file) {
    const uint32_t keptFile = files.count();
    files.records.push_back(file);
    if (!comparesContent(mode) && decide(keptFile, -1)) {
        files.names.removeLast(file.name); // a file that matched keeps no record
        files.records.pop_back();
    }
}

// Returns whether the file matched.
bool FileComparer::decide(uint32_t keptFile, int64_t fileCrc) {
    KeptFile& x = files[keptFile];
    if (!index.comparable()) {
        x.distinct = true;
        return false;
    }
    for (uint32_t r = index.newest(index.indexHash(x)); r != kNone; r = files[r].next) {
        if (matches(files[r], x)) {
            rows.group(x, files[r], fileCrc);
            return true;
        }
    }
    index.link(keptFile);
    return false;
}

bool FileComparer::matches(const KeptFile& candidate, const KeptFile& x) {
    if (!index.sameKey(candidate, x)) {
        return false;
    }
    if (!comparesContent(mode)) {
        return true;
    }
    if (!index.sameProbes(candidate, x)) {
        return false;
    }
    return !needsWorker(mode, x.size) || sameWorkerChecksum(candidate, x);
}

void FileComparer::comparePending() {
    const uint32_t first = batchFirst;
    if (first == files.count()) {
        return;
    }
    if (batchDecided) {
        index.keepBuckets();
    }
    probeRunner.probeSharedKeys(first);
    for (uint32_t keptFile = first; keptFile < files.count(); ++keptFile) {
        const KeptFile& x = files[keptFile];
        if (x.probesOrTags != kNone) {
            refreshBeforeContentTest(x);
        }
        decide(keptFile, shownCrc(x));
    }
    dropMatched(first);
    batchFirst = files.count();
    batchDecided = true;
    host.setProgress(0);
}

// The files of the batch that matched keep no record: the distinct ones move down over them,
// in walk order, and what refers to them follows. Only files of the batch refer to files of
// the batch (a chain runs from newer to older files), besides the heads of the chains; and
// only the probe sets planned in this batch can have lost their file.
void FileComparer::dropMatched(uint32_t first) {
    std::vector<uint32_t> moved(files.count() - first, kNone);
    uint32_t to = first;
    for (uint32_t from = first; from < files.count(); ++from) {
        if (files[from].distinct) {
            moved[from - first] = to;
            files[to++] = files[from];
        }
    }
    auto renumber = [&](uint32_t r) { return r != kNone && r >= first ? moved[r - first] : r; };
    // Oldest first: a head already renumbered holds a number below those still to come.
    for (uint32_t from = first; from < files.count(); ++from) {
        if (const uint32_t now = moved[from - first]; now != kNone) {
            KeptFile& f = files[now];
            f.next = renumber(f.next);
            f.nextInBucket = renumber(f.nextInBucket);
            index.renumberHeads(from, now);
        }
    }
    files.records.resize(to);
    dropUnownedProbes(renumber);
}

template <typename Renumber> void FileComparer::dropUnownedProbes(Renumber renumber) {
    const auto first = static_cast<uint32_t>(files.probeSets.size() - files.newProbeOwners.size());
    uint32_t to = first;
    for (uint32_t set = first; set < files.probeSets.size(); ++set) {
        if (const uint32_t owner = renumber(files.newProbeOwners[set - first]); owner != kNone) {
            files.probeSets[to] = files.probeSets[set];
            files[owner].probesOrTags = to++;
        }
    }
    files.probeSets.resize(to);
    files.newProbeOwners.clear();
}

// The rows show the checksum only where the whole file was checksummed in memory
// because of an exact compare: Name+CRC and CRC, files up to 1,000,000 bytes.
int64_t FileComparer::shownCrc(const KeptFile& x) const {
    const ProbeSet* p = files.probesOf(x);
    if (mode == CompareMode::CrcSampling || !p) {
        return -1;
    }
    const int last = p->planned - 1;
    const bool whole = last >= 0 && probeAt(mode, x.size, last) == Probe::Whole;
    return whole && p->ok && !needsWorker(mode, x.size) ? int64_t(p->wholeCrc) : -1;
}

void FileComparer::refreshBeforeContentTest(const KeptFile& x) {
    if (std::chrono::steady_clock::now() - lastRefresh < kRefreshEvery) {
        return;
    }
    host.setStatusText(" Scanning: " + files.fullPath(x));
    host.setCountsText(countsText(results.counters, kDuplicatePieceBeforeContent));
    lastRefresh = std::chrono::steady_clock::now();
}

bool FileComparer::sameWorkerChecksum(const KeptFile& candidate, const KeptFile& x) {
    const CrcReply& a = workerChecksum(candidate);
    const CrcReply& b = workerChecksum(x);
    host.setProgress(0);
    return a.ok() && b.ok() && a.crc == b.crc && a.digest == b.digest;
}

const CrcReply& FileComparer::workerChecksum(const KeptFile& r) {
    const ListedFile listed = files.listed(r);
    auto [reply, isNew] = workerReplies.try_emplace(listed.id);
    if (isNew) {
        host.setStatusText("Getting CRC: " + files.fullPath(r));
        const int64_t size = std::max<int64_t>(r.size, 1);
        std::shared_ptr<const ReadOnlyFile> file =
            files.folders.openFile(r.folder, files.name(r), listed);
        reply->second = requestCrc(
            crc, std::move(file),
            CrcWait{[this, size](int64_t bytes) { host.setProgress(crcProgress(bytes, size)); },
                    [this] { return results.scanStopped.load(std::memory_order_relaxed); }});
    }
    return reply->second;
}

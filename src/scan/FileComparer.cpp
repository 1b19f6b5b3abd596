/*
 * Takes each file that passed the filters and decides whether it duplicates an earlier distinct
 * file. Outside the content modes a file is decided as soon as it is added. In the content modes
 * it waits in pending until comparePending runs. That method has ContentProbing read the probes of
 * the whole batch, then decides each file in walk order. A match becomes rows through GroupRows,
 * and a file that matches nothing is linked into the index as a new distinct file. Worker
 * checksums are fetched at most once per probe set and reused across comparisons.
 */
#include "scan/FileComparer.h"

#include "scan/ScanProgress.h"

#include <algorithm>

FileComparer::FileComparer(const ScanOptions& options, FolderTree& folders, ScanResults& r,
                           CrcSlot& c, ScanHost& h)
    : mode(options.cmpMode), results(r), crc(c), host(h), files(folders), index(options, files),
      probing(mode, files, index, host, r.counters, r.ScanStopped), rows(r, files) {}

void FileComparer::add(const KeptFile& file) {
    // The record's number is the index it gets from push_back. Popping it back after a match is
    // possible only because it is still the last record.
    const uint32_t rec = files.count();
    files.records.push_back(file);
    if (index.contentMode()) {
        pending.push_back(rec);
    } else if (decide(rec, -1)) {
        files.records.pop_back(); // a file that matched keeps no record
    }
}

// Returns whether the file matched.
bool FileComparer::decide(uint32_t rec, int64_t fileCrc) {
    KeptFile& x = files[rec];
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
    index.link(rec);
    return false;
}

// The tests run cheapest first: the key, then the probe fingerprints, and only then the worker
// checksum. The worker is needed only in modes 3 and 4 above 1,000,000 bytes.
bool FileComparer::matches(const KeptFile& candidate, const KeptFile& x) {
    if (!index.sameKey(candidate, x)) {
        return false;
    }
    if (!index.contentMode()) {
        return true;
    }
    if (!index.sameProbes(candidate, x)) {
        return false;
    }
    return !NeedsWorker(mode, x.size) || sameWorkerChecksum(candidate, x);
}

void FileComparer::comparePending() {
    if (pending.empty()) {
        return;
    }
    if (batchDecided) {
        index.keepBuckets();
    }
    // Every probe of the batch is read here, before any decision, so decide only compares what is
    // already stored, apart from worker checksums.
    probing.probeSharedKeys(pending);
    for (uint32_t rec : pending) {
        const KeptFile& x = files[rec];
        if (x.probes != kNone) {
            refreshBeforeContentTest(x);
        }
        // Files are decided in walk order, so an older file is already linked when a newer one
        // looks for it.
        decide(rec, shownCrc(x));
    }
    pending.clear();
    batchDecided = true;
    host.setProgress(0);
}

// The rows show the checksum only where the whole file was checksummed in memory
// because of an exact compare: modes 3 and 4, files up to 1,000,000 bytes.
int64_t FileComparer::shownCrc(const KeptFile& x) const {
    const ProbeSet* p = files.probesOf(x);
    if (mode == 5 || !p) {
        return -1;
    }
    // For example, in mode 3 a 500,000-byte file whose last planned probe is Whole and read ok
    // shows wholeCrc. A 2,000,000-byte file shows -1 because the worker compared it instead.
    const int last = p->planned - 1;
    const bool whole = last >= 0 && ProbeAt(mode, x.size, last) == Probe::Whole;
    return whole && p->ok && !NeedsWorker(mode, x.size) ? int64_t(p->wholeCrc) : -1;
}

void FileComparer::refreshBeforeContentTest(const KeptFile& x) {
    // Limits status refreshes to one per kRefreshEvery, however many files carry probes.
    if (std::chrono::steady_clock::now() - lastRefresh < kRefreshEvery) {
        return;
    }
    host.processMessages();
    host.setStatusText(" Scanning: " + files.fullPath(x));
    host.setCountsText(CountsText(results.counters, kDuplicatePieceBeforeContent));
    lastRefresh = std::chrono::steady_clock::now();
}

bool FileComparer::sameWorkerChecksum(const KeptFile& candidate, const KeptFile& x) {
    const CrcReply& a = workerChecksum(candidate);
    const CrcReply& b = workerChecksum(x);
    host.setProgress(0);
    return a.ok() && b.ok() && a.crc == b.crc && a.digest == b.digest;
}

// Each file's worker checksum is asked for once.
const CrcReply& FileComparer::workerChecksum(const KeptFile& r) {
    // Replies are keyed by the file's probe-set index, so a file compared against several
    // candidates asks the worker once.
    auto [reply, isNew] = workerReplies.try_emplace(r.probes);
    if (isNew) {
        host.setStatusText("Getting CRC: " + files.fullPath(r));
        // A size of at least 1 keeps the percentage division from dividing by zero on empty files.
        const int64_t size = std::max<int64_t>(r.size, 1);
        const FolderTree::Handle folder = files.folders.open(r.folder);
        auto file = std::make_shared<const ReadOnlyFile>(folder.fd(), r.name.data(),
                                                         ListedFile{r.id, r.size});
        reply->second = RequestCrc(
            crc, std::move(file),
            CrcWait{[this] { host.processMessages(); },
                    [this, size](int64_t bytes) { host.setProgress(int(bytes * 100 / size)); },
                    [this] { return results.ScanStopped.load(std::memory_order_relaxed); }});
    }
    return reply->second;
}

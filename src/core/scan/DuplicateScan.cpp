#include "core/scan/DuplicateScan.h"

#include "core/platform/Memory.h"
#include "core/scan/FileComparer.h"
#include "core/scan/FileProbes.h"
#include "core/scan/FolderWalker.h"
#include "core/scan/ScanFilters.h"
#include "core/scan/ScanProgress.h"

#include <chrono>
#include <thread>

// The scan's side of the walk (FolderWalker): the counters, the filters and the progress texts.
// What happens to a file that passed the filters is FileComparer's job. A file is read only
// while it is still the file its folder's listing showed.
//
// In the content modes (see comparesContent) the files are compared in batches: those of a top
// folder, and those met in every second of a long walk, so that a stop loses at most about a
// second's work. The time is looked at on entering a folder and at every 100th file. A
// batch is also compared once it holds kBatchFiles files: what a batch needs while it is
// compared grows with it.

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kCompareEvery = std::chrono::seconds(1);
constexpr size_t kBatchFiles = 128 * 1024;

FolderWalker::Rules walkRules(const ScanOptions& options, WalkTestHooks hooks) {
    const bool skipSystem = options.skipSystemFolders;
    return {
        [skipSystem](const std::string& name) { return skipSystem && isSystemFolderName(name); },
        skipSystem, std::move(hooks)};
}

} // namespace

// Invariant: files reach the comparer in walk order.
struct DuplicateScan::Impl : FolderWalker::Visitor {
    const ScanOptions options;
    ScanResults& results;
    ScanCounters& counters;
    ProgressListener& host;
    const CompareMode mode;
    FolderWalker walker;
    FileComparer comparer;
    KeptFiles& files;
    size_t pendingCount = 0; // content modes: files kept since the last batch
    Clock::time_point batchStart = Clock::now();

    Impl(const ScanOptions& o, ScanResults& r, CrcSlot& c, ProgressListener& h, WalkTestHooks hooks)
        : options(o), results(r), counters(r.counters), host(h), mode(o.compareMode),
          walker(walkRules(options, std::move(hooks)), r.scanStopped),
          comparer(options, walker.folders(), r, c, h), files(comparer.kept()) {}

    bool stopped() const { return results.scanStopped.load(std::memory_order_relaxed); }

    void walk(const std::string& folder) {
        walker.walk(folder, *this);
        if (comparesContent(mode)) {
            comparePending();
        }
    }

    bool enterFolder() override {
        compareWhenDue();
        pauseBySpeed();
        return !stopped();
    }

    void pauseBySpeed() const {
        const bool pause = options.scanSpeed == ScanSpeed::Slow ||
                           (options.scanSpeed == ScanSpeed::Middle && counters.filesSeen % 5 == 0);
        if (pause) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    void file(uint32_t folder, const FolderEntry& entry) override {
        if (counters.filesSeen % 100 == 0) {
            compareWhenDue();
            host.setStatusText(" Scanning: " + files.folders.path(folder) + entry.name);
            host.setCountsText(countsText(counters, kDuplicatePiece));
            if (counters.filesSeen > 99999 && counters.filesSeen % 100000 == 0) {
                trimMemory();
            }
        }
        uint32_t tags = kNone;
        const bool kept =
            passesFilters(options, {entry.name, entry.size, entry.mtime}) &&
            (mode != CompareMode::Mp3Tag || (tags = readTags(folder, entry)) != kNone);
        {
            const std::lock_guard guard(results.lock);
            counters.bytesSeen += entry.size;
            ++counters.filesSeen;
            counters.scannedCount += kept ? 1 : 0;
        }
        if (!kept) {
            return;
        }
        KeptFile file;
        file.inode = entry.inode;
        file.size = entry.size;
        file.changed = entry.changed;
        file.name = files.names.store(entry.name);
        file.folder = folder;
        file.mtime = compactTime(entry.mtime);
        file.probesOrTags = tags;
        file.device = files.devices.indexOf(entry.device);
        comparer.add(file);
        pendingCount += comparesContent(mode) ? 1 : 0;
    }

    void compareWhenDue() {
        if (pendingCount >= kBatchFiles ||
            (pendingCount > 0 && Clock::now() - batchStart >= kCompareEvery)) {
            comparePending();
        }
    }

    void comparePending() {
        comparer.comparePending();
        pendingCount = 0;
        batchStart = Clock::now();
    }

    // The MP3 filter: the index of an .mp3 file's tags, or kNone when the file is left out.
    uint32_t readTags(uint32_t folder, const FolderEntry& entry) {
        if (!isMp3Name(entry.name)) {
            return kNone;
        }
        Mp3Tags tags;
        readMp3Tags(*files.folders.openFile(folder, entry.name.c_str(), listedFile(entry)),
                    tags.title, tags.artist, tags.album);
        const bool missing = (options.sameMp3Title && tags.title.empty()) ||
                             (options.sameMp3Artist && tags.artist.empty()) ||
                             (options.sameMp3Album && tags.album.empty());
        if (missing) {
            return kNone;
        }
        if (options.sameMp3Title) {
            host.debugTrace("@@@@" + tags.title + "@@@@@" + entry.name + "@@@@@@@");
        }
        files.tagSets.push_back(std::make_shared<const Mp3Tags>(std::move(tags)));
        return static_cast<uint32_t>(files.tagSets.size() - 1);
    }
};

DuplicateScan::DuplicateScan(const ScanOptions& options, ScanResults& results, CrcSlot& crc,
                             ProgressListener& host, WalkTestHooks hooks)
    : impl(std::make_unique<Impl>(options, results, crc, host, std::move(hooks))) {}

DuplicateScan::~DuplicateScan() = default;

void DuplicateScan::scanTopFolder(const std::string& folder) {
    impl->walk(folder);
}

void resetScanResults(ScanResults& results) {
    results.duplicates.clear();
    results.counters = ScanCounters{};
    results.scanStopped = false;
    results.taken = false;
}

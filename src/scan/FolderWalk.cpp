#include "scan/FolderWalk.h"

#include "platform/FolderListing.h"
#include "platform/Memory.h"
#include "platform/PathText.h"
#include "platform/UserFolders.h"
#include "scan/ContentProbes.h"
#include "scan/FileComparer.h"
#include "scan/FolderPrefetch.h"
#include "scan/ScanFilters.h"
#include "scan/ScanProgress.h"

#include <chrono>
#include <thread>
#include <unordered_set>

// The walk itself: the folders depth first, each folder's entries in the order the system
// lists them, the counters, the filters and the progress texts. What happens to a file that
// passed the filters is FileComparer's job.
//
// In the content modes (3, 4, 5) the files are compared in batches: those of a top folder,
// and those met in every second of a long walk, so that a stop loses at most about a
// second's work. The time is looked at on entering a folder and at every 100th file.

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kCompareEvery = std::chrono::seconds(1);

} // namespace

// Invariant: files reach the comparer in walk order, and each folder (device and inode) is
// walked once.
struct FolderWalk::Impl {
    const ScanOptions options;
    ScanResults& results;
    ScanCounters& counters;
    ScanHost& host;
    const int mode;
    const std::string userTrash;
    FileComparer comparer;
    KeptFiles& files;
    size_t pendingCount = 0; // content modes: files kept since the last batch
    Clock::time_point batchStart = Clock::now();
    std::unordered_set<FileIdentity, FileIdentityHash> walkedFolders;
    const MountFacts mounts = ReadMounts();
    FolderPrefetch prefetch;

    struct Frame {
        uint32_t folder;
        std::vector<FolderEntry> entries;
        size_t next = 0;
    };

    Impl(const ScanOptions& o, ScanResults& r, CrcSlot& c, ScanHost& h)
        : options(o), results(r), counters(r.counters), host(h), mode(o.cmpMode),
          userTrash(DataHome() + "/Trash/"), comparer(options, r, c, h), files(comparer.kept()),
          prefetch([this](const std::string& name,
                          const std::string& path) { return skipped(name, path); },
                   mounts, r.ScanStopped) {}

    bool skipped(const std::string& name, const std::string& path) const {
        return options.DoNotSearchSys && IsSystemFolder(name, path, userTrash);
    }

    bool stopped() const { return results.ScanStopped.load(std::memory_order_relaxed); }

    bool contentMode() const { return mode >= 3 && mode <= 5; }

    void walk(const std::string& folder) {
        const std::string top = WithTrailingSlash(folder);
        prefetch.start(top);
        std::vector<Frame> stack;
        enterFolder(top, stack);
        walkFolders(stack);
        if (contentMode()) {
            comparePending();
        }
    }

    void walkFolders(std::vector<Frame>& stack) {
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.entries.size()) {
                stack.pop_back();
                continue;
            }
            FolderEntry& entry = frame.entries[frame.next++];
            if (!entry.isFolder) {
                handleFile(frame.folder, entry);
                continue;
            }
            std::string sub = *files.folders[frame.folder] + entry.name + "/";
            if (!skipped(entry.name, sub)) {
                enterFolder(std::move(sub), stack);
            }
        }
    }

    void enterFolder(std::string path, std::vector<Frame>& stack) {
        compareWhenDue();
        host.processMessages();
        pauseBySpeed();
        if (stopped()) {
            return;
        }
        Frame frame;
        FileIdentity self;
        if (!prefetch.take(path, self, frame.entries) || !walkedFolders.insert(self).second) {
            return;
        }
        frame.folder = static_cast<uint32_t>(files.folders.size());
        files.folders.push_back(std::make_shared<const std::string>(std::move(path)));
        stack.push_back(std::move(frame));
    }

    void pauseBySpeed() const {
        const bool pause = options.speedControl == 0 ||
                           (options.speedControl == 1 && counters.FileCounter % 5 == 0);
        if (pause) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Hard links are files of their own: each is a directory entry the user can remove.
    void handleFile(uint32_t folder, const FolderEntry& entry) {
        counters.TotalScannedSize += entry.size;
        if (counters.FileCounter % 100 == 0) {
            compareWhenDue();
            host.setStatusText(" Scanning: " + *files.folders[folder] + entry.name);
            host.setCountsText(CountsText(counters, kDuplicatePiece));
            host.processMessages();
            if (counters.FileCounter > 99999 && counters.FileCounter % 100000 == 0) {
                TrimMemory();
            }
        }
        ++counters.FileCounter;
        if (!PassesFilters(options, {entry.name, entry.size, entry.mtime})) {
            return;
        }
        uint32_t tags = kNone;
        if (mode == 7 && (tags = readTags(*files.folders[folder], entry.name)) == kNone) {
            return;
        }
        ++counters.ScannedCount;
        KeptFile file;
        file.name = files.names.store(entry.name);
        file.size = entry.size;
        file.mtime = entry.mtime;
        file.folder = folder;
        file.tags = tags;
        comparer.add(file);
        pendingCount += contentMode() ? 1 : 0;
    }

    void compareWhenDue() {
        if (pendingCount > 0 && Clock::now() - batchStart >= kCompareEvery) {
            comparePending();
        }
    }

    void comparePending() {
        comparer.comparePending();
        pendingCount = 0;
        batchStart = Clock::now();
    }

    // The MP3 filter: the index of an .mp3 file's tags, or kNone when the file is left out.
    uint32_t readTags(const std::string& folder, const std::string& name) {
        if (!IsMp3Name(name)) {
            return kNone;
        }
        Mp3Tags tags;
        ReadMp3Tag(folder + name, tags.Mp3Title, tags.Mp3Artist, tags.Mp3Album);
        const bool missing = (options.sameMp3Title && tags.Mp3Title.empty()) ||
                             (options.sameMP3Artist && tags.Mp3Artist.empty()) ||
                             (options.sameMp3Album && tags.Mp3Album.empty());
        if (missing) {
            return kNone;
        }
        if (options.sameMp3Title) {
            host.debugTrace("@@@@" + tags.Mp3Title + "@@@@@" + name + "@@@@@@@");
        }
        files.tagSets.push_back(std::make_shared<const Mp3Tags>(std::move(tags)));
        return static_cast<uint32_t>(files.tagSets.size() - 1);
    }
};

FolderWalk::FolderWalk(const ScanOptions& options, ScanResults& results, CrcSlot& crc,
                       ScanHost& host)
    : impl(std::make_unique<Impl>(options, results, crc, host)) {}

FolderWalk::~FolderWalk() = default;

void FolderWalk::SearchFile2(const std::string& folder) {
    impl->walk(folder);
}

void ResetScanResults(ScanResults& results) {
    results.DupList.clear();
    results.counters = ScanCounters{};
    results.ScanStopped = false;
}

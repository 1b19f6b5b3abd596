#include "core/scan/FolderWalk.h"

#include "core/platform/Memory.h"
#include "core/platform/Mounts.h"
#include "core/platform/PathText.h"
#include "core/platform/UserFolders.h"
#include "core/scan/FileComparer.h"
#include "core/scan/FileProbes.h"
#include "core/scan/FolderPrefetch.h"
#include "core/scan/FolderTree.h"
#include "core/scan/ScanFilters.h"
#include "core/scan/ScanProgress.h"

#include <chrono>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unordered_set>

// The walk itself: the folders depth first, each folder's entries in the order the system
// lists them, the counters, the filters and the progress texts. What happens to a file that
// passed the filters is FileComparer's job.
//
// Folders and files are opened relative to their folder's descriptor (FolderTree), and a
// file is read only while it is still the file its folder's listing showed.
//
// In the content modes (see comparesContent) the files are compared in batches: those of a top
// folder, and those met in every second of a long walk, so that a stop loses at most about a
// second's work. The time is looked at on entering a folder and at every 100th file. A
// batch is also compared once it holds kBatchFiles files: what a batch needs while it is
// compared grows with it.

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kCompareEvery = std::chrono::seconds(1);
constexpr size_t kBatchFiles = 256 * 1024;

} // namespace

// Invariant: files reach the comparer in walk order; each folder (device and inode) is
// walked once, and so is each file mounted onto a second path.
struct FolderWalk::Impl {
    const ScanOptions options;
    ScanResults& results;
    ScanCounters& counters;
    ScanHost& host;
    const CompareMode mode;
    const std::optional<FileIdentity> userTrash = identityOfPath(dataHome() + "/Trash");
    const MountFacts mounts = readMounts();
    FolderTree tree;
    FileComparer comparer;
    KeptFiles& files;
    size_t pendingCount = 0; // content modes: files kept since the last batch
    Clock::time_point batchStart = Clock::now();
    std::unordered_set<FileIdentity, FileIdentityHash> walkedFolders;
    std::unordered_set<FileIdentity, FileIdentityHash> mountedFilesTaken;
    FolderPrefetch prefetch;

    struct Frame {
        uint32_t folder;
        FolderPrefetch::Listing listing;
        size_t next = 0;
        size_t nextSubfolder = 0;
    };

    Impl(const ScanOptions& o, ScanResults& r, CrcSlot& c, ScanHost& h,
         std::function<void(const std::string&)> afterListing)
        : options(o), results(r), counters(r.counters), host(h), mode(o.compareMode),
          comparer(options, tree, r, c, h), files(comparer.kept()),
          prefetch(tree,
                   {[this](const std::string& name) {
                        return options.skipSystemFolders && isSystemFolderName(name);
                    },
                    [this](uint32_t folder, int fd) { return skippedOnceOpen(folder, fd); },
                    std::move(afterListing)},
                   r.scanStopped) {}

    // Runs on the reading threads. Below a listed folder: the user's trash, and any folder
    // of a pseudo file system (one whose device is not its parent's, where a mount begins).
    bool skippedOnceOpen(uint32_t folder, int fd) const {
        const uint32_t parent = tree.parentOf(folder);
        FileIdentity self, above;
        if (parent == FolderTree::kNoFolder || !tree.identity(folder, self) ||
            !tree.identity(parent, above)) {
            return false;
        }
        return (options.skipSystemFolders && userTrash == self) ||
               (above.device != self.device && onPseudoFileSystem(fd, mounts));
    }

    bool stopped() const { return results.scanStopped.load(std::memory_order_relaxed); }

    void walk(const std::string& folder) {
        const uint32_t top = tree.addTop(withTrailingSlash(folder));
        prefetch.start(top);
        std::vector<Frame> stack;
        enterFolder(top, stack);
        walkFolders(stack);
        if (comparesContent(mode)) {
            comparePending();
        }
    }

    void walkFolders(std::vector<Frame>& stack) {
        while (!stack.empty()) {
            Frame& frame = stack.back();
            if (frame.next == frame.listing.entries.size()) {
                stack.pop_back();
                continue;
            }
            const FolderEntry& entry = frame.listing.entries[frame.next++];
            if (!entry.isFolder) {
                handleFile(frame.folder, entry);
                continue;
            }
            const uint32_t sub = frame.listing.subfolders[frame.nextSubfolder++];
            if (sub != FolderTree::kNoFolder) {
                enterFolder(sub, stack);
            }
        }
    }

    void enterFolder(uint32_t folder, std::vector<Frame>& stack) {
        compareWhenDue();
        host.processMessages();
        pauseBySpeed();
        if (stopped()) {
            return;
        }
        Frame frame{folder, prefetch.take(folder)};
        if (frame.listing.ok && walkedFolders.insert(frame.listing.self).second) {
            stack.push_back(std::move(frame));
        }
    }

    void pauseBySpeed() const {
        const bool pause = options.scanSpeed == ScanSpeed::Slow ||
                           (options.scanSpeed == ScanSpeed::Middle && counters.filesSeen % 5 == 0);
        if (pause) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    // Hard links are files of their own: each is a directory entry the user can remove.
    // A file with one link met a second time was mounted onto the other path.
    void handleFile(uint32_t folder, const FolderEntry& entry) {
        const FileIdentity id{entry.device, entry.inode};
        if (entry.singleLink && mounts.mountedFiles.count(id) &&
            !mountedFilesTaken.insert(id).second) {
            return;
        }
        counters.bytesSeen += entry.size;
        if (counters.filesSeen % 100 == 0) {
            compareWhenDue();
            host.setStatusText(" Scanning: " + tree.path(folder) + entry.name);
            host.setCountsText(countsText(counters, kDuplicatePiece));
            host.processMessages();
            if (counters.filesSeen > 99999 && counters.filesSeen % 100000 == 0) {
                trimMemory();
            }
        }
        ++counters.filesSeen;
        if (!passesFilters(options, {entry.name, entry.size, entry.mtime})) {
            return;
        }
        uint32_t tags = kNone;
        if (mode == CompareMode::Mp3Tag && (tags = readTags(folder, entry)) == kNone) {
            return;
        }
        ++counters.scannedCount;
        KeptFile file;
        file.inode = entry.inode;
        file.size = entry.size;
        file.name = files.names.store(entry.name);
        file.folder = folder;
        file.mtime = compactTime(entry.mtime);
        file.probesOrTags = tags;
        file.device = files.deviceIndex(entry.device);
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
        {
            const FolderTree::Handle handle = tree.open(folder);
            const auto file = tree.openFile(handle, entry.name.c_str(),
                                            {{entry.device, entry.inode}, entry.size});
            readMp3Tags(*file, tags.title, tags.artist, tags.album);
        }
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

FolderWalk::FolderWalk(const ScanOptions& options, ScanResults& results, CrcSlot& crc,
                       ScanHost& host, std::function<void(const std::string&)> afterListing)
    : impl(std::make_unique<Impl>(options, results, crc, host, std::move(afterListing))) {}

FolderWalk::~FolderWalk() = default;

void FolderWalk::scanTopFolder(const std::string& folder) {
    impl->walk(folder);
}

void resetScanResults(ScanResults& results) {
    results.duplicates.clear();
    results.counters = ScanCounters{};
    results.scanStopped = false;
}

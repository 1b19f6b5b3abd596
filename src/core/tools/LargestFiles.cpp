/*
 * Finds the largest files under one folder by walking it with an explicit stack of folder frames,
 * and keeps the biggest in a table of at most 500 slots. Reset must run before ScanFolder.
 * ScanFolder counts every file and its size and offers files with a wanted extension to foundFile,
 * which overwrites the smallest slot. FillTopList then returns the filled slots biggest first, and
 * LargestChartSlices splits the totals into the listed files and the rest for the two charts.
 */
#include "core/tools/LargestFiles.h"

#include "core/settings/SizeText.h"
#include "core/platform/FolderListing.h"
#include "core/platform/Mounts.h"
#include "core/platform/PathText.h"

#include <algorithm>
#include <numeric>
#include <unordered_set>

namespace {

bool equalIgnoringCase(std::string_view a, std::string_view b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c + 32) : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [&](char x, char y) { return lower(x) == lower(y); });
}

std::string text(int64_t n) {
    return std::to_string(n);
}

} // namespace

void LargestScan::Reset() {
    LargestScanned = 0;
    LargestTotalSize = 0;
    LargestListedSize = 0;
    for (FileTER& entry : TopFiles_) {
        entry = FileTER{};
    }
    // A negative topN gives an empty table and one above 500 is held to 500; smallest starts again
    // at slot 0, which is empty.
    tableSize = static_cast<size_t>(std::clamp<int32_t>(LargestTopN, 0, 500));
    smallest = 0;
}

void LargestScan::ScanFolder(const std::string& dir, ScanHost& host,
                             const std::atomic<bool>& stop) {
    struct Frame {
        std::string folder;
        FileIdentity self;
        std::vector<FolderEntry> entries;
        size_t next = 0;
    };
    const MountFacts mounts = ReadMounts();
    std::vector<Frame> stack;
    // Identities of the folders already read, so a folder reached again by another path is not
    // walked twice.
    std::unordered_set<FileIdentity, FileIdentityHash> walked;
    const auto enter = [&](std::string folder, const Frame* above) {
        // Messages are processed before each folder is read, and a stop raised then is noticed at
        // once.
        host.processMessages();
        if (stop.load(std::memory_order_relaxed)) {
            return;
        }
        Frame frame;
        // A child folder is read with its parent's identity and the mount facts; the top folder is
        // read with no parent.
        const FolderParent parent{above ? above->self : FileIdentity{}, mounts};
        if (!ReadFolder(folder, above ? &parent : nullptr, frame.self, frame.entries) ||
            !walked.insert(frame.self).second) {
            return;
        }
        frame.folder = std::move(folder);
        stack.push_back(std::move(frame));
    };

    enter(WithTrailingSlash(dir), nullptr);
    while (!stack.empty()) {
        // frame is taken afresh on each turn because enter's push_back may move the frames; after
        // enter the loop goes straight on to the next turn.
        Frame& frame = stack.back();
        if (frame.next == frame.entries.size()) {
            stack.pop_back();
            continue;
        }
        const FolderEntry& entry = frame.entries[frame.next++];
        if (entry.isFolder) {
            // Empty and dot-started folder names are not entered; files are counted whatever their
            // names.
            if (!entry.name.empty() && entry.name[0] != '.') {
                enter(frame.folder + entry.name + '/', &frame);
            }
            continue;
        }
        ++LargestScanned;
        // The status is refreshed every 100 files, i.e. after the 100th, the 200th and so on.
        if (LargestScanned % 100 == 0) {
            host.setStatusText(frame.folder + entry.name);
            host.setCountsText(ScannedText(LargestScanned));
        }
        // The total counts every file, offered or not, so the charts' other share is everything
        // not listed.
        LargestTotalSize += entry.size;
        if (offered(entry.name)) {
            foundFile(frame.folder, entry.name, entry.size);
        }
    }
}

bool LargestScan::offered(std::string_view name) const {
    const std::string_view ext = LargestExtensionOf(name);
    // A name with no dot has no extension and is never offered, even when all types are wanted.
    if (ext.empty()) {
        return false;
    }
    return LargestAllTypes ||
           std::any_of(LargestExtList.begin(), LargestExtList.end(),
                       [ext](const std::string& listed) { return equalIgnoringCase(ext, listed); });
}

void LargestScan::foundFile(std::string_view folder, std::string_view name, int64_t FileSize) {
    // A file no bigger than the smallest one held is dropped, so among equal sizes the first met
    // stays. Empty slots always hold the smallest sizes, so the table fills from slot 0 upward.
    if (tableSize == 0 || FileSize <= TopFiles_[smallest].FileSize) {
        return;
    }
    FileTER& slot = TopFiles_[smallest];
    slot.FileSize = FileSize;
    slot.FileName.assign(folder);
    slot.FileName.append(name);
    findSmallest();
}

void LargestScan::findSmallest() {
    smallest = 0;
    // Strict < keeps the first of equal minima: sizes 5, 3, 3 give slot 1.
    for (size_t i = 1; i < tableSize; ++i) {
        if (TopFiles_[i].FileSize < TopFiles_[smallest].FileSize) {
            smallest = i;
        }
    }
}

std::vector<FileTER> LargestScan::FillTopList() {
    size_t filled = 0;
    // The filled slots form a prefix, so the first empty name marks the end of the used part.
    while (filled < tableSize && !TopFiles_[filled].FileName.empty()) {
        ++filled;
    }
    std::vector<size_t> order(filled);
    std::iota(order.begin(), order.end(), size_t{0});
    // Biggest first; stable_sort keeps equal sizes in slot order.
    std::stable_sort(order.begin(), order.end(), [this](size_t a, size_t b) {
        return TopFiles_[a].FileSize > TopFiles_[b].FileSize;
    });
    std::vector<FileTER> rows;
    rows.reserve(filled);
    for (const size_t slot : order) {
        rows.push_back(TopFiles_[slot]);
        // The listed total grows here, and only Reset zeroes it.
        LargestListedSize += TopFiles_[slot].FileSize;
    }
    LargestFound = static_cast<int32_t>(filled);
    return rows;
}

std::string ScannedText(int64_t LargestScanned) {
    return text(LargestScanned) + " files scaned";
}

std::string_view LargestExtensionOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    // The extension keeps its dot and starts at the last one: "a.tar.gz" gives ".gz", and
    // ".bashrc" gives itself.
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

LargestCharts LargestChartSlices(const LargestScan& scan, char decimalSeparator) {
    // Two pairs of slices, the file counts and then the byte sizes, each with the others first and
    // the largest second.
    const int64_t others = scan.LargestScanned - scan.LargestFound;
    const int64_t otherSize = scan.LargestTotalSize - scan.LargestListedSize;
    const std::string otherFiles = "Other " + text(others) + " Files  ";
    const std::string largestFiles = "Largest " + text(scan.LargestFound) + " Files  ";
    return {
        {{otherFiles, others}, {largestFiles, scan.LargestFound}},
        {{otherFiles + BytesToStr(otherSize, decimalSeparator) + "  ", otherSize},
         {largestFiles + BytesToStr(scan.LargestListedSize, decimalSeparator) + "  ",
          scan.LargestListedSize}},
    };
}

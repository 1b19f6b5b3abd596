/*
 * Keeps the largest files found under one folder while a FolderWalker walks it, in a table of at
 * most 500 slots where a new file always overwrites the smallest entry. A LargestWalk owns a reset
 * copy of the chosen LargestScan. scanFolder feeds each file to that copy through a local visitor,
 * and take hands back a copy under the same lock and freezes the scan. fillTopList then orders the
 * filled slots biggest first, and largestChartSlices derives the chart slices from the totals.
 */
#include "core/tools/LargestScan.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/PathText.h"
#include "core/scan/FolderWalker.h"
#include "core/settings/SizeText.h"

#include <algorithm>
#include <numeric>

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

FileRecord LargestFileEntry::record() const {
    return {
        path.substr(0, listedLength), path.substr(listedLength), id, size, dosModified, changed};
}

void LargestScan::reset() {
    filesScanned = 0;
    totalSize = 0;
    listedSize = 0;
    for (LargestFileEntry& entry : table) {
        entry = LargestFileEntry{};
    }
    tableSize = static_cast<size_t>(std::clamp<int32_t>(topN, 0, 500));
    smallest = 0;
}

LargestWalk::LargestWalk(LargestScan chosen) : scan(std::move(chosen)) {
    // The copy is reset here, so no counts or table entries from the caller carry into the walk.
    scan.reset();
}

void LargestWalk::scanFolder(const std::string& dir, ProgressListener& host,
                             const std::atomic<bool>& stop, WalkTestHooks hooks) {
    struct Visitor : FolderWalker::Visitor {
        LargestWalk& walk;
        LargestScan& scan;
        ProgressListener& host;
        const std::atomic<bool>& stop;
        FolderTree& folders;
        const size_t listedLength; // the walk's one top folder, as the paths begin with it

        Visitor(LargestWalk& w, ProgressListener& h, const std::atomic<bool>& f, FolderTree& t,
                size_t topLength)
            : walk(w), scan(w.scan), host(h), stop(f), folders(t), listedLength(topLength) {}

        bool enterFolder() override { return !stop.load(std::memory_order_relaxed); }

        // Only this thread writes the table, so it reads it without the lock.
        void file(uint32_t folder, const FolderEntry& entry) override {
            // Tested before the lock is taken, so an unwanted file holds the lock only while the
            // counts change.
            const bool wanted = scan.hasWantedType(entry.name) && scan.takes(entry.size);
            int64_t scanned = 0;
            {
                const std::lock_guard guard(walk.lock);
                // After take has run, the walk adds nothing, so the copy that take returned stays
                // the final state.
                if (walk.taken) {
                    return;
                }
                scanned = ++scan.filesScanned;
                scan.totalSize += entry.size;
                if (wanted) {
                    scan.offerFile(folders.path(folder), listedLength, entry);
                }
            }
            // The status is shown outside the lock, every 100 files by the count taken under it.
            if (scanned % 100 == 0) {
                host.setStatusText(folders.path(folder) + entry.name);
                host.setCountsText(scannedText(scanned));
            }
        }
    };
    // Empty and dot-started names make up the walker's name rule.
    const auto dotName = [](const std::string& name) { return name.empty() || name[0] == '.'; };
    FolderWalker walker({dotName, false, std::move(hooks)}, stop);
    // listedLength is the length of the top folder with its trailing slash, which is where record
    // splits each path.
    Visitor visitor(*this, host, stop, walker.folders(), withTrailingSlash(dir).size());
    walker.walk(dir, visitor);
}

LargestScan LargestWalk::take() {
    const std::lock_guard guard(lock);
    // Setting taken under the lock stops file() from changing the scan, so the returned copy is
    // complete.
    taken = true;
    return scan;
}

bool LargestScan::hasWantedType(std::string_view name) const {
    const std::string_view ext = largestExtensionOf(name);
    if (ext.empty()) {
        return false;
    }
    // A name without a dot is never wanted, even with allTypes; extensions are compared with their
    // dot, in any letter case.
    return allTypes ||
           std::any_of(extensions.begin(), extensions.end(),
                       [ext](const std::string& listed) { return equalIgnoringCase(ext, listed); });
}

void LargestScan::offerFile(std::string_view folder, size_t listedLength, const FolderEntry& file) {
    if (!takes(file.size)) {
        return;
    }
    // The new file overwrites the smallest slot entirely, its identity and DOS time included, and
    // then the next smallest slot is found.
    LargestFileEntry& slot = table[smallest];
    slot.size = file.size;
    slot.path.assign(folder);
    slot.path.append(file.name);
    slot.listedLength = listedLength;
    slot.id = {file.device, file.inode};
    slot.dosModified = dosDateTimeOfFileTime(file.mtime);
    slot.changed = file.changed;
    findSmallest();
}

void LargestScan::findSmallest() {
    smallest = 0;
    // The first of equal minima wins, which keeps the empty slots filling from slot 0 upward.
    for (size_t i = 1; i < tableSize; ++i) {
        if (table[i].size < table[smallest].size) {
            smallest = i;
        }
    }
}

std::vector<LargestFileEntry> LargestScan::fillTopList() {
    size_t filled = 0;
    // The filled slots form a prefix, so counting stops at the first empty path.
    while (filled < tableSize && !table[filled].path.empty()) {
        ++filled;
    }
    std::vector<size_t> order(filled);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [this](size_t a, size_t b) { return table[a].size > table[b].size; });
    std::vector<LargestFileEntry> rows;
    rows.reserve(filled);
    for (const size_t slot : order) {
        rows.push_back(table[slot]);
        // listedSize grows here and only reset zeroes it.
        listedSize += table[slot].size;
    }
    filesListed = static_cast<int32_t>(filled);
    return rows;
}

std::string scannedText(int64_t largestScanned) {
    return text(largestScanned) + " files scaned";
}

std::string_view largestExtensionOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    return dot == std::string_view::npos ? std::string_view() : name.substr(dot);
}

LargestCharts largestChartSlices(const LargestScan& scan, char decimalSeparator) {
    // others and otherSize are what the scan counted beyond the listed rows.
    const int64_t others = scan.filesScanned - scan.filesListed;
    const int64_t otherSize = scan.totalSize - scan.listedSize;
    const std::string otherFiles = "Other " + text(others) + " Files  ";
    const std::string largestFiles = "Largest " + text(scan.filesListed) + " Files  ";
    return {
        {{otherFiles, others}, {largestFiles, scan.filesListed}},
        {{otherFiles + sizeText(otherSize, decimalSeparator) + "  ", otherSize},
         {largestFiles + sizeText(scan.listedSize, decimalSeparator) + "  ", scan.listedSize}},
    };
}

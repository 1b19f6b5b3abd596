/*
 * Finds copies of one chosen file by walking the listed folders with a FolderWalker and testing
 * each regular file against a CopyTarget. The caller builds the target with targetOf and, for the
 * content modes, fills its checksum with readTargetContent; then searchFolders runs, and the
 * walker calls back enterFolder, file and folderFailed. Every checksum, of the target and of the
 * candidates, goes through the shared CrcSlot, and the stop flag both ends the walk and cuts a
 * checksum short. Progress, status, hits and folder errors all go out through CopySearchHost.
 */
#include "core/tools/CopySearchWalk.h"

#include "core/platform/PathText.h"
#include "core/scan/ListedFolderRules.h"
#include "core/scan/ScanFilters.h"
#include "core/tools/ChosenFile.h"

namespace {

// The status is checked before the count grows, so the first file is shown and then one file in
// every 300 (counts 0, 300, 600).
constexpr int64_t kStatusEvery = 300;

// One checksum request to the worker, with progress against the file's size.
CrcWait crcWait(CopySearchHost& host, int64_t size, const std::atomic<bool>& stop) {
    CrcWait wait;
    // The job keeps references to stop and host, so both must outlive it.
    wait.stopped = [&stop] { return stop.load(); };
    wait.progress = [&host, size](int64_t done) {
        // An empty file reports no progress, so crcProgress is never asked about a size of zero.
        if (size > 0) {
            host.setProgress(crcProgress(done, size));
        }
    };
    return wait;
}

bool skippedFolderName(const std::string& name) {
    // The rule handed to the walker for folder names: empty, dot-started and system folder names.
    return name.empty() || name.front() == '.' || isSystemFolderName(name);
}

} // namespace

std::string searchModeName(CopySearchMode mode) {
    switch (mode) {
    case CopySearchMode::Crc:
        return "CRC";
    case CopySearchMode::NameCrc:
        return "Name+CRC";
    case CopySearchMode::Name:
        return "Name";
    case CopySearchMode::Size:
        return "Size";
    case CopySearchMode::NameSize:
        return "Name+Size";
    }
    // Reached only for a value that is none of the five modes.
    return "";
}

bool modeComparesContent(CopySearchMode mode) {
    return mode == CopySearchMode::Crc || mode == CopySearchMode::NameCrc;
}

CopyTarget targetOf(const std::string& path) {
    CopyTarget target;
    // The name comes from the path even when nothing is there, which is all Name mode needs; size
    // then stays 0 and identity stays empty.
    target.name = namePart(path);
    if (const std::optional<ChosenFile> file = statChosenFile(path)) {
        target.size = file->size;
        target.identity = file->identity;
    }
    return target;
}

CrcReply readTargetContent(CopyTarget& target, const std::string& path, CrcSlot& slot,
                           const std::atomic<bool>& stop, CopySearchHost& host) {
    const CrcReply reply = requestCrc(slot, path, crcWait(host, target.size, stop));
    // A job that did not finish leaves crc unset, and sameContent then matches nothing.
    if (reply.ok()) {
        target.crc = reply.crc;
        target.digest = reply.digest;
    }
    return reply;
}

CopySearchWalk::CopySearchWalk(CopySearchMode mode, const CopyTarget& target, CrcSlot& slot,
                               const std::atomic<bool>& stop, CopySearchHost& host,
                               WalkTestHooks hooks)
    : mode(mode), target(target), slot(slot), stopFlag(stop), host(host),
      walker({skippedFolderName, true, std::move(hooks)}, stop), folders(walker.folders()) {}

void CopySearchWalk::searchFolders(const std::vector<std::string>& rows) {
    for (const size_t r : rowsToScan(rows)) {
        // row lets folderFailed name a top folder by the text the user listed; it is cleared once
        // the walks end, because rows may go away.
        row = &rows[r];
        walker.walk(rows[r], *this);
    }
    row = nullptr;
}

bool CopySearchWalk::enterFolder() {
    // Returning false once stop is raised keeps the walker from opening further folders.
    return !stopFlag;
}

// A listed folder is named by its row, any other by its name.
void CopySearchWalk::folderFailed(uint32_t folder, const std::exception& error) {
    FolderWalker::Visitor::folderFailed(folder, error);
    // A folder with no parent is the top of a walk, and it is named by its row.
    host.folderError(error.what(), folders.parentOf(folder) == FolderTree::kNoFolder
                                       ? *row
                                       : folders.name(folder));
}

// A stopped search is over for whoever started it: it opens no more files.
void CopySearchWalk::file(uint32_t folder, const FolderEntry& entry) {
    if (stopFlag) {
        return;
    }
    if (filesMet % kStatusEvery == 0) {
        host.showFile(folders.path(folder) + entry.name);
    }
    ++filesMet;
    // Progress goes back to 0 for each file, so the bar does not keep the previous checksum's
    // share.
    host.setProgress(0);
    // Matching device and inode skip the target itself, whatever path leads to it; with no
    // identity (no file at the path), nothing is skipped.
    if (target.identity && *target.identity == FileIdentity{entry.device, entry.inode}) {
        return;
    }
    if (isCopy(folder, entry)) {
        host.hit({folders.path(folder), entry.name, entry.size, entry.mtime});
    }
}

bool CopySearchWalk::isCopy(uint32_t folder, const FolderEntry& entry) {
    const auto sameSize = [&] { return entry.size == target.size; };
    const auto sameName = [&] { return entry.name == target.name; };
    switch (mode) {
    case CopySearchMode::Crc:
        // Each chain stops at its first failed test, so content is read only for files whose
        // cheaper tests passed.
        return sameSize() && sameContent(folder, entry);
    case CopySearchMode::NameCrc:
        return sameSize() && sameName() && sameContent(folder, entry);
    case CopySearchMode::Name:
        return sameName();
    case CopySearchMode::Size:
        return sameSize();
    case CopySearchMode::NameSize:
        return sameName() && sameSize();
    }
    // Reached only for a value that is none of the five modes.
    return false;
}

// The digest, read in the same pass as the CRC-32, tells apart the files that share one.
bool CopySearchWalk::sameContent(uint32_t folder, const FolderEntry& entry) {
    // Without a target checksum no candidate can match, so nothing is opened.
    if (!target.crc) {
        return false;
    }
    host.gettingCrc(folders.path(folder) + entry.name);
    std::shared_ptr<const ReadOnlyFile> file =
        folders.openFile(folder, entry.name.c_str(), listedFile(entry));
    const CrcReply reply = requestCrc(slot, std::move(file), crcWait(host, entry.size, stopFlag));
    // A match needs a finished job with both the CRC-32 and the digest equal; a stopped or failed
    // read is no copy.
    return reply.ok() && reply.crc == *target.crc && reply.digest == target.digest;
}

std::string copySearchInsideFolderQuestion(const std::string& n, const std::string& r) {
    const auto quoted = [](const std::string& text) { return "\"" + text + "\""; };
    return "Folder " + quoted(n) + " exists  in " + quoted(r) +
           "\r\n ,Are you sure to select Folder " + quoted(n) + " instead of the entine " +
           quoted(r) + " ?";
}

std::string copySearchFinishedText(int64_t found) {
    return "Scan finished , " + std::to_string(found) + " found";
}

#include "core/tools/CopySearchWalk.h"

#include "core/platform/PathText.h"
#include "core/platform/UserFolders.h"
#include "core/scan/FolderListRules.h"
#include "core/scan/ScanFilters.h"
#include "core/tools/ToolFiles.h"

#include <array>
#include <exception>

namespace {

constexpr int64_t kStatusEvery = 300;

} // namespace

std::string searchModeName(int32_t finderMode) {
    static const std::array<const char*, 5> names = {"CRC", "Name+CRC", "Name", "Size",
                                                     "Name+Size"};
    return finderMode >= 1 && finderMode <= 5 ? names[size_t(finderMode - 1)] : "";
}

bool modeComparesContent(int32_t finderMode) {
    return finderMode == 1 || finderMode == 2;
}

CopyTarget targetOf(const std::string& path) {
    CopyTarget target;
    target.name = namePart(path);
    if (const std::optional<ChosenFile> file = statChosenFile(path)) {
        target.size = file->size;
        target.identity = file->identity;
    }
    return target;
}

CrcReply getCrc(CrcSlot& slot, const std::string& fileName, int64_t size, CopySearchHost& host) {
    CrcWait wait;
    wait.processMessages = [&host] { host.processMessages(); };
    wait.progress = [&host, size](int64_t done) {
        if (size > 0) {
            host.setProgress(crcProgress(done, size));
        }
    };
    return requestCrc(slot, fileName, wait);
}

CrcReply readTargetContent(CopyTarget& target, const std::string& path, CrcSlot& slot,
                           CopySearchHost& host) {
    const CrcReply reply = getCrc(slot, path, target.size, host);
    if (reply.ok()) {
        target.crc = reply.crc;
        target.digest = reply.digest;
    }
    return reply;
}

CopySearchWalk::CopySearchWalk(int32_t finderMode, const CopyTarget& target, CrcSlot& slot,
                               const std::atomic<bool>& scanStopped, CopySearchHost& host,
                               FolderReader reader)
    : mode(finderMode), target(target), slot(slot), stopFlag(scanStopped), host(host),
      readFolder(std::move(reader)), userTrash(identityOfPath(dataHome() + "/Trash")),
      mounts(readMounts()) {}

void CopySearchWalk::searchFolders(const std::vector<std::string>& rows) {
    for (const size_t row : rowsToScan(rows)) {
        try {
            walkFolder(rows[row], nullptr);
        } catch (const std::exception& e) {
            host.folderError(e.what(), rows[row]);
        }
    }
}

void CopySearchWalk::walkFolder(const std::string& folder, const FolderParent* parent) {
    host.processMessages();
    const std::string dir = withTrailingSlash(folder);
    if (stopFlag) {
        return;
    }
    FileIdentity self;
    std::vector<FolderEntry> entries;
    if (!readFolder(dir, parent, self, entries) || (parent && self == userTrash) ||
        !walked.insert(self).second) {
        return;
    }
    const FolderParent here{self, mounts};
    for (const FolderEntry& entry : entries) {
        if (!entry.isFolder) {
            examine(dir, entry);
            continue;
        }
        if (skippedFolder(entry.name)) {
            continue;
        }
        try {
            walkFolder(dir + entry.name, &here);
        } catch (const std::exception& e) {
            host.folderError(e.what(), entry.name);
        }
    }
}

bool CopySearchWalk::skippedFolder(const std::string& name) const {
    return name.empty() || name.front() == '.' || isSystemFolderName(name);
}

void CopySearchWalk::examine(const std::string& dir, const FolderEntry& entry) {
    if (filesMet % kStatusEvery == 0) {
        host.showFile(dir + entry.name);
    }
    ++filesMet;
    host.setProgress(0);
    if (target.identity && *target.identity == FileIdentity{entry.device, entry.inode}) {
        return;
    }
    if (isCopy(dir, entry)) {
        host.hit({dir, entry.name, entry.size, entry.mtime});
    }
}

bool CopySearchWalk::isCopy(const std::string& dir, const FolderEntry& entry) {
    const auto sameSize = [&] { return entry.size == target.size; };
    const auto sameName = [&] { return entry.name == target.name; };
    switch (mode) {
    case 1:
        return sameSize() && sameContent(dir + entry.name, entry.size);
    case 2:
        return sameSize() && sameName() && sameContent(dir + entry.name, entry.size);
    case 3:
        return sameName();
    case 4:
        return sameSize();
    case 5:
        return sameName() && sameSize();
    default:
        return false;
    }
}

// The digest, read in the same pass as the CRC-32, tells apart the files that share one.
bool CopySearchWalk::sameContent(const std::string& path, int64_t size) {
    if (!target.crc) {
        return false;
    }
    host.gettingCrc(path);
    const CrcReply reply = getCrc(slot, path, size, host);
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

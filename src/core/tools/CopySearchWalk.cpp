#include "core/tools/CopySearchWalk.h"

#include "core/platform/PathText.h"
#include "core/platform/UserFolders.h"
#include "core/scan/FolderListRules.h"
#include "core/scan/ScanFilters.h"
#include "core/tools/ToolFiles.h"

#include <exception>

namespace {

constexpr int64_t kStatusEvery = 300;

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
    return "";
}

bool modeComparesContent(CopySearchMode mode) {
    return mode == CopySearchMode::Crc || mode == CopySearchMode::NameCrc;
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

CopySearchWalk::CopySearchWalk(CopySearchMode mode, const CopyTarget& target, CrcSlot& slot,
                               const std::atomic<bool>& scanStopped, CopySearchHost& host,
                               FolderReader reader)
    : mode(mode), target(target), slot(slot), stopFlag(scanStopped), host(host),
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
    case CopySearchMode::Crc:
        return sameSize() && sameContent(dir + entry.name, entry.size);
    case CopySearchMode::NameCrc:
        return sameSize() && sameName() && sameContent(dir + entry.name, entry.size);
    case CopySearchMode::Name:
        return sameName();
    case CopySearchMode::Size:
        return sameSize();
    case CopySearchMode::NameSize:
        return sameName() && sameSize();
    }
    return false;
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

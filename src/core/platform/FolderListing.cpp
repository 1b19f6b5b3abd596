/*
 * Opens folders and lists their regular files and subfolders with raw getdents64 reads; other
 * kinds are dropped by their dirent type where it is known and after an fstatat otherwise.
 * readFolder ties the steps together: it opens the folder, following a link only for a folder the
 * user named, records its identity, refuses a pseudo file system met at a mount below a named
 * folder, lists the folder and closes it.
 */
#include "core/platform/FolderListing.h"

#include "core/platform/Mounts.h"
#include "core/platform/PathText.h"

#include <array>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr size_t kListingBuffer = 64 * 1024;

bool examine(int dirFd, const char* name, FolderEntry& entry) {
    struct stat st {};
    if (fstatat(dirFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        return false;
    }
    entry.name = name;
    entry.isFolder = S_ISDIR(st.st_mode);
    // A file with two or more hard links gives false; a folder always does.
    entry.singleLink = !entry.isFolder && st.st_nlink == 1;
    entry.size = entry.isFolder ? 0 : st.st_size;
    entry.mtime = st.st_mtim.tv_sec;
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    return true;
}

void take(int dirFd, const dirent64* d, std::vector<FolderEntry>& entries) {
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) {
        return;
    }
    // Links, FIFOs, sockets and devices need no stat to be left out.
    if (d->d_type != DT_UNKNOWN && d->d_type != DT_REG && d->d_type != DT_DIR) {
        return;
    }
    FolderEntry entry;
    // A subfolder reported as DT_DIR is taken without an fstatat, so only its name and isFolder
    // are set; one whose type is DT_UNKNOWN is examined and gets its identity and time too.
    if (d->d_type == DT_DIR) {
        entry.name = d->d_name;
        entry.isFolder = true;
        entries.push_back(std::move(entry));
    } else if (examine(dirFd, d->d_name, entry)) {
        entries.push_back(std::move(entry));
    }
}

} // namespace

int openTopFolder(const std::string& path) {
    return open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

int openSubfolder(int folderFd, const std::string& name) {
    return openat(folderFd, name.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
}

bool identityOf(int fd, FileIdentity& id) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return false;
    }
    id = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    return true;
}

bool listFolder(int folderFd, std::vector<FolderEntry>& entries) {
    entries.clear();
    // Rewinding lets the same descriptor be listed again from its first entry; a failed seek
    // returns with entries empty.
    if (lseek(folderFd, 0, SEEK_SET) != 0) {
        return false;
    }
    alignas(dirent64) std::array<char, kListingBuffer> buffer;
    for (;;) {
        const ssize_t n = getdents64(folderFd, buffer.data(), buffer.size());
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer.data() + at);
            take(folderFd, d, entries);
            // d_reclen steps to the next record within the bytes that one getdents64 call
            // returned.
            at += d->d_reclen;
        }
    }
}

std::optional<FileIdentity> identityOfPath(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return std::nullopt;
    }
    return FileIdentity{static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

bool readFolder(const std::string& path, const FolderParent* parent, FileIdentity& self,
                std::vector<FolderEntry>& entries) {
    // Cleared first, so a folder that cannot be opened returns with no entries.
    entries.clear();
    // A trailing "/" would make the system follow a link whatever the flags say.
    const std::string bare(withoutTrailingSlash(path));
    // With a parent, AT_FDCWD makes openat resolve the path as given, and O_NOFOLLOW refuses a
    // link as its last part.
    const int fd = parent ? openSubfolder(AT_FDCWD, bare) : openTopFolder(bare);
    if (fd < 0) {
        return false;
    }
    // Below a folder the user named, proc, sysfs and the like hold no files of the user's; a
    // mount begins where the device is not the parent's.
    const bool read = identityOf(fd, self) &&
                      !(parent && parent->identity.device != self.device &&
                        onPseudoFileSystem(fd, parent->mounts)) &&
                      listFolder(fd, entries);
    // The && chain stops at the first failure: a failed identityOf skips the rest, and the mount
    // facts are consulted only where the device differs from the parent's. The descriptor is
    // closed whatever the outcome.
    close(fd);
    return read;
}

#include "platform/FolderListing.h"

#include "platform/PathText.h"

#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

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
    entry.size = entry.isFolder ? 0 : st.st_size;
    entry.mtime = st.st_mtim.tv_sec;
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    return true;
}

} // namespace

bool ReadFolder(const std::string& path, bool topFolder, const MountFacts& mounts,
                FileIdentity& self, std::vector<FolderEntry>& entries) {
    entries.clear();
    // A subfolder swapped for a link after its parent was listed must not lead elsewhere;
    // a trailing "/" would make the system follow the link whatever the flags say.
    const std::string bare(WithoutTrailingSlash(path));
    const int fd =
        open(bare.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (topFolder ? 0 : O_NOFOLLOW));
    if (fd < 0) {
        return false;
    }
    struct stat st {};
    const bool walked = fstat(fd, &st) == 0 && (topFolder || !OnPseudoFileSystem(fd, mounts));
    DIR* dir = walked ? fdopendir(fd) : nullptr;
    if (!dir) {
        close(fd);
        return false;
    }
    self = {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
    while (const dirent* d = readdir(dir)) {
        if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) {
            continue;
        }
        // Links, FIFOs, sockets and devices need no stat to be left out.
        if (d->d_type != DT_UNKNOWN && d->d_type != DT_REG && d->d_type != DT_DIR) {
            continue;
        }
        FolderEntry entry;
        if (d->d_type == DT_DIR) {
            entry.name = d->d_name;
            entry.isFolder = true;
            entries.push_back(std::move(entry));
        } else if (examine(dirfd(dir), d->d_name, entry)) {
            entries.push_back(std::move(entry));
        }
    }
    closedir(dir);
    return true;
}

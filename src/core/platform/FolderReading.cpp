#include "core/platform/FolderReading.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr size_t kListingBuffer = 64 * 1024;
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
// Room for a path resolved in one call, below the system's limit of 4096 bytes.
constexpr size_t kPathPiece = 4000;

// Above this many entries, a folder's entries are examined on several threads when the caller
// offers them: a folder of ten thousand files takes as long as a hundred small ones.
constexpr size_t kSharedAbove = 1024;

// What the walk needs of an entry; false for one left out: vanished, or neither a regular file
// nor a folder.
bool examine(int dirFd, FolderEntry& entry) {
    struct stat st {};
    if (fstatat(dirFd, entry.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return false;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) {
        return false;
    }
    entry.isFolder = S_ISDIR(st.st_mode);
    entry.singleLink = !entry.isFolder && st.st_nlink == 1;
    entry.size = entry.isFolder ? 0 : st.st_size;
    entry.mtime = st.st_mtim.tv_sec;
    entry.changed = changeTimeOf(st);
    entry.device = st.st_dev;
    entry.inode = st.st_ino;
    return true;
}

// The names in enumeration order, subfolders marked. Links, FIFOs, sockets and devices need no
// look to be left out.
int listNames(int folderFd, std::vector<FolderEntry>& entries) {
    alignas(dirent64) std::array<char, kListingBuffer> buffer;
    for (;;) {
        const ssize_t n = getdents64(folderFd, buffer.data(), buffer.size());
        if (n <= 0) {
            return n == 0 ? 0 : errno;
        }
        for (ssize_t at = 0; at < n;) {
            const auto* d = reinterpret_cast<const dirent64*>(buffer.data() + at);
            at += d->d_reclen;
            const bool dots = std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0;
            if (!dots && (d->d_type == DT_UNKNOWN || d->d_type == DT_REG || d->d_type == DT_DIR)) {
                FolderEntry& entry = entries.emplace_back();
                entry.name = d->d_name;
                entry.isFolder = d->d_type == DT_DIR;
            }
        }
    }
}

} // namespace

int openTopFolder(const std::string& path, UniqueFd& folder) {
    return folder.adopt(open(path.c_str(), kFolderFlags));
}

int openSubfolder(int folderFd, const std::string& name, UniqueFd& subfolder) {
    return subfolder.adopt(openat(folderFd, name.c_str(), kFolderFlags | O_NOFOLLOW));
}

namespace {

// One call for a relative path of several levels, none of them a link; where the system has
// no openat2 (or a filter refuses it), one call per level.
int openRelative(int folderFd, const std::string& path, UniqueFd& folder) {
    open_how how{};
    how.flags = kFolderFlags;
    how.resolve = RESOLVE_NO_SYMLINKS | RESOLVE_BENEATH;
    const int error = folder.adopt(
        static_cast<int>(syscall(SYS_openat2, folderFd, path.c_str(), &how, sizeof how)));
    if (error != ENOSYS && error != EPERM) {
        return error;
    }
    size_t begin = 0;
    for (int at = folderFd;; at = folder.get()) {
        const size_t end = path.find('/', begin);
        UniqueFd next;
        if (const int failed = openSubfolder(at, path.substr(begin, end - begin), next)) {
            folder.reset();
            return failed;
        }
        folder = std::move(next);
        if (end == std::string::npos) {
            return 0;
        }
        begin = end + 1;
    }
}

} // namespace

int openBelow(int folderFd, const std::vector<const std::string*>& names, UniqueFd& folder) {
    folder.reset();
    if (names.empty()) {
        return EINVAL;
    }
    for (size_t i = 0; i < names.size();) {
        std::string piece = *names[i];
        size_t levels = 1;
        for (++i; i < names.size() && piece.size() + 1 + names[i]->size() < kPathPiece; ++i) {
            piece += '/';
            piece += *names[i];
            ++levels;
        }
        const int at = folder.valid() ? folder.get() : folderFd;
        UniqueFd next;
        if (const int error =
                levels == 1 ? openSubfolder(at, piece, next) : openRelative(at, piece, next)) {
            folder.reset();
            return error;
        }
        folder = std::move(next);
    }
    return 0;
}

int identityOf(int fd, FileIdentity& id) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return errno;
    }
    id = identityOf(st);
    return 0;
}

FileIdentity identityOf(const struct stat& st) {
    return {static_cast<uint64_t>(st.st_dev), static_cast<uint64_t>(st.st_ino)};
}

int64_t changeTimeOf(const struct stat& st) {
    return int64_t{st.st_ctim.tv_sec} * 1'000'000'000 + st.st_ctim.tv_nsec;
}

int readEntries(int folderFd, std::vector<FolderEntry>& entries, unsigned helpers) {
    entries.clear();
    if (const int error = listNames(folderFd, entries)) {
        entries.clear();
        return error;
    }
    std::vector<uint8_t> kept(entries.size(), 1);
    const auto examineRange = [&](size_t from, size_t to) {
        for (size_t i = from; i < to; ++i) {
            kept[i] = entries[i].isFolder || examine(folderFd, entries[i]);
        }
    };
    const size_t threads = entries.size() > kSharedAbove ? size_t{helpers} + 1 : 1;
    const size_t share = (entries.size() + threads - 1) / threads;
    {
        std::vector<std::jthread> team;
        for (size_t t = 1; t < threads; ++t) {
            team.emplace_back(examineRange, t * share, std::min((t + 1) * share, entries.size()));
        }
        examineRange(0, std::min(share, entries.size()));
    }
    size_t to = 0;
    for (size_t from = 0; from < entries.size(); ++from) {
        if (kept[from] && to++ != from) {
            entries[to - 1] = std::move(entries[from]);
        }
    }
    entries.resize(to);
    return 0;
}

int identityOfPath(const std::string& path, FileIdentity& id) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) {
        return errno;
    }
    id = identityOf(st);
    return 0;
}

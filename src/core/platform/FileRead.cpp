/*
 * Opens a file read-only in one of three ways and keeps it only when fstat shows a regular file
 * (and, given a listing, still the listed one); readAt then reads it by offset with pread, so the
 * descriptor's position never moves.
 */
#include "core/platform/FileRead.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// O_NONBLOCK keeps an open of a FIFO from blocking; O_NOCTTY keeps a terminal device from becoming
// the controlling terminal.
constexpr int kReadFlags = O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

// 0 for a regular file (as listed, when a listing is given), whose size goes into `size`;
// else the error that stands for it.
int regularFileError(int fd, const ListedFile* listed, int64_t& size) {
    struct stat st {};
    if (fstat(fd, &st) != 0) {
        return errno;
    }
    if (S_ISDIR(st.st_mode)) {
        return EISDIR;
    }
    if (!S_ISREG(st.st_mode)) {
        return EINVAL;
    }
    const FileIdentity id = identityOf(st);
    // A file listed with 100 bytes that now has 120, or another inode at the name, gives ESTALE.
    if (listed && (id != listed->id || st.st_size != listed->size)) {
        return ESTALE;
    }
    size = st.st_size;
    return 0;
}

} // namespace

ReadOnlyFile::ReadOnlyFile(const std::string& path) {
    check(open(path.c_str(), kReadFlags), nullptr);
}

ReadOnlyFile::ReadOnlyFile(int folderFd, const char* name) {
    check(openat(folderFd, name, kReadFlags | O_NOFOLLOW), nullptr);
}

ReadOnlyFile::ReadOnlyFile(int folderFd, const char* name, const ListedFile& listed) {
    check(openat(folderFd, name, kReadFlags | O_NOFOLLOW), &listed);
}

void ReadOnlyFile::check(int opened, const ListedFile* listed) {
    failure = fd.adopt(opened);
    if (failure == 0) {
        failure = regularFileError(fd.get(), listed, bytes);
    }
    // Any failure, a wrong kind of file included, closes the descriptor again, so isOpen is false
    // whenever error is not 0.
    if (failure != 0) {
        fd.reset();
    }
}

int readAt(const ReadOnlyFile& file, void* buffer, int64_t n, int64_t offset, int64_t& got) {
    auto* bytes = static_cast<char*>(buffer);
    got = 0;
    while (got < n) {
        const ssize_t r = pread(file.fd.get(), bytes + got, size_t(n - got), offset + got);
        if (r < 0 && errno == EINTR) {
            continue;
        }
        if (r < 0) {
            return errno;
        }
        // End of file returns 0 with got below n: n = 10 on a 4-byte file read from offset 0 gives
        // got = 4.
        if (r == 0) {
            break;
        }
        got += r;
    }
    return 0;
}

#include "core/platform/FileCopy.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <sys/xattr.h>
#include <unistd.h>
#include <vector>

namespace {

// What the copy of the data returns when it was stopped; errno values are positive.
constexpr int kStopped = -1;

// The data of a copy in pieces of this size, each told to the control.
constexpr size_t kPiece = size_t{1} << 20;

// Copies [begin, end) of the source to the same place of the copy; stops early where the
// source ends sooner. 0, the errno or kStopped.
int copyRange(int from, int to, off_t begin, off_t end, off_t size, std::vector<char>& buffer,
              const FileOpControl& control) {
    while (begin < end) {
        const size_t want = static_cast<size_t>(std::min<off_t>(end - begin, off_t(buffer.size())));
        const ssize_t got = ::pread(from, buffer.data(), want, begin);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            return got < 0 ? errno : 0;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t n =
                ::pwrite(to, buffer.data() + written, size_t(got - written), begin + written);
            if (n < 0 && errno != EINTR) {
                return errno;
            }
            written += std::max<ssize_t>(n, 0);
        }
        begin += got;
        if (control.progress) {
            control.progress(begin, size);
        }
        if (control.stopRequested()) {
            return kStopped;
        }
    }
    return 0;
}

// The data of the first `size` bytes; what the source holds as holes stays unwritten, so the
// copy has the same holes once it is given its length. 0, the errno or kStopped.
int copyData(int from, int to, off_t size, const FileOpControl& control) {
    std::vector<char> buffer(kPiece);
    for (off_t offset = 0; offset < size;) {
        off_t data = ::lseek(from, offset, SEEK_DATA);
        off_t hole = size;
        if (data < 0 && errno == ENXIO) {
            break; // a hole up to the end
        }
        if (data < 0) {
            return errno;
        }
        if (data >= size) {
            break;
        }
        hole = ::lseek(from, data, SEEK_HOLE);
        if (hole < 0) {
            return errno;
        }
        const off_t end = std::min(hole, size);
        if (const int error = copyRange(from, to, data, end, size, buffer, control)) {
            return error;
        }
        offset = end;
    }
    return ::ftruncate(to, size) == 0 ? 0 : errno;
}

// Every extended attribute of the source that the copy takes. One that the target's file
// system or the process may not set (trusted.* for a user, security.capability without the
// capability to set it) is left out, as mv leaves it out. 0 or the errno of reading the source.
int copyExtendedAttributes(int from, int to) {
    std::string names;
    for (;;) {
        const ssize_t size = ::flistxattr(from, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP ? 0 : errno;
        }
        names.resize(static_cast<size_t>(size));
        const ssize_t got = ::flistxattr(from, names.data(), names.size());
        if (got >= 0) {
            names.resize(static_cast<size_t>(got));
            break;
        }
        if (errno != ERANGE) { // ERANGE: one was added meanwhile
            return errno;
        }
    }
    std::string value;
    for (size_t at = 0, end; (end = names.find('\0', at)) != std::string::npos; at = end + 1) {
        const char* name = names.c_str() + at;
        ssize_t got = ::fgetxattr(from, name, nullptr, 0);
        if (got >= 0) {
            value.resize(static_cast<size_t>(got));
            got = ::fgetxattr(from, name, value.data(), value.size());
        }
        if (got < 0 && errno == ENODATA) {
            continue; // removed meanwhile
        }
        if (got < 0) {
            return errno;
        }
        ::fsetxattr(to, name, value.data(), static_cast<size_t>(got), 0);
    }
    return 0;
}

// The copy was made in the target folder and took that folder's default ACL; it is to have
// the source's permissions only. 0 or the errno.
int dropInheritedAcl(int to) {
    if (::fremovexattr(to, "system.posix_acl_access") == 0 || errno == ENODATA ||
        errno == ENOTSUP) {
        return 0;
    }
    return errno;
}

// Owner first (a change of owner drops a file capability), then the attributes, then the mode
// (set-id bits stay only with the owner), then the times. 0 or the errno.
int copyMetadata(int from, const struct stat& source, int to) {
    const bool sameOwner = ::fchown(to, source.st_uid, source.st_gid) == 0;
    if (const int error = dropInheritedAcl(to)) {
        return error;
    }
    if (const int error = copyExtendedAttributes(from, to)) {
        return error;
    }
    const mode_t mode = source.st_mode & (sameOwner ? 07777 : 0777);
    if (::fchmod(to, mode) != 0) {
        return errno;
    }
    const std::array<timespec, 2> times = {source.st_atim, source.st_mtim};
    return ::futimens(to, times.data()) == 0 ? 0 : errno;
}

bool sameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

} // namespace

FileOpResult copyForMove(int from, const struct stat& seen, int to, const FileOpControl& control) {
    if (const int error = copyData(from, to, seen.st_size, control)) {
        return error == kStopped ? FileOpResult::stopped() : FileOpResult::failedWith(error);
    }
    if (const int error = copyMetadata(from, seen, to)) {
        return FileOpResult::failedWith(error);
    }
    if (::fsync(to) != 0) {
        return FileOpResult::failedWith(errno);
    }
    // A file written to while it was copied leaves a copy that is neither the old nor the new.
    struct stat after {};
    if (::fstat(from, &after) != 0) {
        return FileOpResult::failedWith(errno);
    }
    if (after.st_size > seen.st_size) {
        return FileOpResult::changed("it grew while it was being moved");
    }
    if (after.st_size < seen.st_size) {
        return FileOpResult::changed("it became shorter while it was being moved");
    }
    // Its time may have been put back; the status-change time cannot be.
    if (!sameTime(after.st_mtim, seen.st_mtim) || !sameTime(after.st_ctim, seen.st_ctim)) {
        return FileOpResult::changed("it was written to while it was being moved");
    }
    return {};
}

#include "core/platform/FileOps.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/PathText.h"
#include "core/platform/UserFolders.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace {

using Outcome = FileOpResult::Outcome;

FileOpResult failed(int error) {
    return {Outcome::Failed, std::generic_category().message(error)};
}

FileOpResult changed(std::string reason) {
    return {Outcome::Changed, std::move(reason)};
}

FileOpResult compare(const struct stat& st, const ExpectedFile& expected) {
    if (!S_ISREG(st.st_mode)) {
        return changed("it is no longer a regular file");
    }
    if (st.st_size != expected.size) {
        return changed("its size has changed since it was listed");
    }
    if (expected.dosModified && dosDateTimeOfFileTime(st.st_mtim.tv_sec) != *expected.dosModified) {
        return changed("its modification time has changed since it was listed");
    }
    return {};
}

class Fd {
public:
    explicit Fd(int fd) : fd(fd) {}
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;

    int get() const { return fd; }
    // Closes now, so that a failing close is seen: 0 or the errno.
    int close() {
        const int result = ::close(fd);
        fd = -1;
        return result == 0 ? 0 : errno;
    }

private:
    int fd;
};

// A file made by the move that goes again unless the move succeeds.
class TempFile {
public:
    explicit TempFile(std::string path) : path(std::move(path)) {}
    ~TempFile() {
        if (!path.empty()) {
            ::unlink(path.c_str());
        }
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void keep() { path.clear(); }

private:
    std::string path;
};

// renameat2 cannot replace; where the file system does not offer it, a hard link and an unlink
// cannot replace either. 0 or the errno.
int renameNoReplace(const std::string& from, const std::string& to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno;
    }
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return error;
    }
    return 0;
}

// 0 or the errno.
int copyContent(int from, int to) {
    std::vector<char> buffer(1 << 20);
    for (;;) {
        const ssize_t got = ::read(from, buffer.data(), buffer.size());
        if (got == 0) {
            return 0;
        }
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        for (ssize_t written = 0; written < got;) {
            const ssize_t n = ::write(to, buffer.data() + written, size_t(got - written));
            if (n < 0) {
                if (errno == EINTR) {
                    continue;
                }
                return errno;
            }
            written += n;
        }
    }
}

// The copy gets the source's owner where that is allowed; set-id bits stay only with it.
int copyAttributes(int to, const struct stat& source) {
    const bool sameOwner = ::fchown(to, source.st_uid, source.st_gid) == 0;
    const mode_t mode = source.st_mode & (sameOwner ? 07777 : 0777);
    if (::fchmod(to, mode) != 0) {
        return errno;
    }
    const std::array<timespec, 2> times = {source.st_atim, source.st_mtim};
    return ::futimens(to, times.data()) == 0 ? 0 : errno;
}

FileOpResult moveAcross(const std::string& from, const std::string& to,
                        const ExpectedFile& expected) {
    Fd source(::open(from.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (source.get() < 0) {
        return errno == ELOOP ? changed("it is no longer a regular file") : failed(errno);
    }
    struct stat st {};
    if (::fstat(source.get(), &st) != 0) {
        return failed(errno);
    }
    // The file opened is the one checked, whatever happened to the path before.
    if (FileOpResult same = compare(st, expected); !same.done()) {
        return same;
    }

    std::string tempPath = std::string(folderPart(to)) + ".ferrowind-move-XXXXXX";
    Fd target(::mkostemp(tempPath.data(), O_CLOEXEC));
    if (target.get() < 0) {
        return failed(errno);
    }
    TempFile temp(tempPath);
    if (const int error = copyContent(source.get(), target.get())) {
        return failed(error);
    }
    struct stat copied {};
    if (::fstat(target.get(), &copied) != 0) {
        return failed(errno);
    }
    if (copied.st_size != st.st_size) {
        return {Outcome::Failed, "the copy came out shorter than the file"};
    }
    if (const int error = copyAttributes(target.get(), st)) {
        return failed(error);
    }
    if (::fsync(target.get()) != 0) {
        return failed(errno);
    }
    if (const int error = target.close()) {
        return failed(error);
    }
    // A file written to while it was copied leaves a copy that is neither the old nor the new.
    struct stat after {};
    if (::fstat(source.get(), &after) != 0) {
        return failed(errno);
    }
    if (after.st_size != st.st_size || after.st_mtim.tv_sec != st.st_mtim.tv_sec ||
        after.st_mtim.tv_nsec != st.st_mtim.tv_nsec) {
        return changed("it was written to while it was being moved");
    }
    if (const int error = renameNoReplace(tempPath, to)) {
        return failed(error);
    }
    temp.keep();
    // The source goes only while its path still names the file that was copied.
    struct stat now {};
    if (::lstat(from.c_str(), &now) != 0 || now.st_dev != st.st_dev || now.st_ino != st.st_ino) {
        ::unlink(to.c_str());
        return changed("it was replaced while it was being moved");
    }
    if (::unlink(from.c_str()) != 0) {
        const int error = errno;
        ::unlink(to.c_str());
        return failed(error);
    }
    return {};
}

} // namespace

FileOpResult recheckFile(const std::string& path, const ExpectedFile& expected) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        return errno == ENOENT || errno == ENOTDIR ? changed("it no longer exists") : failed(errno);
    }
    return compare(st, expected);
}

FileOpResult deleteFilePermanently(const std::string& path, const ExpectedFile& expected) {
    if (FileOpResult same = recheckFile(path, expected); !same.done()) {
        return same;
    }
    if (::unlink(path.c_str()) != 0) {
        return failed(errno);
    }
    return {};
}

FileOpResult renameFileNoReplace(const std::string& from, const std::string& to) {
    if (const int error = renameNoReplace(from, to)) {
        return failed(error);
    }
    return {};
}

FileOpResult moveFileNoReplace(const std::string& from, const std::string& to,
                               const ExpectedFile& expected) {
    if (FileOpResult same = recheckFile(from, expected); !same.done()) {
        return same;
    }
    if (const int error = createFolderWithParents(std::string(folderPart(to)), 0777)) {
        return failed(error);
    }
    const int error = renameNoReplace(from, to);
    if (error == EXDEV) {
        return moveAcross(from, to, expected);
    }
    return error == 0 ? FileOpResult{} : failed(error);
}

bool entryExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

std::string freeTarget(const std::string& folder, std::string_view name) {
    std::string candidate = folder + std::string(name);
    for (uint64_t n = 1; entryExists(candidate); ++n) {
        candidate = folder + std::to_string(n) + std::string(name);
    }
    return candidate;
}

bool isOnRemoteFileSystem(const std::string& path) {
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0) {
        return false;
    }
    // The kernel's magic numbers of the network file systems.
    constexpr std::array<uint32_t, 9> kRemote = {
        0x6969,     // NFS
        0x517B,     // SMB
        0xFF534D42, // CIFS
        0xFE534D42, // SMB2
        0x5346414F, // AFS
        0x6B414653, // kAFS
        0x73757245, // Coda
        0x564C,     // NCP
        0x00C36400, // Ceph
    };
    const auto type = static_cast<uint32_t>(fs.f_type);
    for (const uint32_t remote : kRemote) {
        if (type == remote) {
            return true;
        }
    }
    return false;
}

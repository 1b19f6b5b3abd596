/*
 * Replaces a program file without ever leaving it half written. The constructor creates a hidden
 * temporary file in the executable's folder. write appends bytes to it, and install flushes it,
 * copies the old file's mode and renames it over the executable. The destructor closes the
 * descriptor and deletes the temporary file unless install has completed.
 */
#include "app/upgrade/ExecutableReplacement.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

// errno must still hold the failing call's code, so each call site calls Fail straight after the
// call that failed.
[[noreturn]] void Fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// Examples: "a/b" gives "a", "/b" gives "/", and a bare "b" gives ".".
std::string FolderOf(const std::string& path) {
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The rename lasts only once the folder's entry is on disk; a failure here loses nothing
// but that guarantee.
void SyncFolder(const std::string& folder) {
    const int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

} // namespace

ExecutableReplacement::ExecutableReplacement(std::string executablePath)
    : executable(std::move(executablePath)) {
    const size_t slash = executable.rfind('/');
    const std::string name = slash == std::string::npos ? executable : executable.substr(slash + 1);
    // The temporary file is placed beside the executable so that the later rename stays on one
    // file system. mkostemp rewrites the XXXXXX in place, so pattern then holds the real name.
    std::string pattern = FolderOf(executable) + "/." + name + ".new-XXXXXX";
    fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        Fail(FolderOf(executable));
    }
    temporary = pattern;
}

ExecutableReplacement::~ExecutableReplacement() {
    if (fd >= 0) {
        close(fd);
    }
    if (!temporary.empty()) {
        unlink(temporary.c_str());
    }
}

void ExecutableReplacement::write(std::string_view bytes) {
    while (!bytes.empty()) {
        // A write may take fewer bytes than asked for, so the loop advances by what was written.
        // An EINTR is retried instead of failing.
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            Fail(temporary);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void ExecutableReplacement::install() {
    // The data is flushed before the rename, so the name never points at a file whose data is not
    // yet on disk.
    if (fsync(fd) != 0) {
        Fail(temporary);
    }
    struct stat old {};
    if (stat(executable.c_str(), &old) != 0) {
        Fail(executable);
    }
    // Masking with 07777 carries the permission, set-id and sticky bits and drops the file-type
    // bits.
    if (fchmod(fd, old.st_mode & 07777) != 0) {
        Fail(temporary);
    }
    const int closing = fd;
    // fd is cleared before close, so the destructor never closes it a second time, even when this
    // close fails.
    fd = -1;
    if (close(closing) != 0) {
        Fail(temporary);
    }
    if (rename(temporary.c_str(), executable.c_str()) != 0) {
        Fail(executable);
    }
    // After the rename the temporary name no longer exists. Clearing it stops the destructor from
    // unlinking anything created under that name later.
    temporary.clear();
    SyncFolder(FolderOf(executable));
}

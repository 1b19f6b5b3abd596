#include "core/platform/ReplacementFile.h"

#include "core/platform/PathText.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const std::string& what) {
    throw std::system_error(errno, std::generic_category(), what);
}

// The rename lasts only once the folder's entry is on disk; a failure here loses nothing
// but that guarantee.
void syncFolderOf(const std::string& path) {
    const std::string folder(folderPart(path));
    const int dir = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0) {
        fsync(dir);
        close(dir);
    }
}

} // namespace

ReplacementFile::ReplacementFile(std::string targetPath) : target(std::move(targetPath)) {
    const std::string folder(folderPart(target));
    std::string pattern = folder + "." + std::string(namePart(target)) + ".new-XXXXXX";
    fd = mkostemp(pattern.data(), O_CLOEXEC);
    if (fd < 0) {
        fail(folder.empty() ? "." : folder);
    }
    temporary = pattern;
}

ReplacementFile::~ReplacementFile() {
    if (fd >= 0) {
        close(fd);
    }
    if (!temporary.empty()) {
        unlink(temporary.c_str());
    }
}

void ReplacementFile::write(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            fail(temporary);
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
}

void ReplacementFile::install(std::optional<mode_t> mode) {
    if (fsync(fd) != 0) {
        fail(temporary);
    }
    if (!mode) {
        struct stat old {};
        if (stat(target.c_str(), &old) != 0) {
            fail(target);
        }
        mode = old.st_mode & 07777;
    }
    if (fchmod(fd, *mode) != 0) {
        fail(temporary);
    }
    const int closing = fd;
    fd = -1;
    if (close(closing) != 0) {
        fail(temporary);
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        fail(target);
    }
    temporary.clear();
    syncFolderOf(target);
}

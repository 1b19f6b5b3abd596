/*
 * Writes a new version of a file beside it and swaps it in with a rename. The constructor makes a
 * hidden temporary file in the target's folder. write appends to that file. install flushes it,
 * sets its mode, closes it and renames it over the target. Until install succeeds, the destructor
 * unlinks the temporary. Each failure passes through fail, which records the path it concerns.
 */
#include "core/platform/ReplacementFile.h"

#include "core/platform/FileWrite.h"
#include "core/platform/PathText.h"

#include <cerrno>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The rename lasts only once the folder's entry is on disk; a failure here loses nothing
// but that guarantee.
void syncFolderOf(const std::string& path) {
    const std::string folder(folderPart(path));
    // A target with no "/" lies in the current folder.
    const char* at = folder.empty() ? "." : folder.c_str();
    UniqueFd dir;
    if (dir.adopt(open(at, O_RDONLY | O_DIRECTORY | O_CLOEXEC)) == 0) {
        fsync(dir.get());
    }
}

} // namespace

ReplacementFile::ReplacementFile(std::string targetPath) : target(std::move(targetPath)) {
    const std::string folder(folderPart(target));
    // For example, "dir/a.txt" gives "dir/.a.txt.new-XXXXXX". mkostemp replaces the Xs in place,
    // so the pattern becomes the real temporary name.
    std::string pattern = folder + "." + std::string(namePart(target)) + ".new-XXXXXX";
    if (const int error = fd.adopt(mkostemp(pattern.data(), O_CLOEXEC))) {
        creation = fail(error, folder.empty() ? "." : folder);
        return;
    }
    temporary = std::move(pattern);
}

ReplacementFile::~ReplacementFile() {
    if (!temporary.empty()) {
        unlink(temporary.c_str());
    }
}

int ReplacementFile::fail(int error, const std::string& path) {
    failed = path;
    return error;
}

int ReplacementFile::write(std::string_view bytes) {
    const int error = writeAll(fd.get(), bytes);
    return error == 0 ? 0 : fail(error, temporary);
}

int ReplacementFile::install(std::optional<mode_t> mode) {
    // The data is flushed before the rename, so the target's name never points at a file whose
    // contents may not be on disk.
    if (fsync(fd.get()) != 0) {
        return fail(errno, temporary);
    }
    if (!mode) {
        struct stat old {};
        if (stat(target.c_str(), &old) != 0) {
            return fail(errno, target);
        }
        // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits.
        mode = old.st_mode & 07777;
    }
    if (fchmod(fd.get(), *mode) != 0) {
        return fail(errno, temporary);
    }
    // The file is closed before the rename, so an error that only the close reports stops the
    // install.
    if (const int error = fd.close()) {
        return fail(error, temporary);
    }
    if (rename(temporary.c_str(), target.c_str()) != 0) {
        return fail(errno, target);
    }
    // Cleared so that the destructor does not unlink the file now installed.
    temporary.clear();
    syncFolderOf(target);
    return 0;
}

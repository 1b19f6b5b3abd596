/*
 * Names the log folder under the data home and its day files, "DAY.txt". It also opens that folder
 * as a descriptor, so that day files are then reached relative to it.
 */
#include "core/results/ActionLogFolder.h"

#include "core/platform/UserFolders.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string actionLogFolder() {
    return dataHome() + "/FerrowindLog";
}

std::string dayFilePath(const std::string& folder, const std::string& day) {
    return folder + "/" + dayFileName(day);
}

std::string dayFileName(const std::string& day) {
    return day + ".txt";
}

int openLogFolder(const std::string& folder, UniqueFd& fd) {
    int error = fd.adopt(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    struct stat st {};
    if (error == 0 && ::fstat(fd.get(), &st) != 0) {
        error = errno;
    } else if (error == 0 && st.st_uid != ::geteuid()) {
        error = EACCES;
    }
    // On any failure the descriptor is closed, so a caller never holds a folder that failed the
    // owner check.
    if (error != 0) {
        fd.reset();
    }
    return error;
}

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

UniqueFd openLogFolder(const std::string& folder, int& error) {
    UniqueFd fd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (!fd.valid()) {
        error = errno;
        return fd;
    }
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) {
        error = errno;
        fd.reset();
    } else if (st.st_uid != ::geteuid()) {
        error = EACCES;
        fd.reset();
    }
    return fd;
}

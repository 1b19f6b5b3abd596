/*
 * Finds the per-user config and data folders, and makes folders together with their parents. An
 * absolute XDG variable wins; otherwise the default path is put under the home folder. The home
 * folder comes from HOME, else from the user's password entry, and is "/" when neither gives one.
 */
#include "core/platform/UserFolders.h"

#include "core/platform/PathText.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

std::string homeFolder() {
    const char* home = std::getenv("HOME");
    if (home && *home) {
        return std::string(withoutTrailingSlash(home));
    }
    // A session started without HOME still has a password entry to go by.
    std::vector<char> buf(16384);
    passwd entry{};
    passwd* found = nullptr;
    // getpwuid_r can return 0 and still leave `found` null when the user has no entry, so both are
    // checked.
    if (getpwuid_r(getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found &&
        found->pw_dir) {
        return std::string(withoutTrailingSlash(found->pw_dir));
    }
    return "/";
}

// The XDG base directory rules treat relative paths in these variables as invalid.
std::string xdgFolder(const char* variable, const char* underHome) {
    const char* value = std::getenv(variable);
    if (value && value[0] == '/') {
        return std::string(withoutTrailingSlash(value));
    }
    const std::string home = homeFolder();
    // A home of "/" is dropped, so the default reads "/.config" and not "//.config".
    return (home == "/" ? "" : home) + underHome;
}

} // namespace

std::string configHome() {
    return xdgFolder("XDG_CONFIG_HOME", "/.config");
}

std::string dataHome() {
    return xdgFolder("XDG_DATA_HOME", "/.local/share");
}

int createFolderWithParents(const std::string& folder, mode_t mode) {
    const std::string path(withoutTrailingSlash(folder));
    struct stat st {};
    // An empty path counts as made. A path that exists but is no folder gives ENOTDIR.
    if (path.empty() || stat(path.c_str(), &st) == 0) {
        return path.empty() || S_ISDIR(st.st_mode) ? 0 : ENOTDIR;
    }
    if (errno != ENOENT) {
        return errno;
    }
    const size_t slash = path.rfind('/');
    // Each parent is made before its child through the recursion. A slash at 0 means the parent is
    // the root, which is not made.
    if (slash != std::string::npos && slash > 0) {
        if (const int err = createFolderWithParents(path.substr(0, slash), mode)) {
            return err;
        }
    }
    if (mkdir(path.c_str(), mode) == 0) {
        return 0;
    }
    // Another process may have made it meanwhile.
    const int err = errno;
    return err == EEXIST && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 0 : err;
}

/*
 * Checks that a path the user named leads to a regular file and gets its size and identity, and
 * turns a checksum's byte count into a percentage.
 */
#include "core/tools/ToolFiles.h"

#include <algorithm>
#include <sys/stat.h>

std::optional<ChosenFile> statChosenFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return ChosenFile{st.st_size, identityOf(st)};
}

int crcProgress(int64_t bytesDone, int64_t size) {
    return static_cast<int>(std::clamp<int64_t>(bytesDone * 100 / size, 0, 100));
}

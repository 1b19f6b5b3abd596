/*
 * Looks up a path with stat, which follows links, and keeps the size and identity only for a
 * regular file.
 */
#include "core/tools/ChosenFile.h"

#include <sys/stat.h>

std::optional<ChosenFile> statChosenFile(const std::string& path) {
    struct stat st {};
    if (path.empty() || stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) {
        return std::nullopt;
    }
    return ChosenFile{st.st_size, identityOf(st)};
}

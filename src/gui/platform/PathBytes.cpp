/*
 * Turns a path that a dialog gave back as text into the file system's bytes. Text that is relative
 * or holds no U+FFFD is encoded as it stands. Otherwise the path is rebuilt from the root one
 * component at a time: a component without U+FFFD, or whose encoded form exists, is appended as
 * encoded. Any other component is replaced by the one entry of the folder built so far whose
 * decoded name equals it, as entriesShownAs finds them.
 */
#include "gui/platform/PathBytes.h"

#include <QFile>
#include <QStringList>
#include <dirent.h>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace {

// lstat rather than stat, so a dangling symbolic link still counts as existing.
bool exists(const std::string& path) {
    struct stat st {};
    return lstat(path.c_str(), &st) == 0;
}

// The entries of a folder whose names show as `shown`.
std::vector<std::string> entriesShownAs(const std::string& folder, const QString& shown) {
    std::vector<std::string> found;
    // An empty folder string is the root, because the rebuilt path starts as "" before its first
    // component.
    const std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(folder.empty() ? "/" : folder.c_str()),
                                                  closedir);
    if (!dir) {
        return found;
    }
    while (const dirent* entry = readdir(dir.get())) {
        const std::string name = entry->d_name;
        if (name != "." && name != ".." && QFile::decodeName(name.c_str()) == shown) {
            found.push_back(name);
        }
    }
    return found;
}

} // namespace

std::optional<std::string> pathBytesOf(const QString& shown) {
    // Decoding loses bytes only where it puts U+FFFD.
    if (!shown.contains(QChar::ReplacementCharacter) || !shown.startsWith(u'/')) {
        return QFile::encodeName(shown).toStdString();
    }
    std::string path;
    for (const QString& component : shown.split(u'/', Qt::SkipEmptyParts)) {
        const std::string direct = path + "/" + QFile::encodeName(component).toStdString();
        if (!component.contains(QChar::ReplacementCharacter) || exists(direct)) {
            path = direct;
            continue;
        }
        const std::vector<std::string> names = entriesShownAs(path, component);
        // No entry, or two entries that decode to the same text, both leave the path unknown.
        if (names.size() != 1) {
            return std::nullopt;
        }
        path += "/" + names.front();
    }
    return path;
}

/*
 * Deletes, renames and moves a file recorded in a listing, after first finding it again and
 * checking that it is still the same file. findListedFile walks from the listed folder to the
 * file's folder one open descriptor at a time, refusing symbolic links. It then compares the entry
 * with the record and returns a CheckedEntry: the open folder plus the entry's name. Each
 * operation then acts relative to that folder descriptor, never by path again. A move first tries
 * a rename that never replaces anything. Across file systems it copies into a temporary file in
 * the target folder instead, renames that into place and removes the source. Folders made on the
 * way are removed again unless the move completes.
 */
#include "core/platform/FileOps.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/FileCopy.h"
#include "core/platform/PathText.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <random>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <system_error>
#include <unistd.h>
#include <utility>
#include <vector>

namespace {

// Folders are opened only to act inside them; O_PATH needs no permission to read them.
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

// The entry is the regular file `id` of `size` bytes, untouched since its status-change time
// was `changed`; with `dosModified`, of that modification time too.
FileOpResult compare(const struct stat& st, const FileIdentity& id, int64_t size, int64_t changed,
                     std::optional<int32_t> dosModified) {
    // The file type is checked first, because size and times say nothing useful about something
    // that is not a regular file.
    if (!S_ISREG(st.st_mode)) {
        return FileOpResult::changed("it is no longer a regular file");
    }
    if (identityOf(st) != id) {
        return FileOpResult::changed("another file has taken its place since it was listed");
    }
    if (st.st_size != size) {
        return FileOpResult::changed("its size has changed since it was listed");
    }
    // The DOS time has a 2-second, local-time resolution, so a write inside the same step passes
    // this check. The status-change time below still catches it.
    if (dosModified && dosDateTimeOfFileTime(st.st_mtim.tv_sec) != *dosModified) {
        return FileOpResult::changed("its modification time has changed since it was listed");
    }
    // The status-change time is checked last; it moves on with any write or metadata change.
    if (changeTimeOf(st) != changed) {
        return FileOpResult::changed("it has been changed since it was listed");
    }
    return {};
}

// A folder on the way to a file could not be opened.
FileOpResult folderLost(int error) {
    // ELOOP and ENOTDIR come from O_NOFOLLOW or O_DIRECTORY meeting a symbolic link or a
    // non-folder where a folder was. Any other error is reported as a plain failure.
    if (error == ENOENT) {
        return FileOpResult::changed("it no longer exists");
    }
    if (error == ELOOP || error == ENOTDIR) {
        return FileOpResult::changed("a folder on its path has been replaced since it was listed");
    }
    return FileOpResult::failedWith(error);
}

// A ".." anywhere in the path could lead the walk out of the folder it starts from, so every
// caller rejects such a path.
bool leadsUp(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
        if (name == "..") {
            return true;
        }
    }
    return false;
}

// Looks at the entry `name` of an open folder; Done with both in `entry` while it is the
// recorded file.
FileOpResult checkEntry(UniqueFd folder, std::string name, const FileRecord& record,
                        CheckedEntry& entry) {
    struct stat st {};
    // With AT_SYMLINK_NOFOLLOW, a link now standing at the name is seen as a link, and compare
    // then rejects it as not a regular file.
    if (::fstatat(folder.get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
        return errno == ENOENT ? FileOpResult::changed("it no longer exists")
                               : FileOpResult::failedWith(errno);
    }
    if (FileOpResult same = compare(st, record.id, record.size, record.changed, record.dosModified);
        !same.done()) {
        return same;
    }
    // entry takes the folder only when the check passes. Otherwise the by-value UniqueFd closes it
    // on return.
    entry.folder = std::move(folder);
    entry.name = std::move(name);
    entry.seen = st;
    return {};
}

// A move's target folder, open, with the folders made on the way to it. Unless the move is
// kept, those go again when the object goes, deepest first and only while empty. A made folder
// is remembered through its parent's descriptor, kept open rather than duplicated: with no
// descriptor to spare, what was made could not be found again.
class TargetFolder {
public:
    TargetFolder() = default;
    TargetFolder(const TargetFolder&) = delete;
    TargetFolder& operator=(const TargetFolder&) = delete;
    // Going in reverse removes the deepest folder first. AT_REMOVEDIR fails on a folder that is
    // not empty, and the failure is ignored, so only folders that are still empty go.
    ~TargetFolder() {
        for (auto made = madeFolders.rbegin(); !kept && made != madeFolders.rend(); ++made) {
            ::unlinkat(made->first.get(), made->second.c_str(), AT_REMOVEDIR);
        }
    }

    // 0 or the errno.
    int open(const MoveTarget& target) {
        if (const int error = openChosen(target.folder, fd)) {
            return error;
        }
        const std::vector<std::string> names = namesOf(target.below);
        if (leadsUp(names)) {
            return EINVAL;
        }
        for (const std::string& name : names) {
            UniqueFd next;
            // When the step makes the subfolder, its parent descriptor stays in madeFolders.
            // Otherwise the parent is closed when step returns.
            if (const int error = step(std::move(fd), name, next)) {
                return error;
            }
            fd = std::move(next);
        }
        return 0;
    }
    int get() const { return fd.get(); }
    void keep() { kept = true; }

private:
    // The chosen folder is opened as given; its missing levels are made from the deepest one
    // that exists.
    int openChosen(const std::string& path, UniqueFd& out) {
        // Any result other than ENOENT ends the call here, success included. Only a missing folder
        // leads to making it. For example, with only "/a" existing, "/a/b/c" recurses to "/a/b/"
        // and then "/a/", makes "b" under "/a", and then makes "c" under "b".
        if (const int error = out.adopt(::open(path.c_str(), kFolderFlags)); error != ENOENT) {
            return error;
        }
        const std::string_view bare = withoutTrailingSlash(path);
        const size_t slash = bare.rfind('/');
        // A single relative name, or the root itself, has nothing above it to make it from, so
        // ENOENT stands.
        if (slash == std::string_view::npos || bare == "/") {
            return ENOENT;
        }
        UniqueFd parent;
        if (const int error = openChosen(std::string(bare.substr(0, slash + 1)), parent)) {
            return error;
        }
        return step(std::move(parent), std::string(bare.substr(slash + 1)), out);
    }

    int step(UniqueFd parent, const std::string& name, UniqueFd& out) {
        bool made = false;
        // made may be true even when the following open failed. The folder is then still recorded
        // and removed again later.
        const int error = openOrMakeSubfolder(parent.get(), name, 0777, out, made);
        if (made) {
            madeFolders.emplace_back(std::move(parent), name);
        }
        return error;
    }

    UniqueFd fd;
    std::vector<std::pair<UniqueFd, std::string>> madeFolders;
    bool kept = false;
};

// A new file of a move beside its target, removed again unless kept.
class TempEntry {
public:
    TempEntry() = default;
    TempEntry(const TempEntry&) = delete;
    TempEntry& operator=(const TempEntry&) = delete;
    ~TempEntry() {
        if (!name.empty()) {
            ::unlinkat(folder, name.c_str(), 0);
        }
    }

    // 0 or the errno.
    int create(int inFolder) {
        // O_EXCL means an existing entry is never taken over. After 100 names that were all taken,
        // EEXIST is returned. Mode 0600 keeps the copy private until copyMetadata gives it the
        // source's mode.
        std::random_device random;
        for (int tries = 0; tries < 100; ++tries) {
            char candidate[40];
            std::snprintf(candidate, sizeof candidate, ".ferrowind-move-%08x%08x", random(),
                          random());
            const int error = fd.adopt(::openat(
                inFolder, candidate, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
            if (error == 0) {
                // The folder descriptor is borrowed, not owned. The folder must stay open until
                // this object has been destroyed, which the caller-owned TargetFolder in
                // moveAcross ensures.
                folder = inFolder;
                name = candidate;
                return 0;
            }
            if (error != EEXIST) {
                return error;
            }
        }
        return EEXIST;
    }
    // Clearing the name is the only thing that stops the destructor's unlink. It is called once
    // the temporary name has been renamed away.
    void keep() { name.clear(); }

    UniqueFd fd;
    std::string name;

private:
    int folder = -1;
};

// Renames into the target folder under the target's name or, when asked, the first free
// numbered one; `name` receives the name used. 0 or the errno.
int renameIntoPlace(int fromFolder, const std::string& from, int toFolder, const MoveTarget& target,
                    std::string& name) {
    // Numbers go in front of the name: if "x.txt" is taken, "1x.txt", then "2x.txt" and so on are
    // tried. Only EEXIST with numberWhenTaken set continues the loop.
    for (uint64_t n = 0;; ++n) {
        name = n == 0 ? target.name : std::to_string(n) + target.name;
        const int error = renameNoReplace(fromFolder, from, toFolder, name);
        if (error != EEXIST || !target.numberWhenTaken) {
            return error;
        }
    }
}

MoveResult moveResult(FileOpResult result) {
    return {std::move(result), {}, {}};
}

// A move done: `file` now has `name` in the folder. A rename moves its status-change time on,
// so the record of its new place takes what is there now.
MoveResult arrived(int folder, std::string name, const FileIdentity& file) {
    MoveResult result{{}, std::move(name), file};
    struct stat st {};
    // The identity check stops a different file that has taken the name meanwhile from supplying
    // the time. If the check fails, changed keeps its default.
    if (::fstatat(folder, result.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
        identityOf(st) == file) {
        result.changed = changeTimeOf(st);
    }
    return result;
}

MoveResult moveAcross(const CheckedEntry& entry, TargetFolder& folder, const MoveTarget& target,
                      const FileOpControl& control) {
    UniqueFd source;
    // O_NONBLOCK keeps the open from waiting when a FIFO has taken the file's place; compare then
    // rejects it. O_NOFOLLOW turns a link into ELOOP.
    if (const int error = source.adopt(::openat(entry.folder.get(), entry.name.c_str(),
                                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC))) {
        return moveResult(error == ELOOP ? FileOpResult::changed("it is no longer a regular file")
                                         : FileOpResult::failedWith(error));
    }
    struct stat st {};
    if (::fstat(source.get(), &st) != 0) {
        return moveResult(FileOpResult::failedWith(errno));
    }
    // The file opened is the one checked, whatever happened to its name meanwhile.
    if (FileOpResult same = compare(st, identityOf(entry.seen), entry.seen.st_size,
                                    changeTimeOf(entry.seen), std::nullopt);
        !same.done()) {
        return moveResult(std::move(same));
    }
    TempEntry temp;
    // The temporary file is made in the target folder, so the rename into place never crosses file
    // systems.
    if (const int error = temp.create(folder.get())) {
        return moveResult(FileOpResult::failedWith(error));
    }
    if (FileOpResult copied = copyForMove(source.get(), st, temp.fd.get(), control);
        !copied.done()) {
        return moveResult(std::move(copied));
    }
    struct stat copy {};
    // The copy's identity is read while it is still open. It later names the moved file in the
    // result.
    if (::fstat(temp.fd.get(), &copy) != 0) {
        return moveResult(FileOpResult::failedWith(errno));
    }
    if (const int error = temp.fd.close()) {
        return moveResult(FileOpResult::failedWith(error));
    }
    // The point of no return: the copy takes the file's place, the source goes.
    if (control.stopRequested()) {
        return moveResult(FileOpResult::stopped());
    }
    std::string name;
    if (const int error = renameIntoPlace(folder.get(), temp.name, folder.get(), target, name)) {
        return moveResult(FileOpResult::failedWith(error));
    }
    temp.keep();
    // The source goes only while its name still holds the file that was copied.
    struct stat now {};
    // If the source's name no longer holds the copied file, the copy is removed and whatever is at
    // the source's name is left alone.
    if (::fstatat(entry.folder.get(), entry.name.c_str(), &now, AT_SYMLINK_NOFOLLOW) != 0 ||
        identityOf(now) != identityOf(st)) {
        ::unlinkat(folder.get(), name.c_str(), 0);
        return moveResult(FileOpResult::changed("it was replaced while it was being moved"));
    }
    // If the source cannot be removed, the copy goes too, so the file does not end up in both
    // places.
    if (::unlinkat(entry.folder.get(), entry.name.c_str(), 0) != 0) {
        const int error = errno;
        ::unlinkat(folder.get(), name.c_str(), 0);
        return moveResult(FileOpResult::failedWith(error));
    }
    // keep is called only here and after a direct rename, so folders made for a failed move are
    // removed.
    folder.keep();
    return arrived(folder.get(), std::move(name), identityOf(copy));
}

} // namespace

bool isUsableFileName(std::string_view name) {
    // The two-character string_view puts the NUL into the search set. A plain literal would end at
    // the NUL and search only for "/".
    return !name.empty() && name != "." && name != ".." &&
           name.find_first_of(std::string_view("/\0", 2)) == std::string_view::npos;
}

std::string listedPath(const FileRecord& record) {
    return withTrailingSlash(record.listedFolder) + record.below;
}

std::string targetFolderPath(const MoveTarget& target) {
    std::string folder = withTrailingSlash(target.folder) + target.below;
    // Example: folder "/m" with below "a/b" gives "/m/a/b/". With an empty below the result is
    // "/m/" alone.
    return target.below.empty() ? folder : withTrailingSlash(std::move(folder));
}

FileOpResult FileOpResult::failedWith(int error) {
    // The message is the standard text of the errno, from std::generic_category.
    return failed(std::generic_category().message(error));
}

FileOpResult findListedFile(const FileRecord& record, CheckedEntry& entry) {
    std::vector<std::string> names = namesOf(record.below);
    // An empty list means there is no file name to look for.
    if (names.empty() || leadsUp(names)) {
        return FileOpResult::failed("its path does not lie below its listed folder");
    }
    UniqueFd folder;
    if (const int error = folder.adopt(::open(record.listedFolder.c_str(), kFolderFlags))) {
        return folderLost(error);
    }
    // Every name but the last is a folder, opened with O_NOFOLLOW. The listed folder itself is
    // opened following links.
    for (size_t i = 0; i + 1 < names.size(); ++i) {
        UniqueFd next;
        if (const int error =
                next.adopt(::openat(folder.get(), names[i].c_str(), kFolderFlags | O_NOFOLLOW))) {
            return folderLost(error);
        }
        folder = std::move(next);
    }
    return checkEntry(std::move(folder), std::move(names.back()), record, entry);
}

namespace {

FileOpResult deleteEntry(const CheckedEntry& entry, const FileOpControl& control) {
    if (control.stopRequested()) {
        return FileOpResult::stopped();
    }
    // The stop check comes immediately before the unlink, the step that cannot be undone.
    if (::unlinkat(entry.folder.get(), entry.name.c_str(), 0) != 0) {
        return FileOpResult::failedWith(errno);
    }
    return {};
}

FileOpResult renameEntry(const CheckedEntry& entry, const std::string& newName,
                         const FileOpControl& control) {
    if (!isUsableFileName(newName)) {
        return FileOpResult::failed("the new name is no usable file name");
    }
    if (control.stopRequested()) {
        return FileOpResult::stopped();
    }
    // Within one folder, an existing newName gives EEXIST and is never overwritten.
    if (const int error =
            renameNoReplace(entry.folder.get(), entry.name, entry.folder.get(), newName)) {
        return FileOpResult::failedWith(error);
    }
    return {};
}

MoveResult moveEntry(const CheckedEntry& entry, const MoveTarget& target,
                     const FileOpControl& control) {
    if (!isUsableFileName(target.name)) {
        return moveResult(FileOpResult::failed("the new name is no usable file name"));
    }
    TargetFolder folder;
    if (const int error = folder.open(target)) {
        return moveResult(FileOpResult::failedWith(error));
    }
    struct stat from {
    }, to{};
    // Without this check, renaming a file onto its own name with numbering on would give it a
    // numbered name. If either fstat fails, the check is skipped.
    if (::fstat(entry.folder.get(), &from) == 0 && ::fstat(folder.get(), &to) == 0 &&
        identityOf(from) == identityOf(to) && entry.name == target.name) {
        return moveResult(FileOpResult::failed("it is in that folder already"));
    }
    if (control.stopRequested()) {
        return moveResult(FileOpResult::stopped());
    }
    std::string name;
    const int error = renameIntoPlace(entry.folder.get(), entry.name, folder.get(), target, name);
    // EXDEV means the source and target are on different file systems, so the rename gives way to
    // a copy.
    if (error == EXDEV) {
        return moveAcross(entry, folder, target, control);
    }
    if (error != 0) {
        return moveResult(FileOpResult::failedWith(error));
    }
    folder.keep();
    // A rename keeps the file's identity, so the identity seen at the check still names it.
    return arrived(folder.get(), std::move(name), identityOf(entry.seen));
}

} // namespace

FileOpResult deleteListedFile(const FileRecord& record, const FileOpControl& control) {
    CheckedEntry entry;
    FileOpResult found = findListedFile(record, entry);
    return found.done() ? deleteEntry(entry, control) : found;
}

FileOpResult renameListedFile(const FileRecord& record, const std::string& newName,
                              const FileOpControl& control) {
    CheckedEntry entry;
    FileOpResult found = findListedFile(record, entry);
    return found.done() ? renameEntry(entry, newName, control) : found;
}

MoveResult moveListedFile(const FileRecord& record, const MoveTarget& target,
                          const FileOpControl& control) {
    CheckedEntry entry;
    FileOpResult found = findListedFile(record, entry);
    return found.done() ? moveEntry(entry, target, control) : moveResult(std::move(found));
}

int renameNoReplace(int fromFolder, const std::string& from, int toFolder, const std::string& to) {
    if (::renameat2(fromFolder, from.c_str(), toFolder, to.c_str(), RENAME_NOREPLACE) == 0) {
        return 0;
    }
    // EINVAL and ENOSYS mean the flag is unsupported, so the fallback is used. A link also fails
    // with EEXIST on an existing name, and the file has two names only until the unlink.
    if (errno != EINVAL && errno != ENOSYS) {
        return errno;
    }
    if (::linkat(fromFolder, from.c_str(), toFolder, to.c_str(), 0) != 0) {
        return errno;
    }
    if (::unlinkat(fromFolder, from.c_str(), 0) != 0) {
        // The new link is removed again, so a failure leaves only the old name.
        const int error = errno;
        ::unlinkat(toFolder, to.c_str(), 0);
        return error;
    }
    return 0;
}

int openOrMakeSubfolder(int folderFd, const std::string& name, mode_t mode, UniqueFd& subfolder,
                        bool& made) {
    made = false;
    const auto open = [&] {
        return subfolder.adopt(::openat(folderFd, name.c_str(), kFolderFlags | O_NOFOLLOW));
    };
    // Only ENOENT leads to mkdir. EEXIST from mkdir means the folder appeared meanwhile; it is
    // then opened, and made stays false.
    if (const int error = open(); error != ENOENT) {
        return error;
    }
    if (::mkdirat(folderFd, name.c_str(), mode) == 0) {
        made = true;
    } else if (errno != EEXIST) {
        return errno;
    }
    return open();
}

bool entryExists(const std::string& path) {
    struct stat st {};
    // lstat counts a dangling symbolic link as an existing entry.
    return ::lstat(path.c_str(), &st) == 0;
}

bool isOnRemoteFileSystem(const std::string& path) {
    struct statfs fs {};
    if (::statfs(path.c_str(), &fs) != 0) {
        // When statfs fails, the file system counts as local.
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
    // The comparison uses the low 32 bits, so a value held sign-extended in a wider signed field
    // still matches its entry.
    const auto type = static_cast<uint32_t>(fs.f_type);
    for (const uint32_t remote : kRemote) {
        if (type == remote) {
            return true;
        }
    }
    return false;
}

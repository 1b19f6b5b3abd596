#include "core/platform/Trash.h"

#include "core/platform/FileWrite.h"
#include "core/platform/PathText.h"
#include "core/platform/UserFolders.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

constexpr std::string_view kInfoExtension = ".trashinfo";
constexpr int kNameTries = 100;
constexpr int kFolderFlags = O_PATH | O_DIRECTORY | O_CLOEXEC;

std::string errorText(int error) {
    return std::generic_category().message(error);
}

// Bytes outside the unreserved characters of a URL path become %XX, so that a newline, a "%"
// or a byte that is not UTF-8 reads back as it was.
std::string percentEncoded(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        const auto byte = static_cast<unsigned char>(c);
        const bool plain = (byte >= 'a' && byte <= 'z') || (byte >= 'A' && byte <= 'Z') ||
                           (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                           byte == '_' || byte == '~' || byte == '/';
        if (plain) {
            out += c;
        } else {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 0x0F];
        }
    }
    return out;
}

std::string infoText(std::string_view path, const LocalDateTime& now) {
    char date[32];
    std::snprintf(date, sizeof date, "%04d-%02d-%02dT%02d:%02d:%02d", now.year, now.month, now.day,
                  now.hour, now.minute, now.second);
    return "[Trash Info]\nPath=" + percentEncoded(path) + "\nDeletionDate=" + date + "\n";
}

// The path the kernel knows an open folder by; empty when it cannot tell.
std::string pathOfFolder(int fd) {
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    std::string path(PATH_MAX, '\0');
    const ssize_t length = ::readlink(link.c_str(), path.data(), path.size());
    if (length <= 0 || static_cast<size_t>(length) >= path.size() || path[0] != '/') {
        return {};
    }
    path.resize(static_cast<size_t>(length));
    return path;
}

// An open trash: its two folders, and the folder that "Path=" is relative to (empty: absolute).
struct TrashFolder {
    UniqueFd files;
    UniqueFd info;
    std::string base;
};

// Who a level of a trash must belong to. Where others could have made it, this user; the
// user's own trash in a top folder also reachable by no one else, as another user could
// otherwise read what it holds or swap its files and info.
enum class Owner { Anyone, Us, UsAlone };

// Opens `name` in an open folder as a level of a trash: a real folder, made 0700 when missing,
// of the owner asked for. Empty, or why it cannot be used.
std::string openLevel(int parent, const std::string& name, const std::string& shown, Owner owner,
                      UniqueFd& out) {
    bool made = false;
    if (const int error = openOrMakeSubfolder(parent, name, 0700, out, made)) {
        return error == ENOTDIR || error == ELOOP
                   ? "the trash folder " + shown + " is not a real folder"
                   : "the trash folder " + shown + " cannot be made: " + errorText(error);
    }
    if (owner == Owner::Anyone) {
        return {};
    }
    struct stat st {};
    if (::fstat(out.get(), &st) != 0 || st.st_uid != ::geteuid()) {
        out.reset();
        return "the trash folder " + shown + " belongs to another user";
    }
    if (owner == Owner::UsAlone && (st.st_mode & 077) != 0) {
        out.reset();
        return "the trash folder " + shown + " is open to other users";
    }
    return {};
}

std::string openFilesAndInfo(int trash, const std::string& shown, Owner owner,
                             TrashFolder& folder) {
    std::string problem = openLevel(trash, "files", shown + "/files", owner, folder.files);
    return problem.empty() ? openLevel(trash, "info", shown + "/info", owner, folder.info)
                           : problem;
}

// The home trash, when the data home lies on `device`; `onDevice` tells whether it does.
std::string openHomeTrash(dev_t device, TrashFolder& trash, bool& onDevice) {
    const std::string home = dataHome();
    if (const int error = createFolderWithParents(home, 0700)) {
        return "the data folder " + home + " cannot be made: " + errorText(error);
    }
    UniqueFd homeFd;
    int error = homeFd.adopt(::open(home.c_str(), kFolderFlags));
    struct stat st {};
    if (error == 0 && ::fstat(homeFd.get(), &st) != 0) {
        error = errno;
    }
    if (error != 0) {
        return "the data folder " + home + " cannot be opened: " + errorText(error);
    }
    onDevice = st.st_dev == device;
    if (!onDevice) {
        return {};
    }
    const std::string shown = home + "/Trash";
    UniqueFd folder;
    std::string problem = openLevel(homeFd.get(), "Trash", shown, Owner::Anyone, folder);
    return problem.empty() ? openFilesAndInfo(folder.get(), shown, Owner::Anyone, trash) : problem;
}

// The top folder of the mount that holds an open folder: the last one on the way up that
// lies on the same device, or "/". None when a folder on the way cannot be opened: the last
// one reached may lie inside the tree, and a trash made there would be no top folder's.
UniqueFd topFolderOf(int folderFd) {
    UniqueFd top(::fcntl(folderFd, F_DUPFD_CLOEXEC, 0));
    struct stat here {};
    if (!top.valid() || ::fstat(top.get(), &here) != 0) {
        return {};
    }
    for (;;) {
        UniqueFd up(::openat(top.get(), "..", kFolderFlags));
        struct stat above {};
        if (!up.valid() || ::fstat(up.get(), &above) != 0) {
            return {};
        }
        if (above.st_dev != here.st_dev || above.st_ino == here.st_ino) {
            return top;
        }
        top = std::move(up);
        here = above;
    }
}

// The trash of the top folder of the file's mount: an administrator's .Trash (a real folder
// with the sticky bit) holding one of ours, else .Trash-$uid. Ours is used only while no one
// else can reach it, and its files and info are ours too.
std::string openTopTrash(int folderFd, TrashFolder& trash) {
    const UniqueFd top = topFolderOf(folderFd);
    const std::string topPath = top.valid() ? pathOfFolder(top.get()) : std::string();
    if (topPath.empty()) {
        return "the top folder of its file system cannot be found";
    }
    const std::string uid = std::to_string(::geteuid());
    UniqueFd own;
    std::string shown;
    struct stat st {};
    if (::fstatat(top.get(), ".Trash", &st, AT_SYMLINK_NOFOLLOW) == 0 && S_ISDIR(st.st_mode) &&
        (st.st_mode & S_ISVTX)) {
        const UniqueFd shared(::openat(top.get(), ".Trash", kFolderFlags | O_NOFOLLOW));
        shown = withTrailingSlash(topPath) + ".Trash/" + uid;
        if (shared.valid() && !openLevel(shared.get(), uid, shown, Owner::UsAlone, own).empty()) {
            own.reset();
        }
    }
    if (!own.valid()) {
        shown = withTrailingSlash(topPath) + ".Trash-" + uid;
        if (std::string problem = openLevel(top.get(), ".Trash-" + uid, shown, Owner::UsAlone, own);
            !problem.empty()) {
            return problem;
        }
    }
    trash.base = topPath;
    return openFilesAndInfo(own.get(), shown, Owner::Us, trash);
}

// "Path=": relative to the top folder for a top folder's trash, else absolute.
std::string recordedPath(const std::string& full, const std::string& base) {
    if (base.empty()) {
        return full;
    }
    if (base == "/") {
        return full.substr(1);
    }
    return full.starts_with(base + "/") ? full.substr(base.size() + 1) : full;
}

// The n-th name tried for the file in the trash: its own name when it fits, then the name
// shortened to fit with a counter before the extension ("a.2.txt"), cut between characters.
std::string trashName(const std::string& name, int n, size_t limit) {
    if (n == 0 && name.size() <= limit) {
        return name;
    }
    const size_t dot = name.rfind('.');
    const bool extension = dot != std::string::npos && dot > 0 && name.size() - dot <= 16;
    const std::string tail = "." + std::to_string(n + 1) + (extension ? name.substr(dot) : "");
    const std::string_view stem = std::string_view(name).substr(0, extension ? dot : name.size());
    return std::string(utf8Prefix(stem, limit - tail.size())) + tail;
}

FileOpResult putInTrash(const CheckedEntry& entry, const TrashFolder& trash,
                        const std::string& text, const FileOpControl& control) {
    const long longest = ::fpathconf(trash.info.get(), _PC_NAME_MAX);
    const size_t limit =
        (longest > 0 ? static_cast<size_t>(longest) : NAME_MAX) - kInfoExtension.size();
    for (int n = 0; n < kNameTries; ++n) {
        const std::string name = trashName(entry.name, n, limit);
        const std::string info = name + std::string(kInfoExtension);
        UniqueFd fd;
        int error = fd.adopt(::openat(trash.info.get(), info.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (error == EEXIST) {
            continue;
        }
        const std::string cannotWrite = "its restore information cannot be written: ";
        if (error != 0) {
            return FileOpResult::failed(cannotWrite + errorText(error));
        }
        error = writeAll(fd.get(), text);
        if (error == 0) {
            error = fd.close();
        }
        if (error != 0) {
            ::unlinkat(trash.info.get(), info.c_str(), 0);
            return FileOpResult::failed(cannotWrite + errorText(error));
        }
        if (control.stopRequested()) {
            ::unlinkat(trash.info.get(), info.c_str(), 0);
            return FileOpResult::stopped();
        }
        error = renameNoReplace(entry.folder.get(), entry.name, trash.files.get(), name);
        if (error == 0) {
            return {};
        }
        ::unlinkat(trash.info.get(), info.c_str(), 0);
        if (error != EEXIST) {
            return FileOpResult::failed("it cannot be moved into the trash: " + errorText(error));
        }
    }
    return FileOpResult::failed("the trash has no free name for it");
}

FileOpResult trashEntry(const CheckedEntry& entry, const LocalDateTime& now,
                        const FileOpControl& control) {
    const std::string folder = pathOfFolder(entry.folder.get());
    if (folder.empty()) {
        return FileOpResult::failed("where it lies cannot be told, so it could not be restored");
    }
    TrashFolder trash;
    bool onHomeDevice = false;
    std::string problem = openHomeTrash(entry.seen.st_dev, trash, onHomeDevice);
    if (problem.empty() && !onHomeDevice) {
        problem = openTopTrash(entry.folder.get(), trash);
    }
    if (!problem.empty()) {
        return FileOpResult::failed(std::move(problem));
    }
    return putInTrash(
        entry, trash,
        infoText(recordedPath(withTrailingSlash(folder) + entry.name, trash.base), now), control);
}

} // namespace

FileOpResult trashListedFile(const FileRecord& record, const LocalDateTime& now,
                             const FileOpControl& control) {
    CheckedEntry entry;
    FileOpResult found = findListedFile(record, entry);
    return found.done() ? trashEntry(entry, now, control) : found;
}

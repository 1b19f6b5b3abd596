#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

struct FileIdentity {
    uint64_t device = 0;
    uint64_t inode = 0;
    bool operator==(const FileIdentity&) const = default;
};

struct FileIdentityHash {
    size_t operator()(const FileIdentity& id) const {
        return std::hash<uint64_t>()(id.inode * 0x9E3779B97F4A7C15ull ^ id.device);
    }
};

// One entry of a folder as the walk needs it. Only regular files and folders are
// entries: symbolic links, FIFOs, sockets and devices are left out (a FIFO would block
// its reader for ever, and a link could lead back up the tree or reach a file twice).
// Subfolder entries carry their name only.
struct FolderEntry {
    std::string name;
    bool isFolder = false;
    bool singleLink = false; // a regular file with one hard link
    int64_t size = 0;
    int64_t mtime = 0; // seconds since the epoch
    uint64_t device = 0;
    uint64_t inode = 0;
};

// The identity of what the path names, links followed; nothing when it cannot be examined.
std::optional<FileIdentity> identityOfPath(const std::string& path);

// Opens a folder the user named, which may be a symbolic link: a descriptor, or -1.
int openTopFolder(const std::string& path);

// Opens the subfolder `name` of an open folder, never following a symbolic link: a folder
// swapped for a link after its parent was listed cannot lead out of the tree. -1 on failure.
int openSubfolder(int folderFd, const std::string& name);

// The identity of an open file or folder; false when it cannot be examined.
bool identityOf(int fd, FileIdentity& id);

// Reads the entries of an open folder in enumeration order. An entry that vanishes or cannot
// be examined is left out; the rest of the folder is still read. False when the folder
// cannot be read at all.
bool listFolder(int folderFd, std::vector<FolderEntry>& entries);

struct MountFacts;

// A folder below a listed one: where it was met, and the mounts read once for the walk.
struct FolderParent {
    FileIdentity identity;
    const MountFacts& mounts;
};

// The same for a folder named by its path; `parent` is null for a folder the user named. False
// when the folder cannot be opened (missing, access denied, path too long), and below a named
// folder when it is a symbolic link (only a folder the user named may be one) or where a pseudo
// file system such as proc or sysfs is mounted. `self` receives the folder's own identity.
bool readFolder(const std::string& path, const FolderParent* parent, FileIdentity& self,
                std::vector<FolderEntry>& entries);

#pragma once

// How the platform layer reports a failure: a call that can fail returns an int, 0 when it
// succeeded, else the errno of what failed; what it yields (a descriptor it opened, an
// identity, entries) comes back through a reference parameter. An object that opens in its
// constructor (ReadOnlyFile, ReplacementFile) keeps that number for error(). A question
// (entryExists, onPseudoFileSystem) answers false when it cannot tell. The actions on the
// user's files (FileOps.h, Trash.h) return a FileOpResult, whose reason the user is shown.
// Every descriptor this layer owns is a UniqueFd; one is closed early (UniqueFd::close) only
// where a failing close must be seen.

#include "core/platform/UniqueFd.h"

#include <cstdint>
#include <functional>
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
    int64_t mtime = 0;   // seconds since the epoch
    int64_t changed = 0; // status-change time: see changeTimeOf
    uint64_t device = 0;
    uint64_t inode = 0;
};

// The identity of what the path names, links followed.
int identityOfPath(const std::string& path, FileIdentity& id);

// Opens a folder the user named, which may be a symbolic link.
int openTopFolder(const std::string& path, UniqueFd& folder);

// Opens the subfolder `name` of an open folder, never following a symbolic link: a folder
// swapped for a link after its parent was listed cannot lead out of the tree.
int openSubfolder(int folderFd, const std::string& name, UniqueFd& subfolder);

// Opens the folder that the names (one at least) lead to from an open folder, one level each,
// never following a symbolic link; however many names there are, the path is resolved a few
// thousand bytes at a time.
int openBelow(int folderFd, const std::vector<const std::string*>& names, UniqueFd& folder);

// The identity of an open file or folder.
int identityOf(int fd, FileIdentity& id);
FileIdentity identityOf(const struct stat& st);

// The status-change time in nanoseconds since the epoch. No program can set it, and every
// write, change of mode or times, and rename moves it on: a file whose change time is what a
// listing saw has not been touched since, whatever its modification time says.
int64_t changeTimeOf(const struct stat& st);

// Reads the entries of a folder opened for this, in enumeration order. An entry that vanishes
// or cannot be examined is left out; the rest of the folder is still read. Fails only when the
// folder cannot be read at all, with no entries. A large folder's entries are examined on
// `helpers` more threads.
int readEntries(int folderFd, std::vector<FolderEntry>& entries, unsigned helpers = 0);

#pragma once

#include "platform/Mounts.h"

#include <cstdint>
#include <string>
#include <vector>

// One entry of a folder as the walk needs it. Only regular files and folders are
// entries: symbolic links, FIFOs, sockets and devices are left out (a FIFO would block
// its reader for ever, and a link could lead back up the tree or reach a file twice).
struct FolderEntry {
    std::string name;
    bool isFolder = false;
    int64_t size = 0;
    int64_t mtime = 0; // seconds since the epoch
    uint64_t device = 0;
    uint64_t inode = 0;
};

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

// Reads the entries of a folder in enumeration order. An entry that vanishes or cannot be
// examined is left out; the rest of the folder is still read. Returns false when the folder
// itself cannot be opened (missing, access denied, path too long), and when `topFolder` is
// false and it is a symbolic link (only a folder the user named may be one) or lies on a
// pseudo file system. `self` receives the folder's own identity. Subfolder entries carry
// their name only.
bool ReadFolder(const std::string& path, bool topFolder, const MountFacts& mounts,
                FileIdentity& self, std::vector<FolderEntry>& entries);

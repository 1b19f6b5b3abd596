#pragma once

#include "core/platform/FolderReading.h"

#include <cstdint>
#include <string>
#include <unordered_set>
#include <vector>

// The mounts of this process as /proc/self/mountinfo lists them.
struct MountTable {
    std::vector<std::string> points; // the mount points, escapes decoded
    // devtmpfs reports the type of tmpfs, but every mount of it shares one device.
    std::vector<uint64_t> devtmpfsDevices;
};

MountTable parseMountInfo(const std::string& text);

// What the scan needs to know of the mounts, read once per scan; empty when /proc is not
// there to say.
struct MountFacts {
    std::vector<uint64_t> devtmpfsDevices;
    // Regular files mounted onto another path: one file with one link can be met twice.
    std::unordered_set<FileIdentity, FileIdentityHash> mountedFiles;
};

MountFacts readMounts();

// Whether the open folder lies on a file system that holds no user files (proc, sysfs,
// devtmpfs, devpts, cgroup, debugfs and the like): its sizes are not its contents.
bool onPseudoFileSystem(int folderFd, const MountFacts& mounts);

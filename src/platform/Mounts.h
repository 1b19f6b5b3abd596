#pragma once

#include <cstdint>
#include <string>
#include <vector>

// What the scan needs to know of this process's mounts, read once per scan from
// /proc/self/mountinfo; empty when that cannot be read.
struct MountFacts {
    // devtmpfs reports the type of tmpfs, but every mount of it shares one device.
    std::vector<uint64_t> devtmpfsDevices;
};

MountFacts ReadMounts();

// The same facts from the text of a mountinfo file.
MountFacts ParseMountInfo(const std::string& text);

// Whether the open folder lies on a file system that holds no user files (proc, sysfs,
// devtmpfs, devpts, cgroup, debugfs and the like): its sizes are not its contents.
bool OnPseudoFileSystem(int folderFd, const MountFacts& mounts);

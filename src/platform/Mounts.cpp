/*
 * Collects the device numbers of devtmpfs mounts from the process's mountinfo text and decides
 * whether an open folder lies on a pseudo file system. The decision uses the type that fstatfs
 * reports. A tmpfs or ramfs folder counts as pseudo only when its device is one of the collected
 * devtmpfs devices.
 */
#include "platform/Mounts.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <linux/magic.h>
#include <sstream>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/sysmacros.h>

namespace {

constexpr unsigned long kConfigfsMagic = 0x62656570;
constexpr unsigned long kFusectlMagic = 0x65735543;
constexpr unsigned long kMqueueMagic = 0x19800202;

constexpr std::array<unsigned long, 14> kPseudoTypes = {
    PROC_SUPER_MAGIC, SYSFS_MAGIC,   DEVPTS_SUPER_MAGIC, CGROUP_SUPER_MAGIC, CGROUP2_SUPER_MAGIC,
    DEBUGFS_MAGIC,    TRACEFS_MAGIC, SECURITYFS_MAGIC,   PSTOREFS_MAGIC,     BPF_FS_MAGIC,
    kConfigfsMagic,   kFusectlMagic, kMqueueMagic,       HUGETLBFS_MAGIC};

} // namespace

// A line: id parent major:minor root mount-point options [optional fields] - type source ...
MountFacts ParseMountInfo(const std::string& text) {
    MountFacts facts;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, field;
        // Reads the id, the parent and the major:minor field, then skips the root, mount point,
        // options and optional fields up to the lone "-".
        fields >> id >> parent >> device;
        while (fields >> field && field != "-") {
        }
        std::string type;
        // On a line with no "-" the skip uses up the line and type stays empty, so the line is
        // ignored.
        fields >> type;
        unsigned major = 0, minor = 0;
        // For example "28 1 0:6 / /dev rw - devtmpfs devtmpfs rw" gives device "0:6" and type
        // devtmpfs, so makedev(0, 6) is kept.
        if (type == "devtmpfs" && std::sscanf(device.c_str(), "%u:%u", &major, &minor) == 2) {
            facts.devtmpfsDevices.push_back(makedev(major, minor));
        }
    }
    return facts;
}

MountFacts ReadMounts() {
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    // An unreadable file inserts nothing, which gives empty text and so no devtmpfs devices.
    text << in.rdbuf();
    return ParseMountInfo(text.str());
}

bool OnPseudoFileSystem(int folderFd, const MountFacts& mounts) {
    struct statfs fs {};
    if (fstatfs(folderFd, &fs) != 0) {
        // A folder whose file system type cannot be read counts as not pseudo.
        return false;
    }
    const auto type = static_cast<unsigned long>(fs.f_type);
    // devtmpfs reports the tmpfs or ramfs type, so only its device number, matched against the
    // parsed mounts, tells it from an ordinary tmpfs.
    if (type == TMPFS_MAGIC || type == RAMFS_MAGIC) {
        struct stat st {};
        const auto& devices = mounts.devtmpfsDevices;
        return fstat(folderFd, &st) == 0 &&
               std::find(devices.begin(), devices.end(), st.st_dev) != devices.end();
    }
    return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end();
}

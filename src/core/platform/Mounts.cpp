/*
 * Reads this process's mount table and tells whether an open folder lies on a pseudo file system.
 * parseMountInfo turns mountinfo text into the decoded mount points and the device numbers of
 * devtmpfs mounts. readMounts feeds it /proc/self/mountinfo and keeps, from those points, the
 * identities of the ones that are regular files. onPseudoFileSystem checks a folder's statfs type
 * against a fixed list, and checks tmpfs or ramfs folders against the devtmpfs devices.
 */
#include "core/platform/Mounts.h"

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

// Spaces, tabs, newlines and backslashes in a path appear as octal escapes ("\040").
std::string unescaped(const std::string& field) {
    std::string path;
    for (size_t i = 0; i < field.size(); ++i) {
        // An escape is a backslash with three octal digits after it; i + 3 < size makes sure those
        // three bytes exist, so a backslash near the end is copied as it stands.
        const bool octal = field[i] == '\\' && i + 3 < field.size() &&
                           std::all_of(field.begin() + i + 1, field.begin() + i + 4,
                                       [](char c) { return c >= '0' && c <= '7'; });
        if (octal) {
            // "\040" is octal 40, code 32, a space; i then skips the three digits it used.
            path += static_cast<char>(std::stoi(field.substr(i + 1, 3), nullptr, 8));
            i += 3;
        } else {
            path += field[i];
        }
    }
    return path;
}

} // namespace

// A line: id parent major:minor root mount-point options [optional fields] - type source ...
MountTable parseMountInfo(const std::string& text) {
    MountTable table;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        std::istringstream fields(line);
        std::string id, parent, device, root, point, field;
        // A line with fewer than five fields is skipped.
        if (!(fields >> id >> parent >> device >> root >> point)) {
            continue;
        }
        table.points.push_back(unescaped(point));
        // The optional fields vary in number and end at a lone "-"; the type comes after it, and
        // stays empty when the line has no "-".
        while (fields >> field && field != "-") {
        }
        std::string type;
        fields >> type;
        unsigned major = 0, minor = 0;
        // The device field reads "major:minor", so "0:5" gives makedev(0, 5).
        if (type == "devtmpfs" && std::sscanf(device.c_str(), "%u:%u", &major, &minor) == 2) {
            table.devtmpfsDevices.push_back(makedev(major, minor));
        }
    }
    return table;
}

MountFacts readMounts() {
    // When the file cannot be opened, no bytes reach the text, and the table and facts come out
    // empty.
    std::ifstream in("/proc/self/mountinfo");
    std::ostringstream text;
    text << in.rdbuf();
    MountTable table = parseMountInfo(text.str());
    MountFacts facts;
    facts.devtmpfsDevices = std::move(table.devtmpfsDevices);
    for (const std::string& point : table.points) {
        struct stat st {};
        // stat follows links, and a failing stat simply leaves that point out.
        if (stat(point.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
            facts.mountedFiles.insert(identityOf(st));
        }
    }
    return facts;
}

bool onPseudoFileSystem(int folderFd, const MountFacts& mounts) {
    struct statfs fs {};
    if (fstatfs(folderFd, &fs) != 0) {
        return false;
    }
    const auto type = static_cast<unsigned long>(fs.f_type);
    // devtmpfs reports these same types, so only the folder's device decides here: it is pseudo
    // only when that device is one of the devtmpfs devices.
    if (type == TMPFS_MAGIC || type == RAMFS_MAGIC) {
        struct stat st {};
        const auto& devices = mounts.devtmpfsDevices;
        return fstat(folderFd, &st) == 0 &&
               std::find(devices.begin(), devices.end(), st.st_dev) != devices.end();
    }
    return std::find(kPseudoTypes.begin(), kPseudoTypes.end(), type) != kPseudoTypes.end();
}

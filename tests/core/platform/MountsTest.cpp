/*
 * Tests the mount table. parseMountInfo is run on fixed mountinfo text. onPseudoFileSystem is run
 * on this system, where /proc and /sys count as pseudo by their type and a temporary folder does
 * not. /dev counts as pseudo only when its device matches one recorded for devtmpfs.
 */
#include "core/platform/Mounts.h"

#include "support/TestFiles.h"
#include "support/TestMounts.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

TEST(Mounts, ParseFindsTheMountPointsAndTheDevicesOfDevtmpfs) {
    // The fifth field is the mount point, and the type follows the " - " separator. The octal
    // escape \040 decodes to a space, giving "/tmp/a b". The garbage line is skipped. The two
    // devtmpfs mounts of 0:6 are both kept, so the list holds the same device twice.
    const std::string text =
        "21 27 0:20 / /proc rw,relatime - proc proc rw\n"
        "23 27 0:6 / /dev rw,relatime shared:2 master:1 - devtmpfs devtmpfs rw,mode=755\n"
        "25 23 0:23 / /dev/shm rw,relatime - tmpfs tmpfs rw\n"
        "45 27 0:6 / /tmp/a\\040b rw - devtmpfs none rw\n"
        "garbage\n";
    const MountTable table = parseMountInfo(text);
    EXPECT_EQ(table.devtmpfsDevices, (std::vector<uint64_t>{makedev(0, 6), makedev(0, 6)}));
    EXPECT_EQ(table.points, (std::vector<std::string>{"/proc", "/dev", "/dev/shm", "/tmp/a b"}));
}

TEST(Mounts, PseudoFileSystemsAreKnownByTypeAndDevtmpfsByDevice) {
    const MountFacts mounts = readMounts();
    const TempFolder temp("ferrowind-mounts");
    struct Case {
        std::string path;
        bool pseudo;
    };
    const Case cases[] = {{"/proc", true}, {"/sys", true}, {temp.path(), false}};
    for (const Case& c : cases) {
        UniqueFd fd;
        ASSERT_EQ(openTopFolder(c.path, fd), 0) << c.path;
        EXPECT_EQ(onPseudoFileSystem(fd.get(), mounts), c.pseudo) << c.path;
    }
    if (mounts.devtmpfsDevices.empty()) {
        GTEST_SKIP() << "no devtmpfs mounted here";
    }
    UniqueFd dev;
    ASSERT_EQ(openTopFolder("/dev", dev), 0);
    struct stat st {};
    ASSERT_EQ(fstat(dev.get(), &st), 0);
    // /dev is compared with the first devtmpfs device recorded. Where /dev is some other file
    // system, false is expected.
    const bool devIsDevtmpfs = st.st_dev == mounts.devtmpfsDevices.front();
    EXPECT_EQ(onPseudoFileSystem(dev.get(), mounts), devIsDevtmpfs);
    // With empty facts no devtmpfs device is known.
    EXPECT_FALSE(onPseudoFileSystem(dev.get(), {})) << "tmpfs alone is no pseudo file system";
}

} // namespace

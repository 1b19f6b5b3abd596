/*
 * Tests ReplacementFile, which writes a new copy of a file beside it under a temporary name and,
 * on install, renames that copy over the target. The checks cover several points: the old file
 * stays whole until install; the installed file is a new inode that keeps the old permissions; a
 * replacement destroyed without install removes its temporary file. Every failure reports an errno
 * and the path where it happened.
 */
#include "core/platform/ReplacementFile.h"

#include "support/TestFiles.h"

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

class ReplacementFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::ofstream(executable, std::ios::binary) << "old program";
        // 0750 differs from the temporary file's 0600, so the test can see install carry the
        // target's mode over.
        chmod(executable.c_str(), 0750);
    }

    // Every name in the folder.
    std::vector<std::string> names() const {
        // Sorted, so the comparisons do not depend on directory order.
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            all.push_back(entry.path().filename());
        }
        std::sort(all.begin(), all.end());
        return all;
    }

    // The result of stat is not checked; for a missing path the zeroed struct gives inode 0.
    static ino_t inode(const std::string& path) {
        struct stat st {};
        stat(path.c_str(), &st);
        return st.st_ino;
    }

    TempFolder folder{"ferrowind-replace"};
    std::string executable = folder.path() + "/ferrowind";
};

TEST_F(ReplacementFileTest, InstallRenamesTheCompleteFileOverTheExecutable) {
    const ino_t oldInode = inode(executable);
    {
        ReplacementFile replacement(executable);
        ASSERT_EQ(replacement.error(), 0);
        const std::string temporary = replacement.temporaryPath();
        // The temporary file lies in the target's own folder, so the final rename stays on one
        // file system.
        EXPECT_EQ(fs::path(temporary).parent_path(), folder.path());
        EXPECT_EQ(replacement.write("new "), 0);
        EXPECT_EQ(replacement.write("program"), 0);
        // The old program stays whole while the new one is written.
        EXPECT_EQ(readWholeFile(executable), "old program");
        EXPECT_EQ(fs::status(temporary).permissions() & fs::perms::all, fs::perms(0600));
        EXPECT_EQ(replacement.install(), 0);
        EXPECT_FALSE(fs::exists(temporary));
    }
    EXPECT_EQ(readWholeFile(executable), "new program");
    // A new inode shows the old file was replaced by a rename, not rewritten in place.
    EXPECT_NE(inode(executable), oldInode);
    EXPECT_EQ(fs::status(executable).permissions() & fs::perms::all, fs::perms(0750));
    EXPECT_EQ(names(), std::vector<std::string>{"ferrowind"});
}

TEST_F(ReplacementFileTest, NotInstalledLeavesNothingBehind) {
    {
        ReplacementFile replacement(executable);
        EXPECT_EQ(replacement.write("partial"), 0);
        // Two names while writing: the target and the temporary file.
        EXPECT_EQ(names().size(), 2u);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"ferrowind"});
    EXPECT_EQ(readWholeFile(executable), "old program");
}

TEST_F(ReplacementFileTest, AnUnwritableFolderIsRefusedAtOnce) {
    // Nobody may create files in /sys, not even root.
    struct Case {
        std::string target;
        int error;
        std::string failedPath;
    };
    const Case cases[] = {
        {"/sys/ferrowind", EACCES, "/sys/"},
        {folder.path() + "/missing/ferrowind", ENOENT, folder.path() + "/missing/"},
    };
    for (const Case& c : cases) {
        const ReplacementFile replacement(c.target);
        EXPECT_EQ(replacement.error(), c.error) << c.target;
        EXPECT_EQ(replacement.failedPath(), c.failedPath) << c.target;
    }
    EXPECT_EQ(names(), std::vector<std::string>{"ferrowind"});
}

TEST_F(ReplacementFileTest, AFailedWriteSaysWhyAndWhere) {
    ReplacementFile replacement(executable);
    // With a size limit of four bytes in force, this 20-byte write fails with EFBIG at the
    // temporary file.
    FileSizeLimit limit(4);
    EXPECT_EQ(replacement.write("more than four bytes"), EFBIG);
    EXPECT_EQ(replacement.failedPath(), replacement.temporaryPath());
}

TEST_F(ReplacementFileTest, AVanishedExecutableIsNotRecreated) {
    {
        ReplacementFile replacement(executable);
        EXPECT_EQ(replacement.write("new program"), 0);
        // The target is removed before install, so install fails with ENOENT and names the target.
        // The destructor then removes the temporary file, leaving the folder empty.
        fs::remove(executable);
        EXPECT_EQ(replacement.install(), ENOENT);
        EXPECT_EQ(replacement.failedPath(), executable);
    }
    EXPECT_TRUE(names().empty());
}

} // namespace

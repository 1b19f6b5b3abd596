#include "core/platform/ReplacementFile.h"

#include "support/TestFiles.h"

#include <algorithm>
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
        chmod(executable.c_str(), 0750);
    }

    // Every name in the folder.
    std::vector<std::string> names() const {
        std::vector<std::string> all;
        for (const auto& entry : fs::directory_iterator(folder.path())) {
            all.push_back(entry.path().filename());
        }
        std::sort(all.begin(), all.end());
        return all;
    }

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
        const std::string temporary = replacement.temporaryPath();
        EXPECT_EQ(fs::path(temporary).parent_path(), folder.path());
        replacement.write("new ");
        replacement.write("program");
        // The old program stays whole while the new one is written.
        EXPECT_EQ(readWholeFile(executable), "old program");
        EXPECT_EQ(fs::status(temporary).permissions() & fs::perms::all, fs::perms(0600));
        replacement.install();
        EXPECT_FALSE(fs::exists(temporary));
    }
    EXPECT_EQ(readWholeFile(executable), "new program");
    EXPECT_NE(inode(executable), oldInode);
    EXPECT_EQ(fs::status(executable).permissions() & fs::perms::all, fs::perms(0750));
    EXPECT_EQ(names(), std::vector<std::string>{"ferrowind"});
}

TEST_F(ReplacementFileTest, NotInstalledLeavesNothingBehind) {
    {
        ReplacementFile replacement(executable);
        replacement.write("partial");
        EXPECT_EQ(names().size(), 2u);
    }
    EXPECT_EQ(names(), std::vector<std::string>{"ferrowind"});
    EXPECT_EQ(readWholeFile(executable), "old program");
}

TEST_F(ReplacementFileTest, AnUnwritableFolderIsRefusedAtOnce) {
    // Nobody may create files in /sys, not even root.
    EXPECT_THROW(ReplacementFile("/sys/ferrowind"), std::system_error);
    EXPECT_THROW(ReplacementFile(folder.path() + "/missing/ferrowind"), std::system_error);
}

TEST_F(ReplacementFileTest, AFailedWriteThrows) {
    ReplacementFile replacement(executable);
    FileSizeLimit limit(4);
    EXPECT_THROW(replacement.write("more than four bytes"), std::system_error);
}

TEST_F(ReplacementFileTest, AVanishedExecutableIsNotRecreated) {
    {
        ReplacementFile replacement(executable);
        replacement.write("new program");
        fs::remove(executable);
        EXPECT_THROW(replacement.install(), std::system_error);
    }
    EXPECT_TRUE(names().empty());
}

} // namespace

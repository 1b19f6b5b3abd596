#include "core/platform/FileOps.h"

#include "core/platform/DosDateTime.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

using Outcome = FileOpResult::Outcome;
namespace fs = std::filesystem;

class FileOps : public ::testing::Test {
protected:
    std::string write(const std::string& relative, const std::string& content) const {
        const std::string path = dir + "/" + relative;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // What a scan would have recorded of the file.
    static ExpectedFile seen(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(lstat(path.c_str(), &st), 0);
        return {st.st_size, dosDateTimeOfFileTime(st.st_mtim.tv_sec)};
    }
    // The entries of a folder, so that a test sees nothing was left behind.
    static std::vector<std::string> entries(const std::string& folder) {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(folder)) {
            names.push_back(entry.path().filename().string());
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    const TempFolder folder{"ferrowind-fileops"};
    const std::string dir = folder.path();
};

TEST_F(FileOps, RecheckTellsAChangedFileFromTheListedOne) {
    const std::string file = write("a.txt", "0123456789");
    const ExpectedFile listed = seen(file);
    ASSERT_EQ(symlink(file.c_str(), (dir + "/link").c_str()), 0);
    fs::create_directory(dir + "/folder");
    struct Case {
        std::string path;
        ExpectedFile expected;
        Outcome outcome;
        std::string reason;
    };
    const Case cases[] = {
        {file, listed, Outcome::Done, ""},
        {file, {10, std::nullopt}, Outcome::Done, ""},
        {dir + "/missing", listed, Outcome::Changed, "it no longer exists"},
        {dir + "/missing/below", listed, Outcome::Changed, "it no longer exists"},
        {dir + "/link", listed, Outcome::Changed, "it is no longer a regular file"},
        {dir + "/folder", listed, Outcome::Changed, "it is no longer a regular file"},
        {file,
         {11, listed.dosModified},
         Outcome::Changed,
         "its size has changed since it was listed"},
        {file,
         {10, *listed.dosModified + 1},
         Outcome::Changed,
         "its modification time has changed since it was listed"},
    };
    for (const Case& c : cases) {
        const FileOpResult result = recheckFile(c.path, c.expected);
        EXPECT_EQ(result.outcome, c.outcome) << c.path;
        EXPECT_EQ(result.reason, c.reason) << c.path;
    }
}

TEST_F(FileOps, DeleteRemovesOnlyTheListedFile) {
    const std::string file = write("a.txt", "content");
    const ExpectedFile listed = seen(file);
    EXPECT_TRUE(deleteFilePermanently(file, listed).done());
    EXPECT_FALSE(entryExists(file));
    // Gone already: nothing to do, and said so.
    EXPECT_EQ(deleteFilePermanently(file, listed).outcome, Outcome::Changed);

    // Written to since the scan: stays.
    const std::string other = write("b.txt", "content");
    const ExpectedFile before = seen(other);
    write("b.txt", "longer content");
    EXPECT_EQ(deleteFilePermanently(other, before).outcome, Outcome::Changed);
    EXPECT_EQ(readWholeFile(other), "longer content");
}

TEST_F(FileOps, RenameNeverReplacesAnyKindOfEntry) {
    const std::string file = write("a.txt", "mine");
    write("file", "theirs");
    fs::create_directory(dir + "/folder");
    ASSERT_EQ(symlink("a.txt", (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink("nowhere", (dir + "/dangling").c_str()), 0);
    for (const char* taken : {"file", "folder", "link", "dangling"}) {
        const FileOpResult result = renameFileNoReplace(file, dir + "/" + taken);
        EXPECT_EQ(result.outcome, Outcome::Failed) << taken;
        EXPECT_EQ(result.reason, "File exists") << taken;
        EXPECT_EQ(readWholeFile(file), "mine");
    }
    EXPECT_EQ(readWholeFile(dir + "/file"), "theirs");
    EXPECT_TRUE(fs::is_symlink(dir + "/dangling"));

    EXPECT_TRUE(renameFileNoReplace(file, dir + "/b.txt").done());
    EXPECT_FALSE(entryExists(file));
    EXPECT_EQ(readWholeFile(dir + "/b.txt"), "mine");
}

TEST_F(FileOps, MoveMakesMissingFoldersAndNeverReplaces) {
    const std::string file = write("src/a.mp3", "song");
    const std::string target = dir + "/keep/deep/er/a.mp3";
    EXPECT_TRUE(moveFileNoReplace(file, target, seen(file)).done());
    EXPECT_FALSE(entryExists(file));
    EXPECT_EQ(readWholeFile(target), "song");

    // A target that appeared after the free name was chosen is a failure, not an overwrite.
    const std::string second = write("src2/a.mp3", "other song");
    const std::string chosen = freeTarget(dir + "/keep/deep/er/", "a.mp3");
    EXPECT_EQ(chosen, dir + "/keep/deep/er/1a.mp3");
    write("keep/deep/er/1a.mp3", "made at the last moment");
    const FileOpResult result = moveFileNoReplace(second, chosen, seen(second));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(readWholeFile(chosen), "made at the last moment");
    EXPECT_EQ(readWholeFile(second), "other song");
}

TEST_F(FileOps, MoveLeavesAChangedFileAlone) {
    const std::string file = write("a.mp3", "song");
    const ExpectedFile listed = seen(file);
    write("a.mp3", "a longer song");
    EXPECT_EQ(moveFileNoReplace(file, dir + "/keep/a.mp3", listed).outcome, Outcome::Changed);
    EXPECT_EQ(readWholeFile(file), "a longer song");
    EXPECT_FALSE(entryExists(dir + "/keep/a.mp3"));
}

TEST_F(FileOps, FreeTargetCountsUpPastEveryTakenName) {
    write("t/a.mp3", "");
    write("t/1a.mp3", "");
    fs::create_directory(dir + "/t/2a.mp3");
    ASSERT_EQ(symlink("nowhere", (dir + "/t/3a.mp3").c_str()), 0);
    EXPECT_EQ(freeTarget(dir + "/t/", "a.mp3"), dir + "/t/4a.mp3");
    EXPECT_EQ(freeTarget(dir + "/t/", "b.mp3"), dir + "/t/b.mp3");
}

TEST_F(FileOps, LocalFoldersAreNotRemote) {
    EXPECT_FALSE(isOnRemoteFileSystem(dir));
    EXPECT_FALSE(isOnRemoteFileSystem(dir + "/missing"));
}

// A folder on another file system than the temporary folder, or nothing.
std::optional<std::string> otherFileSystemFolder(const std::string& than) {
    struct stat here {
    }, there{};
    if (stat(than.c_str(), &here) != 0 || stat("/dev/shm", &there) != 0 ||
        here.st_dev == there.st_dev || access("/dev/shm", W_OK) != 0) {
        return std::nullopt;
    }
    char pattern[] = "/dev/shm/ferrowind-fileops-XXXXXX";
    if (!mkdtemp(pattern)) {
        return std::nullopt;
    }
    return std::string(pattern);
}

class FileOpsAcross : public FileOps {
protected:
    void SetUp() override {
        other = otherFileSystemFolder(dir);
        if (!other) {
            GTEST_SKIP() << "no second file system at hand (/dev/shm)";
        }
    }
    void TearDown() override {
        if (other) {
            fs::remove_all(*other);
        }
    }
    std::optional<std::string> other;
};

TEST_F(FileOpsAcross, MoveCopiesContentModeAndTimesThenRemovesTheSource) {
    const std::string content = randomBytes(3 << 20, 7);
    const std::string file = write("a.bin", content);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    const timeval times[2] = {{1000000000, 0}, {1234567890, 0}};
    ASSERT_EQ(utimes(file.c_str(), times), 0);
    const std::string target = *other + "/keep/a.bin";

    EXPECT_TRUE(moveFileNoReplace(file, target, seen(file)).done());
    EXPECT_FALSE(entryExists(file));
    EXPECT_EQ(readWholeFile(target), content);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
    EXPECT_EQ(entries(*other + "/keep"), std::vector<std::string>{"a.bin"});
}

TEST_F(FileOpsAcross, MoveThatFailsKeepsTheSourceAndLeavesNoCopy) {
    const std::string file = write("a.bin", randomBytes(1 << 20, 3));
    fs::create_directory(*other + "/keep");
    // Taken target.
    std::ofstream(*other + "/keep/a.bin") << "theirs";
    EXPECT_EQ(moveFileNoReplace(file, *other + "/keep/a.bin", seen(file)).outcome, Outcome::Failed);
    EXPECT_EQ(readWholeFile(*other + "/keep/a.bin"), "theirs");
    // A copy that cannot be written whole.
    {
        const FileSizeLimit limit(64 << 10);
        const FileOpResult result = moveFileNoReplace(file, *other + "/keep/b.bin", seen(file));
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.reason, "File too large");
    }
    EXPECT_EQ(readWholeFile(file), randomBytes(1 << 20, 3));
    EXPECT_EQ(entries(*other + "/keep"), std::vector<std::string>{"a.bin"});
}

} // namespace

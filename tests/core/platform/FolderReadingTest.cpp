// The folder opens of the walk: each says why it failed with the errno, hands its descriptor
// back only when it succeeded, and leaves no descriptor open on the way.

#include "core/platform/FolderReading.h"

#include "core/platform/FileRead.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using ::testing::AnyOf;

namespace {

size_t openDescriptors() {
    const fs::directory_iterator entries("/proc/self/fd");
    return size_t(std::distance(begin(entries), end(entries)));
}

class FolderReadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directories(root + "/a/b/c");
        std::ofstream(root + "/a/file") << "x";
        fs::create_directory_symlink(root + "/a/b", root + "/a/link");
        ASSERT_EQ(openTopFolder(root, top), 0);
    }

    static std::vector<const std::string*> pointers(const std::vector<std::string>& names) {
        std::vector<const std::string*> all;
        for (const std::string& name : names) {
            all.push_back(&name);
        }
        return all;
    }

    const TempFolder folder{"ferrowind-folders"};
    const std::string root = folder.path();
    UniqueFd top;
};

TEST_F(FolderReadingTest, AnOpenGivesTheErrnoAndADescriptorOnlyWhenItSucceeded) {
    struct Case {
        const char* what;
        std::function<int(UniqueFd&)> open;
        int error;
    };
    const std::vector<std::string> deep = {"a", "b", "c"};
    const std::vector<std::string> throughLink = {"a", "link", "c"};
    const std::vector<std::string> missing = {"a", "b", "missing"};
    const std::vector<std::string> toFile = {"a", "file"};
    const Case cases[] = {
        {"top", [&](UniqueFd& fd) { return openTopFolder(root + "/a/link/", fd); }, 0},
        {"top missing", [&](UniqueFd& fd) { return openTopFolder(root + "/none", fd); }, ENOENT},
        {"top file", [&](UniqueFd& fd) { return openTopFolder(root + "/a/file", fd); }, ENOTDIR},
        {"sub", [&](UniqueFd& fd) { return openSubfolder(top.get(), "a", fd); }, 0},
        {"sub link",
         [&](UniqueFd& fd) {
             UniqueFd a;
             const int error = openSubfolder(top.get(), "a", a);
             return error != 0 ? error : openSubfolder(a.get(), "link", fd);
         },
         ENOTDIR}, // not followed, so no folder
        {"sub missing", [&](UniqueFd& fd) { return openSubfolder(top.get(), "none", fd); }, ENOENT},
        {"below", [&](UniqueFd& fd) { return openBelow(top.get(), pointers(deep), fd); }, 0},
        {"below missing", [&](UniqueFd& fd) { return openBelow(top.get(), pointers(missing), fd); },
         ENOENT},
        {"below file", [&](UniqueFd& fd) { return openBelow(top.get(), pointers(toFile), fd); },
         ENOTDIR},
        {"below nothing", [&](UniqueFd& fd) { return openBelow(top.get(), {}, fd); }, EINVAL},
    };
    const size_t before = openDescriptors();
    for (const Case& c : cases) {
        UniqueFd fd;
        // What the descriptor held before goes, whether the open succeeds or not.
        ASSERT_EQ(openTopFolder(root, fd), 0);
        EXPECT_EQ(c.open(fd), c.error) << c.what;
        EXPECT_EQ(fd.valid(), c.error == 0) << c.what;
        EXPECT_EQ(openDescriptors(), before + (c.error == 0 ? 1 : 0)) << c.what;
    }
    // A link on the way is refused, whether the names are resolved in one call or one by one.
    UniqueFd viaLink;
    EXPECT_THAT(openBelow(top.get(), pointers(throughLink), viaLink), AnyOf(ELOOP, ENOTDIR));
    EXPECT_FALSE(viaLink.valid());
    EXPECT_EQ(openDescriptors(), before);
}

// A path longer than one call resolves is opened piece by piece: a piece that fails late
// leaves none of the folders opened on the way open.
TEST_F(FolderReadingTest, ADeepOpenThatFailsLateLeavesNoDescriptor) {
    const int levels = 3000; // "d/" each: 6000 bytes
    DeepFolder chain(root, levels);
    ASSERT_TRUE(chain.write("f", "bottom"));
    std::vector<std::string> names(levels, "d");
    UniqueFd bottom;
    const size_t before = openDescriptors();
    ASSERT_EQ(openBelow(top.get(), pointers(names), bottom), 0);
    EXPECT_EQ(openDescriptors(), before + 1);
    EXPECT_TRUE(ReadOnlyFile(bottom.get(), "f").isOpen());

    names.push_back("missing");
    EXPECT_EQ(openBelow(top.get(), pointers(names), bottom), ENOENT);
    EXPECT_FALSE(bottom.valid());
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(FolderReadingTest, ReadingAndIdentitySayWhyTheyFail) {
    UniqueFd a;
    ASSERT_EQ(openSubfolder(top.get(), "a", a), 0);
    std::vector<FolderEntry> entries;
    EXPECT_EQ(readEntries(a.get(), entries), 0);
    EXPECT_EQ(entries.size(), 2u); // "b" and "file"; the link is no entry

    entries.resize(3);
    EXPECT_EQ(readEntries(-1, entries), EBADF);
    EXPECT_TRUE(entries.empty());
    FileIdentity id;
    EXPECT_EQ(identityOf(-1, id), EBADF);
    EXPECT_EQ(identityOfPath(root + "/none", id), ENOENT);
    EXPECT_EQ(identityOfPath(root + "/a/file/x", id), ENOTDIR);
}

} // namespace

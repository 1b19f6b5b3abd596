#include "core/scan/FolderTree.h"

#include "support/TestFiles.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <optional>

namespace fs = std::filesystem;

namespace {

class FolderTreeTest : public ::testing::Test {
protected:
    static uint32_t child(FolderTree& tree, uint32_t parent, const std::string& name) {
        return tree.addChildren(parent, {name}, false);
    }

    // What the tree opens for the folder now; nothing when it opens nothing.
    static std::optional<FileIdentity> openedNow(FolderTree& tree, uint32_t folder) {
        const FolderTree::Handle handle = tree.open(folder);
        FileIdentity id;
        if (!handle || identityOf(handle.fd(), id) != 0) {
            return std::nullopt;
        }
        return id;
    }

    // Opens more other folders than the tree keeps open, so that it closes the idle ones.
    void openManyOthers() {
        for (size_t i = 0; i < FolderTree::kKeptOpen + 1; ++i) {
            const std::string name = "s" + std::to_string(i);
            fs::create_directories(root / name);
            EXPECT_TRUE(tree.open(child(tree, top, name)));
        }
    }

    const TempFolder folder{"ferrowind-tree"};
    const fs::path root = folder.path();
    FolderTree tree;
    const uint32_t top = tree.addTop(root.string() + "/");
};

TEST_F(FolderTreeTest, PathsEndWithASlash) {
    const uint32_t a = child(tree, top, "a");
    EXPECT_EQ(tree.path(top), root.string() + "/");
    EXPECT_EQ(tree.path(child(tree, a, "b")), root.string() + "/a/b/");
    EXPECT_EQ(tree.parentOf(a), top);
    EXPECT_EQ(tree.parentOf(top), FolderTree::kNoFolder);
}

// Once closed, a folder is opened again through its parent and its name: whatever is found
// there must be the folder first opened.
TEST_F(FolderTreeTest, AFolderOpenedAgainMustBeTheOneFirstOpened) {
    fs::create_directories(root / "a");
    const uint32_t a = child(tree, top, "a");
    FileIdentity first;
    EXPECT_FALSE(tree.identity(a, first));
    ASSERT_TRUE(tree.open(a));
    ASSERT_TRUE(tree.identity(a, first));

    fs::rename(root / "a", root / "a.old");
    fs::create_directory_symlink(root / "a.old", root / "a"); // the very folder, through a link
    openManyOthers();
    EXPECT_FALSE(tree.open(a));

    fs::remove(root / "a");
    fs::create_directories(root / "a"); // another folder under the name
    openManyOthers();
    EXPECT_FALSE(tree.open(a));

    fs::remove(root / "a");
    fs::rename(root / "a.old", root / "a");
    openManyOthers();
    EXPECT_EQ(openedNow(tree, a), first);
}

// Opened again from its nearest open ancestor, a folder is reached a few thousand bytes of path
// at a time, and never through a link on the way.
TEST_F(FolderTreeTest, ADeepFolderIsOpenedAgainButNeverThroughALink) {
    const int levels = 3000; // "d/" each: 6000 bytes
    DeepFolder deep(root.string(), levels);
    uint32_t bottom = top;
    for (int i = 0; i < levels; ++i) {
        bottom = child(tree, bottom, "d");
        ASSERT_TRUE(tree.open(bottom)) << i;
    }
    FileIdentity first;
    ASSERT_TRUE(tree.identity(bottom, first));
    openManyOthers();
    EXPECT_EQ(openedNow(tree, bottom), first);

    fs::create_directories(root / "x/y/z");
    const uint32_t z = child(tree, child(tree, child(tree, top, "x"), "y"), "z");
    ASSERT_TRUE(tree.open(z)); // and its parents on the way
    fs::rename(root / "x/y", root / "y.old");
    fs::create_directory_symlink(root / "y.old", root / "x/y"); // the very folder, through a link
    openManyOthers();
    EXPECT_FALSE(tree.open(z));
}

TEST_F(FolderTreeTest, ADescriptorInUseStaysOpen) {
    fs::create_directories(root / "a");
    const uint32_t a = child(tree, top, "a");
    const FolderTree::Handle held = tree.open(a);
    ASSERT_TRUE(held);
    FileIdentity before, after;
    ASSERT_TRUE(tree.identity(a, before));
    openManyOthers();
    ASSERT_EQ(identityOf(held.fd(), after), 0);
    EXPECT_EQ(after, before);
}

// A top folder is looked up by the path the user gave once: what that path names later does
// not matter.
TEST_F(FolderTreeTest, ATopFolderIsNeverLookedUpAgain) {
    fs::create_directories(root / "t/a");
    FolderTree own;
    const uint32_t t = own.addTop((root / "t").string() + "/");
    const uint32_t a = child(own, t, "a");
    ASSERT_TRUE(own.open(a));
    fs::rename(root / "t", root / "t.old");
    fs::create_directories(root / "t/a"); // another folder under the same path
    for (size_t i = 0; i < FolderTree::kKeptOpen + 1; ++i) {
        const std::string name = "s" + std::to_string(i);
        fs::create_directories(root / "t.old" / name);
        EXPECT_TRUE(own.open(child(own, t, name)));
    }
    FileIdentity old;
    ASSERT_EQ(identityOfPath((root / "t.old/a").string(), old), 0);
    EXPECT_EQ(openedNow(own, a), old);
}

} // namespace

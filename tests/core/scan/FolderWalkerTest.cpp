#include "core/scan/FolderWalker.h"

#include "support/TestFiles.h"
#include "support/TestMounts.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>
#include <iostream>
#include <sys/stat.h>
#include <system_error>

namespace fs = std::filesystem;

namespace {

using Paths = std::vector<std::string>;

// Every subfolder is entered.
FolderWalker::Rules enterAll() {
    FolderWalker::Rules rules;
    rules.skipName = [](const std::string&) { return false; };
    return rules;
}

size_t openDescriptors() {
    return static_cast<size_t>(std::distance(fs::directory_iterator("/proc/self/fd"), {}));
}

// Takes every file, by its path below the tree.
class RecordingVisitor : public FolderWalker::Visitor {
public:
    RecordingVisitor(FolderTree& folders, const std::string& root) : folders(folders), root(root) {}

    Paths files;
    Paths failed; // "folder: what"
    size_t entered = 0;
    bool catchErrors = true;
    std::function<void()> onFile;

    bool enterFolder() override {
        ++entered;
        return true;
    }
    void file(uint32_t folder, const FolderEntry& entry) override {
        files.push_back(folders.path(folder).substr(root.size()) + entry.name);
        if (onFile) {
            onFile();
        }
    }
    void folderFailed(uint32_t folder, const std::exception& error) override {
        if (!catchErrors) {
            FolderWalker::Visitor::folderFailed(folder, error);
            return;
        }
        failed.push_back(folders.path(folder).substr(root.size()) + ": " + error.what());
    }

private:
    FolderTree& folders;
    std::string root;
};

class FolderWalkerTest : public ::testing::Test {
protected:
    void write(const std::string& rel) const {
        fs::create_directories(fs::path(root + rel).parent_path());
        std::ofstream(root + rel) << "x";
    }

    // The files one walk of each top folder takes, sorted.
    Paths walk(const Paths& tops, FolderWalker::Rules rules = enterAll()) {
        FolderWalker walker(std::move(rules), stop);
        RecordingVisitor visitor(walker.folders(), root);
        for (const std::string& top : tops) {
            walker.walk(root + top, visitor);
        }
        failed = visitor.failed;
        entered = visitor.entered;
        std::sort(visitor.files.begin(), visitor.files.end());
        return visitor.files;
    }

    const TempFolder folder{"ferrowind-walker"};
    const std::string root = folder.path() + "/";
    const std::atomic<bool> stop{false};
    Paths failed;
    size_t entered = 0;
};

// Below a named folder, proc, sysfs and the like hold no files of the user's (devtmpfs is known
// only by the mounts read for the walk); a folder the user names is walked whatever it is.
TEST_F(FolderWalkerTest, PseudoFileSystemsBelowANamedFolderAreLeftOut) {
    write("tree/a");
    for (const std::string type : {"proc", "devtmpfs"}) {
        fs::create_directories(root + "tree/" + type);
        const TestMount mount(type, type, root + "tree/" + type);
        if (!mount.mounted()) {
            std::cout << "not tried: " << mount.why() << "\n";
            continue;
        }
        EXPECT_EQ(walk({"tree"}), Paths{"tree/a"}) << type;
        walk({"tree/" + type});
        EXPECT_GT(entered, 1u) << type; // its subfolders too
    }
}

// What is thrown while a folder is listed or a file handled ends that folder alone, unless the
// visitor says otherwise: by default silently, and out of memory ends the walk.
TEST_F(FolderWalkerTest, AFailureEndsItsFolderAndTheWalkGoesOnAbove) {
    write("t/a/bad/deeper/lost");
    write("t/a/good/kept");
    write("t/b/file");
    write("t/z");
    FolderWalker::Rules rules = enterAll();
    rules.hooks.afterListing = [this](const std::string& path) {
        if (path == root + "t/a/bad/") {
            throw std::system_error(EIO, std::generic_category());
        }
    };
    EXPECT_EQ(walk({"t"}, rules), (Paths{"t/a/good/kept", "t/b/file", "t/z"}));
    EXPECT_EQ(failed, Paths{"t/a/bad/: " + std::generic_category().message(EIO)});

    const struct {
        bool catchErrors;
        bool outOfMemory;
        Paths failed;
    } cases[] = {
        {true, false, {"t/b/: refused"}},
        {false, false, {}},
        {false, true, {}},
    };
    for (const auto& c : cases) {
        FolderWalker walker(enterAll(), stop);
        RecordingVisitor visitor(walker.folders(), root);
        visitor.catchErrors = c.catchErrors;
        visitor.onFile = [&] {
            if (visitor.files.back() != "t/b/file") {
                return;
            }
            if (c.outOfMemory) {
                throw std::bad_alloc();
            }
            throw std::runtime_error("refused");
        };
        if (c.outOfMemory) {
            EXPECT_THROW(walker.walk(root + "t", visitor), std::bad_alloc);
            continue;
        }
        walker.walk(root + "t", visitor);
        EXPECT_EQ(visitor.failed, c.failed);
        std::sort(visitor.files.begin(), visitor.files.end());
        EXPECT_EQ(visitor.files,
                  (Paths{"t/a/bad/deeper/lost", "t/a/good/kept", "t/b/file", "t/z"}));
    }
}

// Each listed folder keeps its descriptor only until its subfolders have been opened from it:
// a wide tree does not leave the process short of descriptors, nor does a deep one.
TEST_F(FolderWalkerTest, DescriptorsDoNotPileUp) {
    for (int i = 0; i < 30; ++i) {
        for (int j = 0; j < 30; ++j) {
            write("wide/" + std::to_string(i) + "/" + std::to_string(j) + "/f");
        }
    }
    DeepFolder deep(root, 1500);
    ASSERT_TRUE(deep.write("f", "x"));
    const size_t before = openDescriptors();
    size_t most = before;
    {
        FolderWalker walker(enterAll(), stop);
        RecordingVisitor visitor(walker.folders(), root);
        visitor.onFile = [&] { most = std::max(most, openDescriptors()); };
        walker.walk(root + "wide", visitor);
        walker.walk(root + "d", visitor);
        EXPECT_EQ(visitor.files.size(), 30u * 30u + 1u);
    }
    EXPECT_LE(most, before + FolderTree::kKeptOpen + 16);
    EXPECT_EQ(openDescriptors(), before);
}

} // namespace

// The actions on a listed file: found from its listed folder one folder at a time, checked
// against the listing's record, and acted on relative to its folder.

#include "core/platform/DosDateTime.h"
#include "core/platform/FileOps.h"
#include "core/platform/Trash.h"
#include "support/FileRecords.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = FileOpResult::Outcome;
namespace fs = std::filesystem;

// The fixed time handed to the trash action.
const LocalDateTime kNow{2026, 3, 4, 5, 6, 7};

void writeFile(const std::string& path, const std::string& content) {
    // The parent folders are made first, because an ofstream creates no folders and fails without
    // a word when they are missing.
    fs::create_directories(fs::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << content;
}

// Gives the file the modification time that the tests' look-alikes share.
void setListedTime(const std::string& path) {
    // Access and modification times are both set to the same fixed second. With
    // AT_SYMLINK_NOFOLLOW a link gets the time itself, not its target.
    const timespec times[2] = {{1700000000, 0}, {1700000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

using Action = std::function<FileOpResult(const FileRecord&, const std::string& root,
                                          const FileOpControl& control)>;

// Every action of the lists, as the runner calls it.
const std::pair<const char*, Action> kActions[] = {
    {"delete", [](const FileRecord& r, const std::string&,
                  const FileOpControl& control) { return deleteListedFile(r, control); }},
    {"rename", [](const FileRecord& r, const std::string&,
                  const FileOpControl& control) { return renameListedFile(r, "w.txt", control); }},
    {"move",
     [](const FileRecord& r, const std::string& root,
        const FileOpControl& control) -> FileOpResult {
         // The fields are the chosen folder, the folders to make below it, the name, and whether a
         // taken name gets a number. This plain move puts v.txt straight into root/keep. The
         // entries of kActions are in the same order as the ends in the test further down.
         return moveListedFile(r, {root + "/keep", "", "v.txt"}, control);
     }},
    {"move numbered",
     [](const FileRecord& r, const std::string& root,
        const FileOpControl& control) -> FileOpResult {
         // The same move with numbering on, into root/keep/sub.
         return moveListedFile(r, {root + "/keep", "sub", "v.txt", true}, control);
     }},
    {"trash", [](const FileRecord& r, const std::string&,
                 const FileOpControl& control) { return trashListedFile(r, kNow, control); }},
};

// tree/d/v.txt is listed; outside/d/v.txt has the same size and time. The test swaps an entry
// on the way to the listed file, then calls the action: nothing outside the tree is touched,
// nothing is done inside it, and the result says the file changed.
TEST(ListedFileRace, ASwappedEntryLeadsNoActionToAnotherFile) {
    // Each swap gives its label, the change made after the record was taken, and the reason the
    // action must give.
    struct Swap {
        const char* what;
        std::function<void(const std::string& root)> swap;
        std::string reason;
    };
    const Swap swaps[] = {
        {"folder for a link to a look-alike",
         [](const std::string& root) {
             // The listed folder is kept aside as d.listed, and a link to outside/d takes its
             // name. Following that link would reach the look-alike file.
             fs::rename(root + "/tree/d", root + "/tree/d.listed");
             fs::create_directory_symlink(root + "/outside/d", root + "/tree/d");
         },
         "a folder on its path has been replaced since it was listed"},
        {"folder for a folder with a look-alike",
         [](const std::string& root) {
             // A fresh folder d now holds a file that matches the listed one in size and time, but
             // is another inode.
             fs::rename(root + "/tree/d", root + "/tree/d.listed");
             writeFile(root + "/tree/d/v.txt", "theirs");
             setListedTime(root + "/tree/d/v.txt");
         },
         "another file has taken its place since it was listed"},
        {"file for a link to a look-alike",
         [](const std::string& root) {
             // The listed file is moved out of d to tree/d.v.listed, and a link to the look-alike
             // takes its name.
             fs::rename(root + "/tree/d/v.txt", root + "/tree/d.v.listed");
             fs::create_symlink(root + "/outside/d/v.txt", root + "/tree/d/v.txt");
         },
         "it is no longer a regular file"},
    };
    for (const Swap& s : swaps) {
        for (const auto& [name, act] : kActions) {
            SCOPED_TRACE(std::string(s.what) + ", " + name);
            // Every pair of swap and action gets a fresh folder, so no case sees what another left
            // behind.
            const TempFolder temp("ferrowind-race");
            const std::string root = temp.path();
            // Points the home trash at root/data/Trash, which the checks below read.
            const ScopedEnv dataHome("XDG_DATA_HOME", root + "/data");
            // "listed" and "theirs" are both six bytes. With the same time set on both, only their
            // identity tells them apart.
            writeFile(root + "/tree/d/v.txt", "listed");
            writeFile(root + "/outside/d/v.txt", "theirs");
            setListedTime(root + "/tree/d/v.txt");
            setListedTime(root + "/outside/d/v.txt");
            // The record is taken before the swap, as a listing would have seen the tree.
            const FileRecord record = recordOf(root + "/tree", "d/v.txt");

            s.swap(root);
            // A default control, so no stop is asked for.
            const FileOpResult result = act(record, root, {});
            EXPECT_EQ(result.outcome, Outcome::Changed);
            EXPECT_EQ(result.reason, s.reason);
            EXPECT_EQ(readWholeFile(root + "/outside/d/v.txt"), "theirs");
            EXPECT_EQ(namesIn(root + "/outside/d"), std::vector<std::string>{"v.txt"});
            EXPECT_FALSE(fs::exists(root + "/keep"));
            EXPECT_TRUE(namesIn(root + "/data/Trash/files").empty());
            // For the two folder swaps the listed file now lies under d.listed; for the file swap
            // it lies at d.v.listed. Either way it must be whole.
            const std::string listed = fs::exists(root + "/tree/d.listed")
                                           ? root + "/tree/d.listed/v.txt"
                                           : root + "/tree/d.v.listed";
            EXPECT_EQ(readWholeFile(listed), "listed");
        }
    }
}

// tree/d/v.txt is reached through "listed", a link to tree, as a user may list it.
class ListedFile : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(dir + "/tree/d/v.txt", "listed");
        // The user may list a folder through a link: that one is followed.
        fs::create_directory_symlink(dir + "/tree", dir + "/listed");
    }
    // The record is made through the link, so each action has to follow that top link and no
    // other.
    FileRecord listedFile() const { return recordOf(dir + "/listed", "d/v.txt"); }

    const TempFolder folder{"ferrowind-listed"};
    const std::string dir = folder.path();
    const ScopedEnv dataHome{"XDG_DATA_HOME", dir + "/data"};
};

TEST_F(ListedFile, EachActionReachesTheFileThroughAListedLink) {
    // Kept in the same order as kActions, so index i pairs them. An empty end means the action
    // leaves no file to read back.
    const std::pair<std::string, std::string> ends[] = {
        {"delete", ""},
        {"rename", "tree/d/w.txt"},
        {"move", "keep/v.txt"},
        {"move numbered", "keep/sub/v.txt"},
        {"trash", "data/Trash/files/v.txt"},
    };
    for (size_t i = 0; i < std::size(kActions); ++i) {
        SCOPED_TRACE(kActions[i].first);
        // Written again each round, because the previous action took it away.
        writeFile(dir + "/tree/d/v.txt", "listed");
        EXPECT_TRUE(kActions[i].second(listedFile(), dir, {}).done());
        EXPECT_FALSE(fs::exists(dir + "/tree/d/v.txt"));
        if (!ends[i].second.empty()) {
            EXPECT_EQ(readWholeFile(dir + "/" + ends[i].second), "listed");
            // Removed so the next action starts with no leftover file that could take its name.
            fs::remove(dir + "/" + ends[i].second);
        }
    }
}

TEST_F(ListedFile, AFileThatChangedOrWentIsLeftAlone) {
    struct Case {
        std::function<void()> change;
        std::string reason;
    };
    const Case cases[] = {
        {[this] { fs::remove(dir + "/tree/d/v.txt"); }, "it no longer exists"},
        {[this] { fs::remove_all(dir + "/tree/d"); }, "it no longer exists"},
        {[this] { writeFile(dir + "/tree/d/v.txt", "longer content"); },
         "its size has changed since it was listed"},
        {[this] {
             // UTIME_OMIT leaves the access time alone. The modification time moves from the
             // listed 1700000000 to 1000000000 seconds, while the size stays six bytes.
             const timespec times[2] = {{0, UTIME_OMIT}, {1000000000, 0}};
             utimensat(AT_FDCWD, (dir + "/tree/d/v.txt").c_str(), times, 0);
         },
         "its modification time has changed since it was listed"},
        {[this] {
             // The same name is now a folder.
             fs::remove(dir + "/tree/d/v.txt");
             fs::create_directory(dir + "/tree/d/v.txt");
         },
         "it is no longer a regular file"},
        // Size and time as listed, but written since.
        {[this] { rewriteInPlace(dir + "/tree/d/v.txt"); },
         "it has been changed since it was listed"},
        {[this] {
             const std::string path = dir + "/tree/d/v.txt";
             // The two chmod calls touch only the file's metadata. Its size, content and
             // modification time stay as listed, yet the action must still see a change.
             changeUntilSeen(path, [&] {
                 chmod(path.c_str(), 0600);
                 chmod(path.c_str(), 0644);
             });
         },
         "it has been changed since it was listed"},
    };
    for (const Case& c : cases) {
        for (const auto& [name, act] : kActions) {
            SCOPED_TRACE(c.reason + ", " + name);
            // The folder is rebuilt every round, because earlier cases removed or replaced it.
            fs::remove_all(dir + "/tree/d");
            writeFile(dir + "/tree/d/v.txt", "listed");
            // The time is set before the record is taken, so the record holds it.
            setListedTime(dir + "/tree/d/v.txt");
            const FileRecord record = listedFile();
            c.change();
            const FileOpResult result = act(record, dir, {});
            EXPECT_EQ(result.outcome, Outcome::Changed);
            EXPECT_EQ(result.reason, c.reason);
            // Neither a move nor a rename left anything at its destination.
            EXPECT_FALSE(fs::exists(dir + "/keep"));
            EXPECT_FALSE(fs::exists(dir + "/tree/d/w.txt"));
        }
    }
}

// The stop is asked once, just before the file leaves its place: stopped, every action leaves
// the file, makes no folder and puts nothing in the trash, not even its information.
TEST_F(ListedFile, EachActionStoppedBeforeItsPointOfNoReturnLeavesAllAsItWas) {
    for (const auto& [name, act] : kActions) {
        SCOPED_TRACE(name);
        int asked = 0;
        // The control's first member is left default. The second is the stop check, which counts
        // its calls and asks to stop.
        const FileOpResult result = act(listedFile(), dir, {{}, [&asked] {
                                                                ++asked;
                                                                return true;
                                                            }});
        EXPECT_EQ(result.outcome, Outcome::Stopped);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(namesIn(dir + "/tree/d"), std::vector<std::string>{"v.txt"});
        EXPECT_EQ(readWholeFile(dir + "/tree/d/v.txt"), "listed");
        EXPECT_FALSE(fs::exists(dir + "/keep"));
        EXPECT_TRUE(namesIn(dir + "/data/Trash/files").empty());
        EXPECT_TRUE(namesIn(dir + "/data/Trash/info").empty());
    }
}

TEST_F(ListedFile, ARecordMustStayBelowItsListedFolder) {
    writeFile(dir + "/outside.txt", "theirs");
    // A valid record is made first, and then its path below the listed folder is replaced by each
    // case in turn.
    FileRecord record = recordOf(dir + "/listed", "../outside.txt");
    for (const char* below : {"../outside.txt", "d/../../outside.txt", "", "/"}) {
        record.below = below;
        const FileOpResult result = deleteListedFile(record);
        EXPECT_EQ(result.outcome, Outcome::Failed) << below;
        EXPECT_EQ(result.reason, "its path does not lie below its listed folder") << below;
    }
    EXPECT_EQ(readWholeFile(dir + "/outside.txt"), "theirs");
}

TEST_F(ListedFile, RenameNeverReplacesAndTakesOnlyAName) {
    writeFile(dir + "/tree/d/taken.txt", "theirs");
    // A taken name, an empty name, ".", ".." and a name with a slash must each fail.
    for (const char* name : {"taken.txt", "", ".", "..", "a/b"}) {
        const FileOpResult result = renameListedFile(listedFile(), name);
        EXPECT_EQ(result.outcome, Outcome::Failed) << name;
    }
    EXPECT_EQ(readWholeFile(dir + "/tree/d/taken.txt"), "theirs");
    EXPECT_EQ(readWholeFile(dir + "/tree/d/v.txt"), "listed");
}

TEST_F(ListedFile, MoveMakesTheFoldersBelowTheChosenOneAndNumbersATakenName) {
    // The batch move: a taken name gets a number before it.
    writeFile(dir + "/chosen/tree/d/v.txt", "theirs");
    // With v.txt and 1v.txt both taken, numbering goes on to 2v.txt.
    writeFile(dir + "/chosen/tree/d/1v.txt", "theirs too");
    const FileRecord record = listedFile();
    const MoveResult moved = moveListedFile(record, {dir + "/chosen", "tree/d", "v.txt", true});
    ASSERT_TRUE(moved.done()) << moved.reason;
    EXPECT_EQ(moved.name, "2v.txt");
    // A rename within one file system keeps the inode, so the identity the move reports equals the
    // record's.
    EXPECT_EQ(moved.id, record.id); // the same file system: the same inode
    EXPECT_EQ(moved.changed, recordOf(dir + "/chosen", "tree/d/2v.txt").changed);
    EXPECT_EQ(readWholeFile(dir + "/chosen/tree/d/2v.txt"), "listed");
    EXPECT_EQ(readWholeFile(dir + "/chosen/tree/d/v.txt"), "theirs");

    // The row move asks for a name itself: a taken one is a failure, never a replacement.
    writeFile(dir + "/tree/d/v.txt", "listed again");
    // Numbering is off here, so the taken v.txt is refused.
    const MoveResult refused = moveListedFile(listedFile(), {dir + "/chosen/tree/d", "", "v.txt"});
    EXPECT_EQ(refused.outcome, Outcome::Failed);
    // The reason is the system's text for EEXIST.
    EXPECT_EQ(refused.reason, "File exists");
    EXPECT_EQ(readWholeFile(dir + "/chosen/tree/d/v.txt"), "theirs");

    // Chosen folders that are missing are made, with their parents.
    const MoveResult deep = moveListedFile(listedFile(), {dir + "/new/er/", "x/y", "v.txt"});
    ASSERT_TRUE(deep.done()) << deep.reason;
    // The chosen folder was given with a trailing slash, and new, er, x and y were all made on the
    // way.
    EXPECT_EQ(readWholeFile(dir + "/new/er/x/y/v.txt"), "listed again");
}

TEST_F(ListedFile, MoveOntoItsOwnPathLeavesTheFileAsItIs) {
    // The destination is the file's own folder, reached through the listed link, so it is refused
    // with numbering on or off.
    for (const bool numbered : {false, true}) {
        const MoveResult result =
            moveListedFile(listedFile(), {dir + "/listed/d", "", "v.txt", numbered});
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.reason, "it is in that folder already");
        EXPECT_EQ(namesIn(dir + "/tree/d"), std::vector<std::string>{"v.txt"});
    }
}

TEST_F(ListedFile, MoveMakesNoFolderThroughALinkBelowTheChosenFolder) {
    fs::create_directories(dir + "/outside");
    fs::create_directories(dir + "/chosen");
    // home inside the chosen folder is a link to outside. Making home/d would follow it, so the
    // move must fail and outside must stay empty.
    fs::create_directory_symlink(dir + "/outside", dir + "/chosen/home");
    const MoveResult result = moveListedFile(listedFile(), {dir + "/chosen", "home/d", "v.txt"});
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_TRUE(namesIn(dir + "/outside").empty());
    EXPECT_EQ(readWholeFile(dir + "/tree/d/v.txt"), "listed");
}

} // namespace

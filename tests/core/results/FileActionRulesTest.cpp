/*
 * Checks the rules behind file actions on duplicate rows: how a move target folder is built from
 * the chosen folder and a row's listed folder, how a row becomes a FileRecord, whether a file
 * already sits in a target folder on disk, which typed names and prefixes pass, and which rows a
 * batch takes. Most tests run a table of cases through one call each, while the two folder tests
 * build a real tree inside a TempFolder.
 */
#include "core/results/FileActionRules.h"

#include "support/EnumPrinting.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

// moveTarget keeps the chosen folder byte for byte, blanks included; with the structure kept,
// below is the listed folder without its leading slash, and targetFolderPath adds a slash only
// where the join lacks one, so "/" plus "home/u/Music/Old/" gives "/home/u/Music/Old/".
TEST(FileActionRules, TargetFolderUsesTheChosenFolderExactly) {
    struct Case {
        const char* chosen;
        bool withStructure;
        const char* below;
        const char* folder;
    };
    const Case cases[] = {
        {"/keep", false, "", "/keep/"},
        {"/keep/", false, "", "/keep/"},
        {"/keep ", false, "", "/keep /"},
        {" /keep", false, "", " /keep/"},
        {"/", false, "", "/"},
        {"/keep", true, "home/u/Music/Old/", "/keep/home/u/Music/Old/"},
        {"/keep/", true, "home/u/Music/Old/", "/keep/home/u/Music/Old/"},
        {"/", true, "home/u/Music/Old/", "/home/u/Music/Old/"},
    };
    for (const Case& c : cases) {
        const MoveTarget target = moveTarget(c.chosen, "/home/u/Music/Old/", c.withStructure);
        EXPECT_EQ(target.folder, c.chosen);
        EXPECT_EQ(target.below, c.below) << c.chosen << " " << c.withStructure;
        EXPECT_EQ(targetFolderPath(target), c.folder) << c.chosen << " " << c.withStructure;
    }
}

TEST(FileActionRules, ARowsRecordFindsItsFileFromTheListedFolder) {
    DuplicateList list;
    // The 13 is the length of "/home/u/tree/", which the record takes as its listed folder,
    // leaving "d/v.txt" below it.
    DuplicateRow& rec = list.push_back("/home/u/tree/d/", "v.txt", 13);
    rec.size = 42;
    rec.modified = -5;
    rec.changed = 1'700'000'000'123'456'789;
    list.setIdentity(rec, {2049, 77});
    // Identity, size and times pass through unchanged, the modified time under dosModified even
    // when negative, and listedPath joins the two parts back into the row's full path.
    const FileRecord record = fileRecordOf(list, rec);
    EXPECT_EQ(record.listedFolder, "/home/u/tree/");
    EXPECT_EQ(record.below, "d/v.txt");
    EXPECT_EQ(record.id, (FileIdentity{2049, 77}));
    EXPECT_EQ(record.size, 42);
    EXPECT_EQ(record.dosModified, -5);
    EXPECT_EQ(record.changed, 1'700'000'000'123'456'789);
    EXPECT_EQ(listedPath(record), rec.fullPath());
}

// list/a/x.txt listed from list/, beside the folder list/b and a link to list/a.
TEST(FileActionRules, AFileIsInItsTargetFolderWhenTheFoldersAreOne) {
    namespace fs = std::filesystem;
    const TempFolder folder("target-folder");
    const std::string top = folder.path();
    fs::create_directories(top + "/list/a");
    fs::create_directories(top + "/list/b");
    std::ofstream(top + "/list/a/x.txt") << "x";
    fs::create_directory_symlink(top + "/list/a", top + "/linkToA");
    // Listed from list/ with a/x.txt below, so the file's own folder is list/a.
    const FileRecord file{top + "/list/", "a/x.txt", {}, 1, 0};
    const struct {
        std::string folder;
        std::string below;
        bool inIt;
    } cases[] = {
        {top + "/list/a", "", true},
        {top + "/list/a/", "", true},
        {top + "/list//a", "", true},
        {top + "/list/./a", "", true},
        {top + "/list/b/../a", "", true},
        {top + "/linkToA", "", true}, // a chosen folder is opened as given
        {top, "list/a/", true},       // with the folder structure
        {top + "/", "list//a/", true},
        {top + "/list/b", "", false},
        {top + "/list", "", false},
        {top, "linkToA/", false}, // a move never goes through a link below the chosen folder
        {top + "/list/new/deeper", "", false},
        {top, "list/new/", false},
    };
    // Doubled slashes, "." and ".." steps and a chosen link all reach list/a; a sibling, the
    // parent, a link met below the chosen folder or a folder that does not exist do not.
    for (const auto& c : cases) {
        EXPECT_EQ(TargetFolderCheck().isInTargetFolder(file, {c.folder, c.below, "x.txt"}), c.inIt)
            << c.folder << " + " << c.below;
    }
    // Asking about list/new and list/new/deeper must not create them.
    EXPECT_FALSE(fs::exists(top + "/list/new")) << "no folder is made to find out";
    // The file's own folder is found from its listed folder, which may be a link too.
    EXPECT_TRUE(TargetFolderCheck().isInTargetFolder({top + "/linkToA", "x.txt", {}, 1, 0},
                                                     {top + "/list/a", "", ""}));
    // gone/ does not exist, so the file's folder cannot be found and the answer is no.
    EXPECT_FALSE(TargetFolderCheck().isInTargetFolder({top + "/list/", "gone/x.txt", {}, 1, 0},
                                                      {top, "list/", ""}));
}

// A batch asks of thousands of files before its first question: no folder is opened twice.
TEST(FileActionRules, ABatchLooksAtEachFolderOnce) {
    namespace fs = std::filesystem;
    const TempFolder folder("target-folder");
    const std::string top = folder.path();
    fs::create_directories(top + "/list/a");
    // One check object serves both questions, so what it learned about a folder the first time
    // stands for the second.
    TargetFolderCheck check;
    const MoveTarget target{top + "/list/a", "", ""};
    EXPECT_TRUE(check.isInTargetFolder({top + "/list/", "a/x.txt", {}, 1, 0}, target));
    // Once renamed, list/a is gone, yet the answer stays yes: the check answers from the folder it
    // already looked at instead of opening it again.
    fs::rename(top + "/list/a", top + "/list/gone");
    EXPECT_TRUE(check.isInTargetFolder({top + "/list/", "a/y.txt", {}, 1, 0}, target));
}

// A name is refused when empty, "." or "..", or when it holds a slash or a NUL byte; blanks and
// leading dots pass. A prefix is judged by its bytes alone, so "." passes.
TEST(FileActionRules, TypedNamesAndPrefixes) {
    using namespace std::string_literals;
    // The s suffix keeps the NUL inside "a\0b"s, which a plain literal would end at.
    const std::pair<std::string, bool> names[] = {
        {"a.txt", true}, {" ", true},   {"...", true},  {".hidden", true}, {"", false},
        {".", false},    {"..", false}, {"a/b", false}, {"/", false},      {"a\0b"s, false},
    };
    for (const auto& [name, usable] : names) {
        EXPECT_EQ(isUsableFileName(name), usable) << name;
    }
    EXPECT_TRUE(isUsablePrefix("Copy_"));
    EXPECT_TRUE(isUsablePrefix("."));
    EXPECT_TRUE(isUsablePrefix("  "));
    EXPECT_FALSE(isUsablePrefix("old/"));
    EXPECT_FALSE(isUsablePrefix("a\0"s));
}

// Only a Checked row with a list place of zero or more joins a batch; any other state, or the -1
// place of a hidden row, keeps it out.
TEST(FileActionRules, BatchesTakeCheckedUntouchedShownRows) {
    DuplicateList list;
    DuplicateRow& rec = list.push_back("/d/", "a", 1);
    const std::tuple<RowState, int32_t, bool> cases[] = {
        {RowState::Checked, 0, true},        {RowState::Unchecked, 0, false},
        {RowState::MovedToTrash, 0, false},  {RowState::Renamed, 0, false},
        {RowState::MovedToFolder, 0, false}, {RowState::Deleted, 0, false},
        {RowState::Checked, -1, false},      {RowState::Checked, 7, true},
    };
    for (const auto& [state, no, takes] : cases) {
        // One row is rewritten for every case, so each case sets both fields.
        rec.state = state;
        rec.listRow = no;
        EXPECT_EQ(takesPartInBatch(rec), takes) << static_cast<int>(state) << " " << no;
    }
}

} // namespace

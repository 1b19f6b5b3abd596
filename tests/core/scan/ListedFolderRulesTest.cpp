/*
 * Checks the rules for the list of folders to scan: containment and sameness of folder paths by
 * whole components and exact bytes, what to ask when a browsed folder meets rows already listed,
 * which rows are walked, the fixed texts for modes and speeds, and which paths count as folders. A
 * row may end with a slash or not; both name the same folder.
 */
#include "core/scan/ListedFolderRules.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

using Rows = std::vector<std::string>;
using Indexes = std::vector<size_t>;

TEST(ListedFolderRulesTest, ContainmentGoesByWholeComponentsAndExactBytes) {
    struct Case {
        const char* outer;
        const char* inner;
        bool contains;
    };
    // A missing trailing slash on either side does not change the answer; an empty path is never
    // contained and contains nothing, and "/" contains itself and what lies below it.
    const Case cases[] = {
        {"/data/", "/data/sub/", true},
        {"/data", "/data/sub", true},
        {"/data/", "/data/", true},
        {"/data", "/data/", true},
        {"/data/", "/data", true},
        {"/data/", "/database/", false},
        {"/data", "/database", false},
        {"/data/", "/Data/sub/", false},
        {"/Data/", "/data/", false},
        {"/", "/anything/", true},
        {"/", "/", true},
        {"/data/sub/", "/data/", false},
        {"/a/b", "/a/bc/d", false},
        {"/a\xff/", "/a\xff/x", true},
        {"", "/x/", false},
        {"/x/", "", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(folderContains(c.outer, c.inner), c.contains) << c.outer << " " << c.inner;
    }
    // sameFolder ignores a trailing slash but not letter case, and a folder is not the same as one
    // below it.
    EXPECT_TRUE(sameFolder("/x", "/x/"));
    EXPECT_TRUE(sameFolder("/", "/"));
    EXPECT_FALSE(sameFolder("/x", "/X"));
    EXPECT_FALSE(sameFolder("/x", "/x/y"));
}

TEST(ListedFolderRulesTest, BrowsedFoldersEndWithOneSlash) {
    EXPECT_EQ(withTrailingSlash("/data"), "/data/");
    EXPECT_EQ(withTrailingSlash("/data/"), "/data/");
    // The root already ends with its slash and gets no second one.
    EXPECT_EQ(withTrailingSlash("/"), "/");
}

TEST(ListedFolderRulesTest, PlanOfABrowsedFolder) {
    struct Case {
        const char* what;
        Rows rows;
        std::string n;
        bool alreadySelected;
        std::optional<size_t> containingRow;
        Indexes coveredRows;
    };
    // alreadySelected comes only from a row spelt exactly like the browsed folder; a row naming it
    // without the slash is reported as containing it instead, and an equal row leaves coveredRows
    // empty even when a covered row came first.
    const Case cases[] = {
        {"empty list", {}, "/data/", false, {}, {}},
        {"listed again", {"/a/", "/data/"}, "/data/", true, {}, {}},
        {"other letter case is another folder", {"/Data/"}, "/data/", false, {}, {}},
        {"inside a listed folder", {"/a/", "/data/", "/b/"}, "/data/sub/", false, 1, {}},
        {"a dropped row naming the same folder", {"/data"}, "/data/", false, 0, {}},
        {"a prefix that is no parent", {"/data/"}, "/data2/", false, {}, {}},
        {"a dropped prefix that is no parent", {"/data"}, "/database/", false, {}, {}},
        {"containing two rows", {"/a/", "/x/", "/b/"}, "/", false, {}, {0, 1, 2}},
        {"containing some rows", {"/d/a/", "/e/", "/d/b/"}, "/d/", false, {}, {0, 2}},
        // The look ends at the containing row: rows after it are not collected.
        {"covered row before the containing one", {"/d/a/b", "/d"}, "/d/a/", false, 1, {0}},
        {"covered row after the containing one", {"/d", "/d/a/b"}, "/d/a/", false, 0, {}},
        {"equal row after a covered one", {"/d/a/x/", "/d/a/"}, "/d/a/", true, {}, {}},
    };
    for (const Case& c : cases) {
        const BrowsedFolderPlan plan = planBrowsedFolder(c.rows, c.n);
        EXPECT_EQ(plan.alreadySelected, c.alreadySelected) << c.what;
        EXPECT_EQ(plan.containingRow, c.containingRow) << c.what;
        EXPECT_EQ(plan.coveredRows, c.coveredRows) << c.what;
    }
}

TEST(ListedFolderRulesTest, NoLimitOnTheRowsInsideANewFolder) {
    Rows rows;
    Indexes all;
    // All 150 rows below "/top/" must come back, in order.
    for (size_t i = 0; i < 150; ++i) {
        rows.push_back("/top/" + std::to_string(i) + "/");
        all.push_back(i);
    }
    EXPECT_EQ(planBrowsedFolder(rows, "/top/").coveredRows, all);
}

TEST(ListedFolderRulesTest, QuestionTexts) {
    // The texts are pinned byte for byte, their double spaces, comma and CR LF included, so any
    // change to the wording shows here.
    EXPECT_EQ(insideFolderQuestion("/data/sub/", "/data/"),
              "Folder \"/data/sub/\" exists  in \"/data/\"\r\n ,Are you sure to select Folder "
              "\"/data/sub/\" instead of the entire \"/data/\" ?");
    const Rows rows = {"/a/", "/x/", "/b/"};
    // joinRows takes the rows at the given indexes in that order and separates them with a comma
    // and a space.
    const std::string j = joinRows(rows, {0, 2});
    EXPECT_EQ(j, "/a/, /b/");
    EXPECT_EQ(coversFoldersQuestion(j, "/"),
              "Folder \"/a/, /b/\" exists  in \"/\"\r\n ,Are you sure to "
              "select Folder \"/\" instead of the  \"/a/, /b/\" ?");
    EXPECT_EQ(joinRows(rows, {1}), "/x/");
}

TEST(ListedFolderRulesTest, RowsToScan) {
    struct Case {
        const char* what;
        Rows rows;
        Indexes walked;
    };
    // rowsToScan keeps the index of each row not inside another; of rows naming the same folder
    // only the first is kept, and a row inside such a pair goes too, as "/x/y/" does in the sixth
    // case.
    const Case cases[] = {
        {"separate folders", {"/a/", "/b/"}, {0, 1}},
        {"a nested row is reached through its parent", {"/a/b", "/a"}, {1}},
        {"a prefix that is no parent", {"/data", "/database/"}, {0, 1}},
        {"the same folder twice is walked once", {"/x", "/x/"}, {0}},
        {"the same folder, the other way round", {"/x/", "/c/", "/x"}, {0, 1}},
        {"inside the same folder named twice", {"/x/y/", "/x", "/x/"}, {1}},
        {"letter case makes other folders", {"/Data/", "/data/"}, {0, 1}},
        {"the root covers everything", {"/a/", "/", "/b"}, {1}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(rowsToScan(c.rows), c.walked) << c.what;
    }
}

TEST(ListedFolderRulesTest, ModeAndSpeedTexts) {
    // Numbers outside the enumerations stand for values cast from elsewhere.
    const char* modes[] = {"",     "Name",    "Name+Size", "Name+CRC", "CRC", "CRC Sampling",
                           "Size", "Mp3 Tag", ""};
    // Modes 0 and 8 and speeds -1 and 3 get empty names.
    for (int mode = 0; mode <= 8; ++mode) {
        EXPECT_EQ(compareModeName(static_cast<CompareMode>(mode)), modes[mode]) << mode;
    }
    const char* speeds[] = {"", "Slow", "Middle", "Fast", ""};
    for (int speed = -1; speed <= 3; ++speed) {
        EXPECT_EQ(scanSpeedName(static_cast<ScanSpeed>(speed)), speeds[speed + 1]) << speed;
    }
    // modeLine sets the two names into a fixed frame; unknown values leave their slots empty but
    // keep the frame and its spaces.
    EXPECT_EQ(modeLine(CompareMode::CrcSampling, ScanSpeed::Fast),
              "Compare Mode : CRC Sampling    Scan Speed : Fast");
    EXPECT_EQ(modeLine(static_cast<CompareMode>(9), static_cast<ScanSpeed>(7)),
              "Compare Mode :     Scan Speed : ");
    EXPECT_EQ(summaryLine(CompareMode::CrcSampling, 1234567, 0, 0),
              "Compare Mode: CRC Sampling         Scanned Files: 1234567      Duplicate Files: 0"
              "      Groups: 0");
}

TEST(ListedFolderRulesTest, FoldersAndLinksToFoldersCountAsDropped) {
    // mkdtemp replaces the XXXXXX with a fresh name and creates the folder, so runs do not
    // collide.
    char folder[] = "/tmp/ferrowind-rules-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const fs::path root = folder;
    fs::create_directory(root / "dir");
    fs::create_directory(root / ".hidden");
    std::ofstream(root / "file") << "x";
    fs::create_directory_symlink(root / "dir", root / "link");
    fs::create_symlink(root / "file", root / "fileLink");
    fs::create_symlink(root / "missing", root / "dangling");
    // isDirectory accepts a trailing slash and follows links, so a link to a folder counts; a link
    // to a file, a dangling link, a missing path and an empty path do not.
    EXPECT_TRUE(isDirectory(root / "dir"));
    EXPECT_TRUE(isDirectory((root / "dir").string() + "/"));
    EXPECT_TRUE(isDirectory(root / ".hidden"));
    EXPECT_TRUE(isDirectory("/"));
    EXPECT_FALSE(isDirectory(root / "file"));
    EXPECT_TRUE(isDirectory(root / "link"));
    EXPECT_TRUE(isDirectory((root / "link").string() + "/"));
    EXPECT_FALSE(isDirectory(root / "fileLink"));
    EXPECT_FALSE(isDirectory(root / "dangling"));
    EXPECT_FALSE(isDirectory(root / "missing"));
    EXPECT_FALSE(isDirectory(""));
    // remove_all deletes the links themselves, not what they point at.
    fs::remove_all(root);
}

} // namespace

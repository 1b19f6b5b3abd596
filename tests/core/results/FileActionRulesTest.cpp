#include "core/results/FileActionRules.h"

#include "support/EnumPrinting.h"

#include <gtest/gtest.h>

namespace {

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
    DuplicateRow& rec = list.push_back("/home/u/tree/d/", "v.txt", 13);
    rec.size = 42;
    rec.modified = -5;
    rec.changed = 1'700'000'000'123'456'789;
    list.setIdentity(rec, {2049, 77});
    const FileRecord record = fileRecordOf(list, rec);
    EXPECT_EQ(record.listedFolder, "/home/u/tree/");
    EXPECT_EQ(record.below, "d/v.txt");
    EXPECT_EQ(record.id, (FileIdentity{2049, 77}));
    EXPECT_EQ(record.size, 42);
    EXPECT_EQ(record.dosModified, -5);
    EXPECT_EQ(record.changed, 1'700'000'000'123'456'789);
    EXPECT_EQ(listedPath(record), rec.fullPath());
}

TEST(FileActionRules, TypedNamesAndPrefixes) {
    using namespace std::string_literals;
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
        rec.state = state;
        rec.listRow = no;
        EXPECT_EQ(takesPartInBatch(rec), takes) << static_cast<int>(state) << " " << no;
    }
}

} // namespace

#include "core/results/CheckRules.h"

#include "core/platform/DosDateTime.h"

#include <gtest/gtest.h>

namespace {

struct Row {
    int64_t group;
    int32_t image;
    int64_t modified = 0;
};

DuplicateList listOf(const std::vector<Row>& rows) {
    DuplicateList list;
    int n = 0;
    for (const Row& row : rows) {
        DuplicateRow& rec = list.push_back("/d/", "f" + std::to_string(n++));
        rec.groupId = row.group;
        rec.state = row.image;
        rec.checked = row.image == 1;
        rec.modified = row.modified;
    }
    return list;
}

// The state of each row; a row in state 0 or 1 must carry the matching check mark.
std::vector<int32_t> states(const DuplicateList& list) {
    std::vector<int32_t> out;
    for (const DuplicateRow& rec : list) {
        if (rec.state == 0 || rec.state == 1) {
            EXPECT_EQ(rec.checked, rec.state == 1) << rec.name();
        }
        out.push_back(rec.state);
    }
    return out;
}

std::vector<int32_t> after(void (*rule)(DuplicateList&), const std::vector<Row>& rows) {
    DuplicateList list = listOf(rows);
    rule(list);
    return states(list);
}

int64_t at(int hour) {
    return packDosDateTime({2023, 5, 1, hour, 0, 0});
}

TEST(CheckRules, AllNoneInverseLeaveActedOnRowsAlone) {
    // Rows acted on keep their state and their check mark, whatever the rule.
    const std::vector<Row> rows = {{1, 0}, {1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 6}, {2, 0}};
    EXPECT_EQ(after(checkEveryRow, rows), (std::vector<int32_t>{1, 1, 2, 3, 4, 6, 1}));
    EXPECT_EQ(after(uncheckEveryRow, rows), (std::vector<int32_t>{0, 0, 2, 3, 4, 6, 0}));
    EXPECT_EQ(after(invertEveryCheck, rows), (std::vector<int32_t>{1, 0, 2, 3, 4, 6, 1}));

    DuplicateList list = listOf(rows);
    auto acted = std::next(list.begin(), 3);
    acted->checked = true; // renamed while checked
    uncheckEveryRow(list);
    EXPECT_TRUE(acted->checked);
}

TEST(CheckRules, HiddenRowsChangeLikeShownOnes) {
    DuplicateList list = listOf({{1, 0}, {1, 0}});
    list.front().listRow = -1;
    checkEveryRow(list);
    EXPECT_EQ(states(list), (std::vector<int32_t>{1, 1}));
}

TEST(CheckRules, AllButFirstOfEachGroup) {
    // Found A, B, C, D: listed B, D, C, A; B stays unchecked.
    EXPECT_EQ(after(checkAllButFirstOfEachGroup, {{7, 1}, {7, 0}, {7, 0}, {7, 1}, {3, 1}, {3, 1}}),
              (std::vector<int32_t>{0, 1, 1, 1, 0, 1}));
}

TEST(CheckRules, AllButFirstKeepsTheFirstFileThatStillExists) {
    const std::vector<std::pair<std::vector<Row>, std::vector<int32_t>>> cases = {
        // The first row deleted or recycled: the next copy is kept.
        {{{1, 6}, {1, 0}, {1, 0}}, {6, 0, 1}},
        {{{1, 2}, {1, 1}, {1, 1}}, {2, 0, 1}},
        {{{1, 6}, {1, 2}, {1, 1}, {1, 0}}, {6, 2, 0, 1}},
        // A renamed or moved first row still exists elsewhere: every other copy may go.
        {{{1, 3}, {1, 0}, {1, 0}}, {3, 1, 1}},
        {{{1, 4}, {1, 1}}, {4, 1}},
        // Every file of the group gone: no check anywhere, states kept.
        {{{1, 6}, {1, 2}, {2, 0}, {2, 0}}, {6, 2, 0, 1}},
    };
    for (const auto& [rows, expected] : cases) {
        EXPECT_EQ(after(checkAllButFirstOfEachGroup, rows), expected);
    }
}

TEST(CheckRules, InverseAfterAllButFirstChecksTheFirstRows) {
    DuplicateList list = listOf({{4, 0}, {4, 0}, {4, 1}, {2, 1}, {2, 0}});
    checkAllButFirstOfEachGroup(list);
    invertEveryCheck(list);
    EXPECT_EQ(states(list), (std::vector<int32_t>{1, 0, 0, 1, 0}));
}

TEST(CheckRules, OldestAndNewestOfEachGroup) {
    const std::vector<Row> rows = {
        {1, 1, at(10)}, {1, 0, at(9)}, {1, 1, at(11)}, {2, 0, at(8)}, {2, 1, at(12)}};
    EXPECT_EQ(after(checkOldestOfEachGroup, rows), (std::vector<int32_t>{0, 1, 0, 1, 0}));
    EXPECT_EQ(after(checkNewestOfEachGroup, rows), (std::vector<int32_t>{0, 0, 1, 0, 1}));
}

TEST(CheckRules, EqualTimesTheLastRowWins) {
    const std::vector<Row> rows = {
        {1, 0, at(9)}, {1, 0, at(10)}, {1, 0, at(9)}, {1, 0, at(10)}, {1, 0, at(9)}};
    EXPECT_EQ(after(checkOldestOfEachGroup, rows), (std::vector<int32_t>{0, 0, 0, 0, 1}));
    EXPECT_EQ(after(checkNewestOfEachGroup, rows), (std::vector<int32_t>{0, 0, 0, 1, 0}));
}

TEST(CheckRules, ActedOnRowsTakePartInTheChoice) {
    // The oldest file is already deleted: nothing of its group is checked.
    EXPECT_EQ(after(checkOldestOfEachGroup, {{1, 1, at(10)}, {1, 6, at(8)}, {1, 1, at(9)}}),
              (std::vector<int32_t>{0, 6, 0}));
    EXPECT_EQ(after(checkNewestOfEachGroup, {{1, 0, at(10)}, {1, 3, at(12)}, {1, 0, at(11)}}),
              (std::vector<int32_t>{0, 3, 0}));
}

TEST(CheckRules, TimesFrom2044OnAreNegativeAndOldest) {
    const int64_t y2044 = static_cast<int32_t>(packDosDateTime({2044, 1, 1, 0, 0, 0}));
    ASSERT_LT(y2044, 0);
    const std::vector<Row> rows = {{1, 0, at(10)}, {1, 0, y2044}, {1, 0, at(9)}};
    EXPECT_EQ(after(checkOldestOfEachGroup, rows), (std::vector<int32_t>{0, 1, 0}));
    EXPECT_EQ(after(checkNewestOfEachGroup, rows), (std::vector<int32_t>{1, 0, 0}));
}

} // namespace

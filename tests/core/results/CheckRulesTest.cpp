#include "core/results/CheckRules.h"

#include "core/platform/DosDateTime.h"
#include "support/EnumPrinting.h"

#include <gtest/gtest.h>

namespace {

// Short names keep the tables readable.
constexpr RowState U = RowState::Unchecked;
constexpr RowState C = RowState::Checked;
constexpr RowState T = RowState::MovedToTrash;
constexpr RowState R = RowState::Renamed;
constexpr RowState M = RowState::MovedToFolder;
constexpr RowState D = RowState::Deleted;

using States = std::vector<RowState>;

struct Row {
    int64_t group;
    RowState state;
    int64_t modified = 0;
};

DuplicateList listOf(const std::vector<Row>& rows) {
    DuplicateList list;
    int n = 0;
    for (const Row& row : rows) {
        DuplicateRow& rec = list.push_back("/d/", "f" + std::to_string(n++), 1);
        rec.groupId = row.group;
        rec.state = row.state;
        rec.modified = row.modified;
    }
    return list;
}

States states(const DuplicateList& list) {
    States out;
    for (const DuplicateRow& rec : list) {
        out.push_back(rec.state);
    }
    return out;
}

States after(void (*rule)(DuplicateList&), const std::vector<Row>& rows) {
    DuplicateList list = listOf(rows);
    rule(list);
    return states(list);
}

int64_t at(int hour) {
    return packDosDateTime({2023, 5, 1, hour, 0, 0});
}

TEST(CheckRules, AllNoneInverseLeaveActedOnRowsAlone) {
    // Rows acted on keep their state and their check mark, whatever the rule.
    const std::vector<Row> rows = {{1, U}, {1, C}, {1, T}, {1, R}, {2, M}, {2, D}, {2, U}};
    EXPECT_EQ(after(checkEveryRow, rows), (States{C, C, T, R, M, D, C}));
    EXPECT_EQ(after(uncheckEveryRow, rows), (States{U, U, T, R, M, D, U}));
    EXPECT_EQ(after(invertEveryCheck, rows), (States{C, U, T, R, M, D, C}));

    DuplicateList list = listOf(rows);
    uncheckEveryRow(list);
    for (const DuplicateRow& rec : list) {
        EXPECT_EQ(rec.checked(), !isUntouched(rec.state)) << rec.name();
    }
}

TEST(CheckRules, HiddenRowsChangeLikeShownOnes) {
    DuplicateList list = listOf({{1, U}, {1, U}});
    list.front().listRow = -1;
    checkEveryRow(list);
    EXPECT_EQ(states(list), (States{C, C}));
}

TEST(CheckRules, AllButFirstOfEachGroup) {
    // Found A, B, C, D: listed B, D, C, A; B stays unchecked.
    EXPECT_EQ(after(checkAllButFirstOfEachGroup, {{7, C}, {7, U}, {7, U}, {7, C}, {3, C}, {3, C}}),
              (States{U, C, C, C, U, C}));
}

TEST(CheckRules, AllButFirstKeepsTheFirstFileThatStillExists) {
    const std::vector<std::pair<std::vector<Row>, States>> cases = {
        // The first row deleted or recycled: the next copy is kept.
        {{{1, D}, {1, U}, {1, U}}, {D, U, C}},
        {{{1, T}, {1, C}, {1, C}}, {T, U, C}},
        {{{1, D}, {1, T}, {1, C}, {1, U}}, {D, T, U, C}},
        // A renamed or moved first row still exists elsewhere: every other copy may go.
        {{{1, R}, {1, U}, {1, U}}, {R, C, C}},
        {{{1, M}, {1, C}}, {M, C}},
        // Every file of the group gone: no check anywhere, states kept.
        {{{1, D}, {1, T}, {2, U}, {2, U}}, {D, T, U, C}},
    };
    for (const auto& [rows, expected] : cases) {
        EXPECT_EQ(after(checkAllButFirstOfEachGroup, rows), expected);
    }
}

TEST(CheckRules, InverseAfterAllButFirstChecksTheFirstRows) {
    DuplicateList list = listOf({{4, U}, {4, U}, {4, C}, {2, C}, {2, U}});
    checkAllButFirstOfEachGroup(list);
    invertEveryCheck(list);
    EXPECT_EQ(states(list), (States{C, U, U, C, U}));
}

TEST(CheckRules, OldestAndNewestOfEachGroup) {
    const std::vector<Row> rows = {
        {1, C, at(10)}, {1, U, at(9)}, {1, C, at(11)}, {2, U, at(8)}, {2, C, at(12)}};
    EXPECT_EQ(after(checkOldestOfEachGroup, rows), (States{U, C, U, C, U}));
    EXPECT_EQ(after(checkNewestOfEachGroup, rows), (States{U, U, C, U, C}));
}

TEST(CheckRules, EqualTimesTheLastRowWins) {
    const std::vector<Row> rows = {
        {1, U, at(9)}, {1, U, at(10)}, {1, U, at(9)}, {1, U, at(10)}, {1, U, at(9)}};
    EXPECT_EQ(after(checkOldestOfEachGroup, rows), (States{U, U, U, U, C}));
    EXPECT_EQ(after(checkNewestOfEachGroup, rows), (States{U, U, U, C, U}));
}

TEST(CheckRules, OldestAndNewestChooseAmongUntouchedRowsAndKeepACopy) {
    const struct {
        std::vector<Row> rows;
        States oldest;
        States newest;
    } cases[] = {
        // A deleted or recycled extreme: the choice falls on the untouched rows.
        {{{1, C, at(10)}, {1, D, at(8)}, {1, C, at(9)}}, {U, D, C}, {C, D, U}},
        {{{1, U, at(10)}, {1, T, at(12)}, {1, U, at(11)}}, {C, T, U}, {U, T, C}},
        // A moved or renamed extreme is acted on already; its file still counts as a copy.
        {{{1, M, at(8)}, {1, U, at(9)}, {1, U, at(10)}}, {M, C, U}, {M, U, C}},
        {{{1, U, at(10)}, {1, R, at(12)}, {1, C, at(11)}}, {C, R, U}, {U, R, C}},
        {{{1, M, at(8)}, {1, C, at(9)}}, {M, C}, {M, C}},
        // The only file of a group still there is never checked.
        {{{1, T, at(10)}, {1, C, at(8)}, {1, D, at(11)}}, {T, U, D}, {T, U, D}},
        {{{1, D, at(9)}, {1, U, at(10)}, {2, U, at(5)}, {2, U, at(6)}}, {D, U, C, U}, {D, U, U, C}},
        // Every row acted on: nothing changes.
        {{{1, M, at(8)}, {1, R, at(9)}}, {M, R}, {M, R}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(after(checkOldestOfEachGroup, c.rows), c.oldest);
        EXPECT_EQ(after(checkNewestOfEachGroup, c.rows), c.newest);
    }
}

TEST(CheckRules, TimesFrom2044OnAreNegativeAndOldest) {
    const int64_t y2044 = static_cast<int32_t>(packDosDateTime({2044, 1, 1, 0, 0, 0}));
    ASSERT_LT(y2044, 0);
    const std::vector<Row> rows = {{1, U, at(10)}, {1, U, y2044}, {1, U, at(9)}};
    EXPECT_EQ(after(checkOldestOfEachGroup, rows), (States{U, C, U}));
    EXPECT_EQ(after(checkNewestOfEachGroup, rows), (States{C, U, U}));
}

} // namespace

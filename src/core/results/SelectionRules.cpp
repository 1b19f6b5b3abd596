/*
 * Check-mark commands over the duplicate list: check, uncheck or invert everything, or apply
 * per-group rules. forEachGroup hands each run of equal groupNum to a rule as a first-to-last
 * range. setCheck changes only rows whose image is 0 or 1, so a row already acted on keeps its
 * image and its check.
 */
#include "core/results/SelectionRules.h"

#include <algorithm>

namespace {

using Row = TDupList::iterator;

void setCheck(GMyRec& rec, bool check) {
    if (rec.image == 0 || rec.image == 1) {
        rec.check = check;
        rec.image = check ? 1 : 0;
    }
}

template <typename Fn> void forEachGroup(TDupList& list, Fn fn) {
    for (Row first = list.begin(); first != list.end();) {
        Row last = std::next(first);
        while (last != list.end() && last->groupNum == first->groupNum) {
            ++last;
        }
        fn(first, last);
        first = last;
    }
}

bool fileExists(const GMyRec& rec) {
    return rec.image == 0 || rec.image == 1 || rec.image == 3 || rec.image == 4;
}

// Of equal times the row further down wins.
Row oldestOrNewest(Row first, Row last, bool oldest) {
    Row chosen = first;
    for (Row it = std::next(first); it != last; ++it) {
        // Because of <= and >=, a later equal time replaces the one chosen; with oldest, times 5,
        // 3, 3 pick the third row.
        if (oldest ? it->modified <= chosen->modified : it->modified >= chosen->modified) {
            chosen = it;
        }
    }
    return chosen;
}

// Only the chosen row is checked and the rest of its group are unchecked; if the chosen row's
// image is not 0 or 1, setCheck leaves it alone and the group ends with no checked row.
void checkOnly(TDupList& list, bool oldest) {
    forEachGroup(list, [oldest](Row first, Row last) {
        const Row chosen = oldestOrNewest(first, last, oldest);
        for (Row it = first; it != last; ++it) {
            setCheck(*it, it == chosen);
        }
    });
}

} // namespace

void CheckAll(TDupList& list) {
    for (GMyRec& rec : list) {
        setCheck(rec, true);
    }
}

void UncheckAll(TDupList& list) {
    for (GMyRec& rec : list) {
        setCheck(rec, false);
    }
}

void InvertChecks(TDupList& list) {
    for (GMyRec& rec : list) {
        setCheck(rec, !rec.check);
    }
}

void CheckAllButFirst(TDupList& list) {
    forEachGroup(list, [](Row first, Row last) {
        // A group whose files are all gone has no row left in state 0 or 1 to check.
        const Row kept = std::find_if(first, last, fileExists);
        // The first row whose file still exists stays unchecked and all rows after it are checked,
        // even rows that come before it in the group.
        for (Row it = first; it != last; ++it) {
            setCheck(*it, it != kept);
        }
    });
}

void CheckOldest(TDupList& list) {
    checkOnly(list, true);
}

void CheckNewest(TDupList& list) {
    checkOnly(list, false);
}

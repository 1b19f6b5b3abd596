#include "core/results/CheckRules.h"

#include <algorithm>

namespace {

using Row = DuplicateList::iterator;

void setCheck(DuplicateRow& duplicate, bool check) {
    if (isUntouched(duplicate.state)) {
        duplicate.state = check ? RowState::Checked : RowState::Unchecked;
    }
}

template <typename Fn> void forEachGroup(DuplicateList& list, Fn fn) {
    for (Row first = list.begin(); first != list.end();) {
        Row last = std::next(first);
        while (last != list.end() && last->groupId == first->groupId) {
            ++last;
        }
        fn(first, last);
        first = last;
    }
}

bool fileExists(const DuplicateRow& duplicate) {
    return !isFileGone(duplicate.state);
}

// Only a row no action has touched can be chosen; of equal times the row further down wins.
// `last` when the group has no such row.
Row oldestOrNewest(Row first, Row last, bool oldest) {
    Row chosen = last;
    for (Row it = first; it != last; ++it) {
        if (isUntouched(it->state) &&
            (chosen == last ||
             (oldest ? it->modified <= chosen->modified : it->modified >= chosen->modified))) {
            chosen = it;
        }
    }
    return chosen;
}

void checkOnly(DuplicateList& list, bool oldest) {
    forEachGroup(list, [oldest](Row first, Row last) {
        // As with all but the first: the group keeps at least one file that still exists.
        const bool keepsACopy = std::count_if(first, last, fileExists) >= 2;
        const Row chosen = keepsACopy ? oldestOrNewest(first, last, oldest) : last;
        for (Row it = first; it != last; ++it) {
            setCheck(*it, it == chosen);
        }
    });
}

} // namespace

void checkEveryRow(DuplicateList& list) {
    for (DuplicateRow& duplicate : list) {
        setCheck(duplicate, true);
    }
}

void uncheckEveryRow(DuplicateList& list) {
    for (DuplicateRow& duplicate : list) {
        setCheck(duplicate, false);
    }
}

void invertEveryCheck(DuplicateList& list) {
    for (DuplicateRow& duplicate : list) {
        setCheck(duplicate, !duplicate.checked());
    }
}

void checkAllButFirstOfEachGroup(DuplicateList& list) {
    forEachGroup(list, [](Row first, Row last) {
        // A group whose files are all gone has no untouched row left to check.
        const Row kept = std::find_if(first, last, fileExists);
        for (Row it = first; it != last; ++it) {
            setCheck(*it, it != kept);
        }
    });
}

void checkOldestOfEachGroup(DuplicateList& list) {
    checkOnly(list, true);
}

void checkNewestOfEachGroup(DuplicateList& list) {
    checkOnly(list, false);
}

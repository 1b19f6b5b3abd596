/*
 * Stamps each row's place and display group in a single walk; the group number rises wherever the
 * next row's groupId differs, so groups are runs of equal groupId.
 */
#include "core/results/ResultRows.h"

void numberRows(DuplicateList& list, bool resetStates) {
    int64_t row = 0;
    int64_t group = 1;
    for (auto it = list.begin(); it != list.end(); ++it) {
        it->listRow = row++;
        if (resetStates) {
            it->state = RowState::Unchecked;
        }
        it->shownGroup = group;
        const auto next = std::next(it);
        if (next != list.end() && next->groupId != it->groupId) {
            ++group;
        }
    }
}

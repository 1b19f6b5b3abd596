#include "core/results/ResultRows.h"

void NumberRows(TDupList& list, bool resetStates) {
    int64_t row = 0;
    int64_t group = 1;
    for (auto it = list.begin(); it != list.end(); ++it) {
        it->No = row++;
        if (resetStates) {
            it->image = 0;
        }
        it->groupNum2 = group;
        const auto next = std::next(it);
        if (next != list.end() && next->groupNum != it->groupNum) {
            ++group;
        }
    }
}

#pragma once

#include "core/results/DuplicateList.h"

// The check rules of the result list. They work on every row, shown or hidden, but change
// only untouched rows (Unchecked or Checked); a group is a run of rows with the same
// `groupId`.

void checkEveryRow(DuplicateList& list);
void uncheckEveryRow(DuplicateList& list);
void invertEveryCheck(DuplicateList& list);

// In each group the first row whose file still exists (not trashed or deleted) stays unchecked
// and every other row is checked, so no group loses its last copy.
void checkAllButFirstOfEachGroup(DuplicateList& list);

// In each group only the untouched row with the least (greatest) `modified` is checked, of
// equal times the last one; a group with fewer than two files that still exist gets no check.
void checkOldestOfEachGroup(DuplicateList& list);
void checkNewestOfEachGroup(DuplicateList& list);

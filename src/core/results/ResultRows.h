#pragma once

#include "core/results/DuplicateList.h"

// Numbers the rows of the duplicate list from its head: `listRow` from 0, and one display group
// number per run of equal `groupId`, from 1. With resetStates every row becomes unchecked,
// as after a scan.
void numberRows(DuplicateList& list, bool resetStates);

#pragma once

#include "core/results/DuplicateList.h"

#include <string>
#include <string_view>
#include <vector>

// The filter text as a pattern: trimmed, then only the letters a to z upper-cased.
std::string filterPattern(std::string_view text);

// True when some contiguous part of Name matches the whole of Mask: "?" is one character,
// "*" any run of characters, anything else itself; an empty mask matches every name. Both
// are UTF-8 and compared byte for byte; "?" takes one whole character.
bool matchWildcard(std::string_view name, std::string_view mask);

// Shows the rows whose upper-cased name matches the pattern: they are numbered from 0 and
// their groups get display numbers from 1; every other row is hidden (`listRow` -1) and keeps
// its display number. `shown` receives the shown rows in list order.
void filterRows(DuplicateList& list, std::string_view pattern, std::vector<DuplicateRow*>& shown);

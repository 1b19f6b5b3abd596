#pragma once

#include "core/results/DuplicateList.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// One slice of a pie as the chart window adds it.
struct PieSlice {
    std::string label;
    int64_t value = 0;

    bool operator==(const PieSlice&) const = default;
};

// The text after a name's last "."; the whole name without a "."; empty after a final ".".
std::string extensionOf(std::string_view name);

// The type pie: up to 12 extensions by row count, largest first (ties go to the extension met
// first in the list), then "Other(r)" for the rest when there are more than 12. Extensions
// that differ only in the letters a-z count as one, named as first met.
std::vector<PieSlice> typeSlices(const DuplicateList& list, int64_t duplicateCount);

// The count and size pies; a total of 0 is taken as 1 so that the pie can be drawn.
std::vector<PieSlice> countSlices(int64_t scannedCount, int64_t duplicateCount);
std::vector<PieSlice> sizeSlices(int64_t totalScannedSize, int64_t duplicateSize);

// The texts under the count and size pies.
std::string countsLabelText(int64_t scannedCount, int64_t duplicateCount);
std::string sizesLabelText(int64_t totalScannedSize, int64_t duplicateSize, char decimalSeparator);

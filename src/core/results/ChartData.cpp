/*
 * Builds the labelled slices and caption texts for the result window's three pies: file types
 * among the duplicate rows, duplicate against scanned file counts, and duplicate against scanned
 * sizes. The type pie counts extensions in one pass over the list in first-met order, sorts them
 * by count, and folds everything past the twelfth into one remainder slice.
 */
#include "core/results/ChartData.h"

#include "core/settings/SizeText.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr size_t kShownTypes = 12;

// Only ASCII a-z are upper-cased, so accented letters stay distinct. The folded text is just the
// lookup key: "jpg" then "JPG" make one entry named "jpg" with count 2.
std::string foldedAtoZ(std::string s) {
    for (char& c : s) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return s;
}

struct ExtEntry {
    std::string name;
    int64_t count = 0;
};

// Entries in the order their extensions were first met; the index finds an entry without a
// walk over the table, which a scan with many distinct extensions would make slow.
std::vector<ExtEntry> countExtensions(const DuplicateList& list) {
    std::vector<ExtEntry> table;
    std::unordered_map<std::string, size_t> index;
    for (const DuplicateRow& duplicate : list) {
        std::string ext = extensionOf(duplicate.name());
        const auto [it, added] = index.try_emplace(foldedAtoZ(ext), table.size());
        if (added) {
            table.push_back({std::move(ext), 1});
        } else {
            ++table[it->second].count;
        }
    }
    return table;
}

} // namespace

std::string extensionOf(std::string_view name) {
    // rfind finds the last dot: "a.tar.gz" gives "gz", "README" gives "README", and "x." gives an
    // empty string.
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

std::vector<PieSlice> typeSlices(const DuplicateList& list, int64_t duplicateCount) {
    std::vector<ExtEntry> table = countExtensions(list);
    if (table.empty()) {
        return {{"No duplicate file", 0}};
    }
    // A stable sort keeps equal counts in the order first met.
    std::stable_sort(table.begin(), table.end(),
                     [](const ExtEntry& a, const ExtEntry& b) { return a.count > b.count; });
    std::vector<PieSlice> slices;
    int64_t shown = 0;
    for (size_t i = 0; i < std::min(kShownTypes, table.size()); ++i) {
        slices.push_back(
            {table[i].name + "(" + std::to_string(table[i].count) + ")", table[i].count});
        shown += table[i].count;
    }
    if (table.size() > kShownTypes) {
        // The remainder comes from duplicateCount, not from summing the table: with 100 duplicates
        // and the top twelve adding up to 90, the slice reads Other(10).
        const int64_t rest = duplicateCount - shown;
        slices.push_back({"Other(" + std::to_string(rest) + ")", rest});
    }
    return slices;
}

std::vector<PieSlice> countSlices(int64_t scannedCount, int64_t duplicateCount) {
    const int64_t total = scannedCount == 0 ? 1 : scannedCount;
    return {{"Duplicate Files", duplicateCount}, {"Not Duplicate Files", total - duplicateCount}};
}

std::vector<PieSlice> sizeSlices(int64_t totalScannedSize, int64_t duplicateSize) {
    const int64_t total = totalScannedSize == 0 ? 1 : totalScannedSize;
    return {{"Duplicate Files", duplicateSize}, {"Not Duplicate Files", total - duplicateSize}};
}

std::string countsLabelText(int64_t scannedCount, int64_t duplicateCount) {
    return std::to_string(scannedCount) + " files scanned\r\n" + std::to_string(duplicateCount) +
           " files duplicate";
}

std::string sizesLabelText(int64_t totalScannedSize, int64_t duplicateSize, char decimalSeparator) {
    return sizeText(totalScannedSize, decimalSeparator) + "filse scanned \r\n" +
           sizeText(duplicateSize, decimalSeparator) + "files duplicate";
}

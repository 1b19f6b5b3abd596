#include "core/results/ChartData.h"

#include "core/settings/SizeText.h"

#include <algorithm>
#include <unordered_map>

namespace {

constexpr size_t kShownTypes = 12;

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
    for (const DuplicateRow& rec : list) {
        std::string ext = ExtensionOf(rec.name());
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

std::string ExtensionOf(std::string_view name) {
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(dot + 1));
}

std::vector<PieSlice> typeSlices(const DuplicateList& list, int64_t DuplicateCount) {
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
        const int64_t rest = DuplicateCount - shown;
        slices.push_back({"Other(" + std::to_string(rest) + ")", rest});
    }
    return slices;
}

std::vector<PieSlice> CountSlices(int64_t ScannedCount, int64_t DuplicateCount) {
    const int64_t total = ScannedCount == 0 ? 1 : ScannedCount;
    return {{"Duplicate Files", DuplicateCount}, {"Not Duplicate Files", total - DuplicateCount}};
}

std::vector<PieSlice> SizeSlices(int64_t TotalScannedSize, int64_t DuplicateSize) {
    const int64_t total = TotalScannedSize == 0 ? 1 : TotalScannedSize;
    return {{"Duplicate Files", DuplicateSize}, {"Not Duplicate Files", total - DuplicateSize}};
}

std::string CountsLabelText(int64_t ScannedCount, int64_t DuplicateCount) {
    return std::to_string(ScannedCount) + " files scanned\r\n" + std::to_string(DuplicateCount) +
           " files duplicate";
}

std::string SizesLabelText(int64_t TotalScannedSize, int64_t DuplicateSize, char decimalSeparator) {
    return sizeText(TotalScannedSize, decimalSeparator) + "filse scanned \r\n" +
           sizeText(DuplicateSize, decimalSeparator) + "files duplicate";
}

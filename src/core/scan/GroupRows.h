#pragma once

#include "core/results/DuplicateList.h"
#include "core/scan/KeptFiles.h"

#include <unordered_map>
#include <vector>

// Puts matched files into the duplicate list and counts them.
//
// Invariant: groups are contiguous, newest group first. A new group's rows are the later
// file's, then the earlier file's; each later member goes directly behind the group's first
// row, so files A, B, C, D of one group read B, D, C, A.
class GroupRows {
public:
    GroupRows(CompareMode mode, ScanResults& results, const KeptFiles& files);

    // File x matched the distinct file r; fileCrc is what the group shows as its checksum, -1
    // for "-".
    void group(const KeptFile& x, KeptFile& r, int64_t fileCrc);

private:
    DuplicateRow& fill(DuplicateRow& g, const KeptFile& f, int32_t groupNum);
    const RowFolder* rowFolder(uint32_t folder);

    const CompareMode mode;
    ScanResults& results;
    const KeptFiles& files;
    std::vector<DuplicateRow*> groupHeads;                     // the first row of each group
    std::unordered_map<uint32_t, const RowFolder*> rowFolders; // the list's entry of each folder
};

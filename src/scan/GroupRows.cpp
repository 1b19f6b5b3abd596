/*
 * Turns each match into rows of the duplicate list and keeps the group counters. The first match
 * of a distinct file opens a group with both rows at the list's front. Later matches insert after
 * that group's head row. Folder path strings are built once per folder and shared by all rows.
 */
#include "scan/GroupRows.h"

#include "platform/DosDateTime.h"

GroupRows::GroupRows(ScanResults& r, const KeptFiles& f) : results(r), files(f) {}

void GroupRows::group(const KeptFile& x, KeptFile& r, int64_t fileCrc) {
    ScanCounters& counters = results.counters;
    counters.DuplicateSize += x.size;
    TDupList& list = results.DupList;
    // Group numbers run 1, 2, 3…, so group n's head sits at groupHeads[n − 1].
    if (r.groupNum == -1) {
        ++counters.GroupCount;
        r.groupNum = counters.GroupCount;
        fill(list.push_front(rowFolder(r.folder), r.name), r, r.groupNum, fileCrc);
        fill(list.push_front(rowFolder(x.folder), x.name), x, r.groupNum, fileCrc);
        // After both pushes the front row is x's, so later duplicates land between x's row and
        // r's.
        groupHeads.push_back(list.begin());
        counters.DuplicateCount += 2;
    } else {
        const auto head = groupHeads[static_cast<size_t>(r.groupNum - 1)];
        fill(list.insert_after(head, rowFolder(x.folder), x.name), x, r.groupNum, fileCrc);
        ++counters.DuplicateCount;
    }
}

void GroupRows::fill(GMyRec& g, const KeptFile& f, int64_t groupNum, int64_t fileCrc) {
    g.size = f.size;
    g.CRC = fileCrc;
    if (f.tags != kNone) {
        results.DupList.setTags(g, files.tagSets[f.tags]);
    }
    g.modified = DosDateTimeOfFileTime(f.mtime);
    g.groupNum = groupNum;
}

const FolderPath& GroupRows::rowFolder(uint32_t folder) {
    // The first lookup of a folder creates an empty entry, which is filled once here.
    FolderPath& path = rowFolders[folder];
    if (!path) {
        path = std::make_shared<const std::string>(files.folders.path(folder));
    }
    return path;
}

#include "core/scan/GroupRows.h"

#include "core/platform/DosDateTime.h"

GroupRows::GroupRows(CompareMode m, ScanResults& r, const KeptFiles& f)
    : mode(m), results(r), files(f) {}

// A failure half-way (out of memory, say) leaves the list and the counters as they were, so
// that a scan that ends on it shows no group of one file. Once the windows have taken the list,
// nothing is added.
void GroupRows::group(const KeptFile& x, KeptFile& r, int64_t fileCrc) {
    const std::lock_guard guard(results.lock);
    if (results.taken) {
        return;
    }
    ScanCounters& counters = results.counters;
    DuplicateList& list = results.duplicates;
    const bool newGroup = r.groupId == -1;
    const auto groupId = newGroup ? static_cast<int32_t>(counters.groupCount + 1) : r.groupId;
    const size_t rowsBefore = list.size();
    try {
        if (newGroup) {
            fill(list.push_front(rowFolder(r.folder), files.name(r)), r, groupId);
            groupHeads.push_back(
                &fill(list.push_front(rowFolder(x.folder), files.name(x)), x, groupId));
        } else {
            DuplicateRow& head = *groupHeads[static_cast<size_t>(groupId - 1)];
            fill(list.insert_after(head, rowFolder(x.folder), files.name(x)), x, groupId);
        }
        // The files of a group have one content in the modes that show a checksum.
        if (fileCrc != -1) {
            list.setGroupCrc(groupId, static_cast<uint32_t>(fileCrc));
        }
    } catch (...) {
        list.dropRowsAddedAfter(rowsBefore);
        if (newGroup && groupHeads.size() == static_cast<size_t>(groupId)) {
            groupHeads.pop_back();
        }
        throw;
    }
    r.groupId = groupId;
    counters.groupCount += newGroup ? 1 : 0;
    counters.duplicateCount += newGroup ? 2 : 1;
    counters.duplicateSize += x.size;
}

DuplicateRow& GroupRows::fill(DuplicateRow& g, const KeptFile& f, int32_t groupNum) {
    g.size = f.size;
    g.changed = f.changed;
    if (mode == CompareMode::Mp3Tag) {
        results.duplicates.setTags(g, files.tagSets[f.probesOrTags]);
    }
    g.modified = dosDateTimeOfFileTime(fullTime(f.mtime));
    g.groupId = groupNum;
    results.duplicates.setIdentity(g, files.listed(f).id);
    return g;
}

// The listed folder is the top folder the walk started from.
const RowFolder* GroupRows::rowFolder(uint32_t folder) {
    const RowFolder*& entry = rowFolders[folder];
    if (!entry) {
        const FolderTree& tree = files.folders;
        entry = results.duplicates.folder(tree.path(folder), tree.topPathLength(folder));
    }
    return entry;
}

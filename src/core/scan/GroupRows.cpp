#include "core/scan/GroupRows.h"

#include "core/platform/DosDateTime.h"

GroupRows::GroupRows(CompareMode m, ScanResults& r, const KeptFiles& f)
    : mode(m), results(r), files(f) {}

void GroupRows::group(const KeptFile& x, KeptFile& r, int64_t fileCrc) {
    ScanCounters& counters = results.counters;
    counters.duplicateSize += x.size;
    DuplicateList& list = results.duplicates;
    if (r.groupId == -1) {
        ++counters.groupCount;
        r.groupId = static_cast<int32_t>(counters.groupCount);
        fill(list.push_front(rowFolder(r.folder), files.name(r)), r, r.groupId);
        groupHeads.push_back(
            &fill(list.push_front(rowFolder(x.folder), files.name(x)), x, r.groupId));
        counters.duplicateCount += 2;
    } else {
        DuplicateRow& head = *groupHeads[static_cast<size_t>(r.groupId - 1)];
        fill(list.insert_after(head, rowFolder(x.folder), files.name(x)), x, r.groupId);
        ++counters.duplicateCount;
    }
    // The files of a group have one content in the modes that show a checksum.
    if (fileCrc != -1) {
        list.setGroupCrc(r.groupId, static_cast<uint32_t>(fileCrc));
    }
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
const ListFolder* GroupRows::rowFolder(uint32_t folder) {
    const ListFolder*& entry = rowFolders[folder];
    if (!entry) {
        const FolderTree& tree = files.folders;
        entry = results.duplicates.folder(tree.path(folder), tree.topPathLength(folder));
    }
    return entry;
}

#pragma once

#include "core/platform/DeviceTable.h"
#include "core/platform/FileRead.h"
#include "core/platform/NameArena.h"
#include "core/results/DuplicateList.h"
#include "core/scan/ContentHash.h"
#include "core/scan/FolderTree.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The files of one scan that passed the filters, as the comparisons need them. Plain data:
// the parts of the walk that read and change it are FileComparer, CandidateIndex and
// BatchProbeRunner.

inline constexpr uint32_t kNone = UINT32_MAX;

// A modification time in 32 bits: seconds from two days before 1980 began in any time zone,
// clamped. The MS-DOS date-time the rows show covers 1980 to 2107 only, so the clamping
// changes none of them, and the rows of the files never grouped need not be reckoned at all.
inline constexpr int64_t kTimeBase = 315532800 - 2 * 86400;

inline uint32_t compactTime(int64_t t) {
    return static_cast<uint32_t>(std::clamp<int64_t>(t - kTimeBase, 0, UINT32_MAX));
}

inline int64_t fullTime(uint32_t t) {
    return kTimeBase + t;
}

// A file that passed the filters: a distinct file, or in the content modes a file whose
// comparisons are still to come. Kept small: a scan may hold one per file.
struct KeptFile {
    uint64_t inode = 0;
    int64_t size = 0;
    int64_t changed = 0; // the status-change time the listing saw, for the row
    NameArena::Ref name = 0;
    uint32_t folder = 0;
    uint32_t mtime = 0;            // compactTime of the modification time
    int32_t groupId = -1;          // the group formed round this file; -1 while none
    uint32_t next = kNone;         // the next older distinct file under the same index hash
    uint32_t nextInBucket = kNone; // content modes: the next older distinct file of its key
    uint32_t probesOrTags =
        kNone;           // content modes: its probe set, once planned; MP3 tag mode: its tags
    uint16_t device = 0; // in the table of devices
    bool distinct = false;
    bool relinked = false; // its probes go deeper: it moves to another index chain afterwards
};
static_assert(sizeof(KeptFile) == 56);

// What the probes of a file read so far, folded into one value: two files agree in all
// their probes exactly when their fingerprints are equal.
struct ProbeSet {
    ContentDigest fingerprint;
    uint32_t wholeCrc = 0; // the whole file's CRC-32, when the last probe read the whole file
    uint8_t planned = 0;   // how many probes are planned: read, or being read in this stage
    bool ok = true;        // every probe read so far was read
};

// Invariant: records are numbered in walk order, so that an older file always has the
// smaller number; a number changes only when the files of a content batch that matched are
// dropped, and then every reference to it follows (FileComparer::dropMatched).
struct KeptFiles {
    explicit KeptFiles(FolderTree& tree) : folders(tree) {}

    FolderTree& folders;
    std::deque<KeptFile> records;
    NameArena names;
    DeviceTable devices;
    std::deque<std::shared_ptr<const Mp3Tags>> tagSets;
    std::deque<ProbeSet> probeSets;
    std::vector<uint32_t> newProbeOwners; // the file of each probe set planned in this batch

    KeptFile& operator[](uint32_t r) { return records[r]; }
    const KeptFile& operator[](uint32_t r) const { return records[r]; }
    uint32_t count() const { return static_cast<uint32_t>(records.size()); }

    const char* name(const KeptFile& r) const { return names.at(r.name); }

    std::string fullPath(const KeptFile& r) const { return folders.path(r.folder) + name(r); }

    // What the folder's listing saw of the file.
    ListedFile listed(const KeptFile& r) const { return {{devices.at(r.device), r.inode}, r.size}; }

    // Content modes only: the MP3 tag mode keeps the index of the file's tags in the same place.
    const ProbeSet* probesOf(const KeptFile& r) const {
        return r.probesOrTags == kNone ? nullptr : &probeSets[r.probesOrTags];
    }
    const Mp3Tags& tagsOf(const KeptFile& r) const { return *tagSets[r.probesOrTags]; }
};

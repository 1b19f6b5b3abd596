#pragma once

#include "platform/FileRead.h"
#include "scan/ContentHash.h"
#include "scan/FolderTree.h"
#include "scan/ScanState.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The files of one scan that passed the filters, as the comparisons need them. Plain data:
// the parts of the walk that read and change it are FileComparer, CandidateIndex and
// ContentProbing.

inline constexpr uint32_t kNone = UINT32_MAX;

// A file that passed the filters: a distinct file, or in the content modes a file whose
// comparisons are still to come. Kept small: a scan holds one per file.
struct KeptFile {
    std::string_view name; // followed by a zero byte
    FileIdentity id;
    int64_t size = 0;
    int64_t mtime = 0;
    int64_t groupNum = -1; // the group formed round this file; -1 while none
    uint32_t folder = 0;
    uint32_t next = kNone;         // the next older distinct file under the same index hash
    uint32_t probes = kNone;       // its content probes, when it shares a key with another file
    uint32_t tags = kNone;         // mode 7
    uint32_t nextInBucket = kNone; // content modes: the next older distinct file of its key
    bool distinct = false;
};

// What the probes of a file read so far, folded into one value: two files agree in all
// their probes exactly when their fingerprints are equal.
struct ProbeSet {
    ContentDigest fingerprint;
    uint32_t wholeCrc = 0; // the whole file's CRC-32, when the last probe read the whole file
    uint8_t planned = 0;   // how many probes are planned: read, or being read in this stage
    bool ok = true;        // every probe read so far was read
};

// Names of many files, stored end to end in large blocks instead of one allocation each;
// each is followed by a zero byte, for the system calls that take it.
class NameArena {
public:
    std::string_view store(std::string_view name) {
        const size_t bytes = name.size() + 1;
        if (blocks.empty() || used + bytes > blockSize) {
            blocks.push_back(std::make_unique<char[]>(std::max(blockSize, bytes)));
            used = 0;
        }
        char* at = blocks.back().get() + used;
        std::copy(name.begin(), name.end(), at);
        at[name.size()] = '\0';
        used += bytes;
        return {at, name.size()};
    }

private:
    static constexpr size_t blockSize = 256 * 1024;
    std::vector<std::unique_ptr<char[]>> blocks;
    size_t used = 0;
};

// Invariant: records are numbered in walk order, and a record's number never changes, so
// that an older file always has the smaller number.
struct KeptFiles {
    explicit KeptFiles(FolderTree& tree) : folders(tree) {}

    FolderTree& folders;
    std::deque<KeptFile> records;
    NameArena names;
    std::deque<std::shared_ptr<const Mp3Tags>> tagSets;
    std::deque<ProbeSet> probeSets;

    KeptFile& operator[](uint32_t r) { return records[r]; }
    const KeptFile& operator[](uint32_t r) const { return records[r]; }
    uint32_t count() const { return static_cast<uint32_t>(records.size()); }

    std::string fullPath(const KeptFile& r) const {
        std::string path = folders.path(r.folder);
        path += r.name;
        return path;
    }

    const ProbeSet* probesOf(const KeptFile& r) const {
        return r.probes == kNone ? nullptr : &probeSets[r.probes];
    }
};

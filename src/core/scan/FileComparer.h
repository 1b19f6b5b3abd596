#pragma once

#include "core/results/DuplicateList.h"
#include "core/scan/BatchProbeRunner.h"
#include "core/scan/CandidateIndex.h"
#include "core/scan/ChecksumWorker.h"
#include "core/scan/GroupRows.h"
#include "core/scan/KeptFiles.h"
#include "core/scan/ProgressListener.h"

#include <chrono>
#include <unordered_map>
#include <vector>

// Compares each file that passed the filters with the distinct files met before it, newest
// first, and groups it with the first that matches or makes it a distinct file.
//
// Each compare mode's match is an equality of file properties (name, size, tags, content), so
// a file can match at most one distinct file met before it: the candidates are found through
// CandidateIndex, and the groups, their row order and every counter come out as a walk over
// all distinct files would give them. In the content modes the files are kept in a batch
// until the walk asks for them to be compared, so that their probes can be read together.
//
// Invariant: files are compared in walk order, each once; a file that matched keeps no place
// among the candidates.
class FileComparer {
public:
    FileComparer(const ScanOptions& options, FolderTree& folders, ScanResults& results,
                 CrcSlot& crc, ProgressListener& host);

    KeptFiles& kept() { return files; }

    // Takes the newest file that passed the filters.
    void add(const KeptFile& file);
    // Content modes: compares the files kept since the last batch.
    void comparePending();

private:
    bool decide(uint32_t keptFile, int64_t fileCrc);
    void dropMatched(uint32_t first);
    template <typename Renumber> void dropUnownedProbes(Renumber renumber);
    bool matches(const KeptFile& candidate, const KeptFile& x);
    int64_t shownCrc(const KeptFile& x) const;
    void refreshBeforeContentTest(const KeptFile& x);
    bool sameWorkerChecksum(const KeptFile& candidate, const KeptFile& x);
    const CrcReply& workerChecksum(const KeptFile& r);

    const CompareMode mode;
    ScanResults& results;
    CrcSlot& crc;
    ProgressListener& host;
    KeptFiles files;
    CandidateIndex index;
    BatchProbeRunner probeRunner;
    GroupRows rows;
    uint32_t batchFirst = 0; // content modes: the first file kept since the last batch
    bool batchDecided = false;
    // One file (device and inode) is read by the worker once, whatever names it has.
    std::unordered_map<FileIdentity, CrcReply, FileIdentityHash> workerReplies;
    std::chrono::steady_clock::time_point lastRefresh{};
};

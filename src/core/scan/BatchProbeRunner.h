#pragma once

#include "core/scan/CandidateIndex.h"
#include "core/scan/KeptFiles.h"
#include "core/scan/ProbePlan.h"
#include "core/scan/ProgressListener.h"

#include <atomic>
#include <cstdint>
#include <span>
#include <vector>

// Groups of files stored one after another, so that many small groups cost no allocation
// each: group i holds files[ends[i - 1]] up to files[ends[i]].
struct FileGroups {
    std::vector<uint32_t> files;
    std::vector<size_t> ends;

    // Ends the group of the files added since the last one; one of fewer than two files is
    // dropped.
    void close();
    bool empty() const { return ends.empty(); }
    template <typename Each> void forEach(Each each) const {
        size_t begin = 0;
        for (size_t end : ends) {
            each(std::span<const uint32_t>(files.data() + begin, end - begin));
            begin = end;
        }
    }
};

// Reads, stage by stage and on several threads, the probes of the kept files of a batch that
// share their key with another file (of the batch, or a distinct file of an earlier one).
//
// Invariant: each probe of a file is read at most once in a scan, and only while the file's
// probes so far agree with another file's; a distinct file whose probes go deeper is moved
// to its new index chain.
class BatchProbeRunner {
public:
    BatchProbeRunner(CompareMode mode, KeptFiles& files, CandidateIndex& index,
                     ProgressListener& host, const ScanCounters& counters,
                     const std::atomic<bool>& stop);

    // The batch: the kept files from `first` on.
    void probeSharedKeys(uint32_t first);

private:
    FileGroups sharedKeyGroups(uint32_t first) const;
    void plan(uint32_t keptFile, int stage);
    FileGroups agreeingGroups(const FileGroups& groups, int stage) const;
    void runProbes(const std::vector<uint32_t>& tasks, int stage);
    void reportProgress(const std::vector<uint32_t>& tasks, size_t done);

    const CompareMode mode;
    KeptFiles& files;
    CandidateIndex& index;
    ProgressListener& host;
    const ScanCounters& counters;
    const std::atomic<bool>& stop;
    // Distinct files of earlier batches planned deeper, with their index hash before.
    std::vector<std::pair<uint32_t, uint64_t>> relinked;
};

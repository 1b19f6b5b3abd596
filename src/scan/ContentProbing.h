#pragma once

#include "scan/CandidateIndex.h"
#include "scan/KeptFiles.h"
#include "scan/ScanHost.h"

#include <atomic>
#include <cstdint>
#include <vector>

// Which probe a file takes at each stage of its comparison; a later stage runs only among
// files whose earlier probes all agree with another file's.
enum class Probe : uint8_t { None, Whole, Prefix, Head, Middle, Tail };

inline constexpr int64_t kInMemoryMax = 1000000; // modes 3 and 4: the worker reads larger files
inline constexpr int64_t kSampledAbove = 10000000;

Probe ProbeAt(int mode, int64_t size, int stage);

// Modes 3 and 4 above 1,000,000 bytes: the checksum worker reads both whole files.
bool NeedsWorker(int mode, int64_t size);

// Reads, stage by stage and on several threads, the probes of the kept files of a batch that
// share their key with another file (of the batch, or a distinct file of an earlier one).
//
// Invariant: each probe of a file is read at most once in a scan, and only while the file's
// probes so far agree with another file's; a distinct file whose probes go deeper is moved
// to its new index chain.
class ContentProbing {
public:
    ContentProbing(int mode, KeptFiles& files, CandidateIndex& index, ScanHost& host,
                   const ScanCounters& counters, const std::atomic<bool>& stop);

    void probeSharedKeys(const std::vector<uint32_t>& batch);

private:
    using Groups = std::vector<std::vector<uint32_t>>;

    Groups sharedKeyGroups(const std::vector<uint32_t>& batch) const;
    void plan(KeptFile& r, int stage);
    Groups agreeingGroups(Groups& groups, int stage) const;
    void runProbes(const std::vector<uint32_t>& tasks, int stage);
    void reportProgress(const std::vector<uint32_t>& tasks, size_t done);

    const int mode;
    KeptFiles& files;
    CandidateIndex& index;
    ScanHost& host;
    const ScanCounters& counters;
    const std::atomic<bool>& stop;
};

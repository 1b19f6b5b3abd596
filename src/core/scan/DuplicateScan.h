#pragma once

// The duplicate scan, stage by stage:
//   1. Walk: FolderWalker lists each top folder depth first, FolderPrefetch reading folders
//      ahead on several threads and FolderTree holding their descriptors; DuplicateScan counts
//      each file and lets those through that pass the filters (ScanFilters).
//   2. Candidate groups: FileComparer keeps each file (KeptFiles), and CandidateIndex finds the
//      earlier distinct files it may match by what the compare mode compares.
//   3. Probes (content modes, in batches): BatchProbeRunner reads the prefix, samples or whole
//      content (FileProbes, in the order ProbePlan gives) only of files that share their key
//      with another file, a further stage only while the earlier ones agree.
//   4. Checksums: in the Name+CRC and CRC modes, two files above 1,000,000 bytes are called
//      equal only once the ChecksumWorker has read both whole (requested through CrcSlot).
//   5. Rows: GroupRows puts each file that matched into the DuplicateList of ScanResults, in
//      groups, and counts them.

#include "core/results/DuplicateList.h"
#include "core/scan/ChecksumWorker.h"
#include "core/scan/FolderWalker.h"
#include "core/scan/ProgressListener.h"

#include <functional>
#include <memory>
#include <string>

// One duplicate scan's folder walk and comparisons. The driver resets the results (see
// resetScanResults), makes one DuplicateScan, calls scanTopFolder for each top folder, and
// destroys the walk, which disposes of the distinct-file list; all on one thread, while the
// windows may take the results at any time (takeScanResults). The options are copied when the
// walk is made, so a change of settings during a scan does not change its filters.
class DuplicateScan {
public:
    DuplicateScan(const ScanOptions& options, ScanResults& results, CrcSlot& crc,
                  ProgressListener& host, WalkTestHooks hooks = {});
    ~DuplicateScan();
    DuplicateScan(const DuplicateScan&) = delete;
    DuplicateScan& operator=(const DuplicateScan&) = delete;

    // Walks one folder tree (with or without a trailing "/") and compares its files.
    void scanTopFolder(const std::string& folder);

private:
    struct Impl;
    std::unique_ptr<Impl> impl;
};

// What the driver resets before a scan: the duplicate list, the counters, the stop flag.
void resetScanResults(ScanResults& results);

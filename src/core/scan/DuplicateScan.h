#pragma once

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

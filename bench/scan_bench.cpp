// Headless duplicate scan: scan_bench [--mode N] [--speed N] [--groups FILE] FOLDER...
// Prints one last line: scanned=.. duplicates=.. groups=.. dupsize=.. seconds=.. peak_rss_kb=..
#include "ProcessStatus.h"
#include "QuietProgressListener.h"
#include "core/results/ResultRows.h"
#include "core/scan/ChecksumWorker.h"
#include "core/scan/DuplicateScan.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

// Exit status 2 covers an unknown option, a missing folder and a mode number that gives no mode.
int usage() {
    std::fprintf(stderr, "usage: scan_bench [--mode N] [--speed N] [--groups FILE] FOLDER...\n");
    return 2;
}

// A blank line is written only where the next row's groupId differs, so each group prints as one
// block only if its rows are adjacent in the list.
void writeGroups(const DuplicateList& list, const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    for (auto it = list.begin(); it != list.end(); ++it) {
        out << it->fullPath() << '\n';
        const auto next = std::next(it);
        if (next == list.end() || next->groupId != it->groupId) {
            out << '\n';
        }
    }
}

} // namespace

int main(int argc, char** argv) {
    ScanOptions options; // a fresh settings file's values; scopes and type filters are off
    // compareModeOf may give no mode for a number it does not know; that case ends in usage below.
    std::optional<CompareMode> mode = options.compareMode;
    std::string groupsFile;
    std::vector<std::string> folders;
    for (int i = 1; i < argc; ++i) {
        // An option given as the last argument has no value, so it falls to the '-' branch and
        // gives usage.
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--mode") == 0 && hasValue) {
            mode = compareModeOf(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--speed") == 0 && hasValue) {
            options.scanSpeed = static_cast<ScanSpeed>(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--groups") == 0 && hasValue) {
            groupsFile = argv[++i];
        } else if (argv[i][0] == '-') {
            return usage();
        } else {
            folders.emplace_back(argv[i]);
        }
    }
    if (folders.empty() || !mode) {
        return usage();
    }
    options.compareMode = *mode;

    ScanResults results;
    CrcSlot slot;
    ChecksumWorker worker(slot);
    QuietProgressListener host;
    // Timing starts before resetScanResults, so the reset is included in the seconds printed.
    const auto start = std::chrono::steady_clock::now();
    resetScanResults(results);
    {
        // The scan is scoped so it is destroyed before numberRows runs and before the timing ends.
        DuplicateScan walk(options, results, slot, host);
        for (const std::string& folder : folders) {
            walk.scanTopFolder(folder);
        }
    }
    numberRows(results.duplicates, true);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!groupsFile.empty()) {
        writeGroups(results.duplicates, groupsFile);
    }
    const ScanCounters& c = results.counters;
    std::printf(
        "scanned=%lld duplicates=%lld groups=%lld dupsize=%lld seconds=%.3f peak_rss_kb=%ld\n",
        (long long)c.scannedCount, (long long)c.duplicateCount, (long long)c.groupCount,
        (long long)c.duplicateSize, seconds, statusKib("VmHWM:"));
    return 0;
}

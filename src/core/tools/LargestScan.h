#pragma once

#include "core/platform/FileOps.h"
#include "core/platform/FolderReading.h"
#include "core/results/ChartData.h"
#include "core/scan/FolderWalker.h"
#include "core/scan/ProgressListener.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

// One entry of the table of largest files; empty while its path is empty.
struct LargestFileEntry {
    int64_t size = 0;
    std::string path;        // the full path, folder and name
    size_t listedLength = 0; // how much of the path is the folder the walk started from
    FileIdentity id;
    int32_t dosModified = 0; // MS-DOS date-time of the modification time
    int64_t changed = 0;     // status-change time (changeTimeOf)

    // What the list holds of the file, for the re-check before acting on it.
    FileRecord record() const;
};

// The table sizes the window offers, by item of its size box.
inline constexpr std::array<int32_t, 5> kLargestTopNChoices = {10, 50, 100, 200, 500};
inline constexpr size_t kTopFilesSlots = 501;

// The largest-files scan: the fixed table of the largest files met, and the counters the list
// and the charts show. A LargestWalk fills it.
class LargestScan {
public:
    int32_t topN = 0; // table size: slots 0 to topN - 1 are used
    std::vector<std::string> extensions;
    bool allTypes = false;
    int64_t filesScanned = 0; // files met, of every type
    int64_t totalSize = 0;    // bytes of every file met
    int64_t listedSize = 0;   // bytes of the listed files
    int32_t filesListed = 0;  // listed files

    // Counters to zero and every slot emptied; the table takes the current topN.
    void reset();

    // Offers a file met in `folder` (ending with "/"; its first `listedLength` bytes are the
    // folder the walk started from): it takes the slot of the smallest entry (the lowest such
    // slot) when it is strictly larger, so that among equal sizes the file met first keeps its
    // place.
    void offerFile(std::string_view folder, size_t listedLength, const FolderEntry& file);

    // The filled slots from slot 0, largest first, equal sizes in slot order; sets
    // filesListed and adds their sizes to listedSize.
    std::vector<LargestFileEntry> fillTopList();

private:
    friend class LargestWalk;

    bool hasWantedType(std::string_view name) const;
    bool takes(int64_t fileSize) const { return tableSize > 0 && fileSize > table[smallest].size; }
    void findSmallest();

    std::array<LargestFileEntry, kTopFilesSlots> table;
    size_t tableSize = 0;
    size_t smallest = 0; // the slot offerFile would replace
};

// One walk of a folder tree for the largest files, on the thread that calls scanFolder, while
// another thread may take what it has found so far at any moment (take), whether the walk is
// still inside a system call or not: the walk changes the table and the counters under a lock,
// and nothing once they are taken.
class LargestWalk {
public:
    // With the table size and the type of `chosen`, from an empty table and zero counters.
    explicit LargestWalk(LargestScan chosen);

    // Walks the folder tree (see FolderWalker): folders whose name begins with "." are left
    // out, and a folder that cannot be read is skipped. The stop flag is tested at the start of
    // every folder; every 100th file met is shown with the count.
    void scanFolder(const std::string& dir, ProgressListener& host, const std::atomic<bool>& stop,
                    WalkTestHooks hooks = {});

    // The table and the counters as they are now.
    LargestScan take();

private:
    std::mutex lock;
    bool taken = false;
    LargestScan scan;
};

// "1000 files scaned"
std::string scannedText(int64_t largestScanned);

// The extension the type test takes: from the last "." of the name, the dot included;
// empty for a name without one.
std::string_view largestExtensionOf(std::string_view name);

// The two pies of the chart window: "Other" first, then "Largest".
struct LargestCharts {
    std::vector<PieSlice> count; // "Num of Files"
    std::vector<PieSlice> size;  // "Size of Files"
};

LargestCharts largestChartSlices(const LargestScan& scan, char decimalSeparator);

// Headless largest-files scan:
//   largest_bench [--top N] [--type any|documents|pictures|compressed|video|music]
//                 [--rows FILE] FOLDER
// Prints one last line: scanned=.. found=.. total=.. listed=.. seconds=.. peak_rss_kb=..
#include "ProcessStatus.h"
#include "QuietProgressListener.h"
#include "core/tools/LargestScan.h"
#include "core/tools/TypeLists.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>

namespace {

int usage() {
    std::fprintf(stderr, "usage: largest_bench [--top N] "
                         "[--type any|documents|pictures|compressed|video|music] "
                         "[--rows FILE] FOLDER\n");
    return 2;
}

// The built-in list of a type name; nothing for "any".
std::optional<std::string> typeList(const std::string& type) {
    // Looks up the type name's position in `names` and returns the built-in list at that position
    // in tab order. For example, "pictures" is at index 1, so the second list is returned.
    const TypeLists lists;
    const char* names[] = {"documents", "pictures", "compressed", "video", "music"};
    for (int i = 0; i < 5; ++i) {
        if (type == names[i]) {
            return *lists.inTabOrder()[i];
        }
    }
    return std::nullopt;
}

} // namespace

int main(int argc, char** argv) {
    LargestScan scan;
    scan.topN = 50;
    std::string type = "any";
    std::string rowsFile;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--top") == 0 && hasValue) {
            scan.topN = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--type") == 0 && hasValue) {
            type = argv[++i];
        } else if (std::strcmp(argv[i], "--rows") == 0 && hasValue) {
            rowsFile = argv[++i];
        } else if (argv[i][0] == '-' || !folder.empty()) {
            return usage();
        } else {
            folder = argv[i];
        }
    }
    const std::optional<std::string> list = typeList(type);
    // The top count must lie between 0 and 500. A type name that is neither a known list nor "any"
    // gives no list, so it is rejected here.
    if (folder.empty() || scan.topN < 0 || scan.topN > 500 || (!list && type != "any")) {
        return usage();
    }
    // With no list, every file type counts. Otherwise the scan keeps only the extensions parsed
    // from the list's text.
    scan.allTypes = !list;
    if (list) {
        scan.extensions = splitTypeText(*list);
    }

    QuietProgressListener host;
    // Nothing sets this flag, so the walk always runs to the end of the folder.
    const std::atomic<bool> stop{false};
    const auto start = std::chrono::steady_clock::now();
    // The walk works from the scan's settings, and take() hands back the scan with its counts
    // filled in. The measured time also covers building the top list.
    LargestWalk walk(scan);
    walk.scanFolder(folder, host, stop);
    scan = walk.take();
    const std::vector<LargestFileEntry> rows = scan.fillTopList();
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;

    if (!rowsFile.empty()) {
        std::ofstream out(rowsFile, std::ios::binary);
        // One row per line: the size, a tab, then the path.
        for (const LargestFileEntry& row : rows) {
            out << row.size << '\t' << row.path << '\n';
        }
    }
    // peak_rss_kb is this process's own VmHWM, or -1 when /proc/self/status has no such line.
    std::printf("scanned=%lld found=%d total=%lld listed=%lld seconds=%.3f peak_rss_kb=%ld\n",
                static_cast<long long>(scan.filesScanned), scan.filesListed,
                static_cast<long long>(scan.totalSize), static_cast<long long>(scan.listedSize),
                seconds.count(), statusKib("VmHWM:"));
    return 0;
}

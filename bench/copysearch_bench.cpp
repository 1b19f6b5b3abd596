// Headless copy search: copysearch_bench [--mode N] [--hits FILE] TARGET FOLDER...
// Prints one last line: scanned=.. hits=.. seconds=..
#include "core/scan/ChecksumWorker.h"
#include "core/tools/CopySearchWalk.h"

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

namespace {

// Keeps each hit as its folder and name joined into one string, in the order hits are reported.
// Folder errors go to stderr as the reason followed by the folder. File, checksum and progress
// updates are dropped.
class QuietHost : public CopySearchHost {
public:
    std::vector<std::string> hits;

    void showFile(const std::string&) override {}
    void gettingCrc(const std::string&) override {}
    void setProgress(int) override {}
    void hit(const CopyHit& hit) override { hits.push_back(hit.folder + hit.name); }
    void folderError(const std::string& reason, const std::string& folder) override {
        std::fprintf(stderr, "%s %s\n", reason.c_str(), folder.c_str());
    }
};

// Exits with 2, which keeps bad arguments apart from the 1 used when the target cannot be read.
int usage() {
    std::fprintf(stderr, "usage: copysearch_bench [--mode N] [--hits FILE] TARGET FOLDER...\n");
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    auto mode = CopySearchMode::Crc;
    std::string hitsFile;
    std::vector<std::string> paths;
    // An option takes the next argument only when one follows. So a trailing "--mode" falls into
    // the '-' branch and ends in usage.
    for (int i = 1; i < argc; ++i) {
        const bool hasValue = i + 1 < argc;
        if (std::strcmp(argv[i], "--mode") == 0 && hasValue) {
            // atoi gives 0 for non-numeric text. An unknown mode is caught below, where
            // searchModeName returns an empty name for it.
            mode = static_cast<CopySearchMode>(std::atoi(argv[++i]));
        } else if (std::strcmp(argv[i], "--hits") == 0 && hasValue) {
            hitsFile = argv[++i];
        } else if (argv[i][0] == '-') {
            return usage();
        } else {
            paths.emplace_back(argv[i]);
        }
    }
    // The first path is the target and every later path is a folder to search, so at least two
    // paths are needed.
    if (paths.size() < 2 || searchModeName(mode).empty()) {
        return usage();
    }
    const std::string target = paths.front();
    const std::vector<std::string> folders(paths.begin() + 1, paths.end());

    CrcSlot slot;
    ChecksumWorker worker(slot);
    QuietHost host;
    std::atomic<bool> stopped{false};
    // The clock starts before the target is read, so in content modes the seconds include that
    // read.
    const auto start = std::chrono::steady_clock::now();
    CopyTarget copyTarget = targetOf(target);
    // Only modes that compare content read the target into the slot first. `stopped` is never set,
    // so neither this read nor the walk is stopped early.
    if (modeComparesContent(mode) &&
        !readTargetContent(copyTarget, target, slot, stopped, host).ok()) {
        std::fprintf(stderr, "%s could not be read\n", target.c_str());
        return 1;
    }
    CopySearchWalk walk(mode, copyTarget, slot, stopped, host);
    walk.searchFolders(folders);
    const double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    if (!hitsFile.empty()) {
        std::ofstream out(hitsFile, std::ios::binary);
        for (const std::string& hit : host.hits) {
            out << hit << '\n';
        }
    }
    // scanned is the walk's count of files it met, not the number of hits.
    std::printf("scanned=%lld hits=%zu seconds=%.3f\n", (long long)walk.filesMet, host.hits.size(),
                seconds);
    return 0;
}

// What acting on a result list costs.
// - The batch delete and the batch trash of 10,000 checked files through the result window
//   (offscreen), every question answered "Yes to All" and the action log on, beside `rm` of
//   the same number of files in the same run; each the best of three, on fresh files.
// - The name filter and each check rule on 100,000 and on 1,000,000 rows, each the best of a
//   few single applications, once with the list warm in the processor's caches and once with
//   the caches emptied before each application (as after the user's pause between two
//   commands).
// Prints the figures, the ratios, and as its last line:
//   files=10000 delete_s=.. rm_s=.. trash_s=.. filter_rows=1000000 filter_s=.. rules_s=..
//   (rules_s: the six rules one after another)
#include "BenchApplication.h"
#include "core/results/ActionLogFolder.h"
#include "core/results/CheckRules.h"
#include "core/results/NameFilter.h"
#include "gui/results/ResultActions.h"
#include "gui/results/ResultModel.h"

#include <QApplication>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <random>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

// ---- batch file actions -------------------------------------------------------------------

constexpr int kFiles = 10'000;
constexpr int kFilesPerFolder = 100;
constexpr int kActionRepeats = 3;

double secondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Fresh small files in folders of a hundred; duplicates come in pairs of one name.
std::vector<std::string> makeFiles(const std::string& root) {
    std::vector<std::string> paths;
    for (int i = 0; i < kFiles; ++i) {
        const std::string folder = root + "/" + std::to_string(i / kFilesPerFolder) + "/";
        std::filesystem::create_directories(folder);
        paths.push_back(folder + "file" + std::to_string(i / 2) + ".dat");
        const int fd = ::open(paths.back().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0 || ::write(fd, "duplicate content", 17) != 17 || ::close(fd) != 0) {
            std::perror(paths.back().c_str());
            std::exit(1);
        }
    }
    return paths;
}

// Lists the files as a scan of `root` would and checks every row.
void listChecked(Application& app, const std::string& root, const std::vector<std::string>& paths) {
    DuplicateList& list = app.results().rows();
    app.results().beginScan();
    for (size_t i = 0; i < paths.size(); ++i) {
        const size_t slash = paths[i].rfind('/');
        DuplicateRow& rec = listRow(list, paths[i].substr(0, slash + 1), paths[i].substr(slash + 1),
                                    root.size() + 1);
        rec.groupId = static_cast<int64_t>(i / 2);
    }
    app.results().showNewScanResult();
    app.results().checkAll();
}

size_t leftOf(const std::vector<std::string>& paths) {
    return static_cast<size_t>(std::count_if(paths.begin(), paths.end(), [](const std::string& p) {
        return std::filesystem::exists(std::filesystem::symlink_status(p));
    }));
}

double timeBatch(Application& app, const std::string& root, void (ResultActions::*batch)()) {
    const std::vector<std::string> paths = makeFiles(root);
    listChecked(app, root, paths);
    const auto start = std::chrono::steady_clock::now();
    (app.resultActions().*batch)();
    const double seconds = secondsSince(start);
    if (leftOf(paths) != 0) {
        std::fprintf(stderr, "batch left %zu files\n", leftOf(paths));
        std::exit(1);
    }
    return seconds;
}

// One `rm` for all the files, as a user would remove them by hand.
double timeRm(const std::string& root) {
    const std::vector<std::string> paths = makeFiles(root);
    std::vector<char*> argv{const_cast<char*>("rm"), const_cast<char*>("-f")};
    for (const std::string& path : paths) {
        argv.push_back(const_cast<char*>(path.c_str()));
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    int status = 0;
    if (::posix_spawnp(&pid, "rm", nullptr, nullptr, argv.data(), environ) != 0 ||
        ::waitpid(pid, &status, 0) != pid || status != 0) {
        std::fprintf(stderr, "rm failed\n");
        std::exit(1);
    }
    const double seconds = secondsSince(start);
    if (leftOf(paths) != 0) {
        std::fprintf(stderr, "rm left files\n");
        std::exit(1);
    }
    return seconds;
}

struct ActionFigures {
    double deleteSeconds = 1e9;
    double rmSeconds = 1e9;
    double trashSeconds = 1e9;
};

ActionFigures measureActions(int& argc, char** argv) {
    // Settings, trash and action log of this run stay in the scratch folder.
    const std::string root = scratchHome("/tmp/ferrowind-actions-bench-XXXXXX");
    std::filesystem::create_directories(root + "/data");

    ActionFigures figures;
    {
        QApplication qt(argc, argv);
        Application app(std::make_unique<BenchDialogs>(Dialogs::Button::YesToAll),
                        std::make_unique<NoDesktop>());
        app.createWindows();
        std::filesystem::create_directories(actionLogFolder());
        app.settings().change([&](StoredSettings& s) { s.flags.logFileResolve = true; });
        for (int k = 0; k < kActionRepeats; ++k) {
            figures.deleteSeconds =
                std::min(figures.deleteSeconds,
                         timeBatch(app, root + "/files", &ResultActions::deleteChecked));
            figures.rmSeconds = std::min(figures.rmSeconds, timeRm(root + "/files"));
            figures.trashSeconds =
                std::min(figures.trashSeconds,
                         timeBatch(app, root + "/files", &ResultActions::moveCheckedToTrash));
        }
        app.results().beginScan();
    }
    std::filesystem::remove_all(root);
    std::printf("files=%d delete_s=%.4f (%.1f us/file) rm_s=%.4f (%.1f us/file) trash_s=%.4f "
                "(%.1f us/file) ratio_delete_rm=%.2f ratio_trash_rm=%.2f\n",
                kFiles, figures.deleteSeconds, figures.deleteSeconds / kFiles * 1e6,
                figures.rmSeconds, figures.rmSeconds / kFiles * 1e6, figures.trashSeconds,
                figures.trashSeconds / kFiles * 1e6, figures.deleteSeconds / figures.rmSeconds,
                figures.trashSeconds / figures.rmSeconds);
    return figures;
}

// ---- name filter and check rules ----------------------------------------------------------

constexpr int kRepeats = 7;

struct Rule {
    const char* name;
    void (*apply)(DuplicateList&);
};
// Named as the result window's methods that run them.
constexpr Rule kRules[] = {{"selectAll", checkEveryRow},
                           {"unselect", uncheckEveryRow},
                           {"inverse", invertEveryCheck},
                           {"selectAllExceptFirst", checkAllButFirstOfEachGroup},
                           {"SelectOldestFolders", checkOldestOfEachGroup},
                           {"SelectNewestFolders", checkNewestOfEachGroup}};
constexpr size_t kRuleCount = std::size(kRules);

// A list as a content scan leaves it: groups of two to five rows, a few hundred rows per
// folder, camera-style names of several types, modification times over twenty years.
DuplicateList makeList(size_t rows) {
    static const char* const kTypes[] = {".jpg", ".mp3", ".pdf", ".docx", ".txt", ".mkv"};
    std::mt19937_64 random(1);
    DuplicateList list;
    std::string folder;
    int64_t group = 0;
    size_t left = 0;
    for (size_t i = 0; i < rows; ++i) {
        if (i % 300 == 0) {
            folder = "/home/user/archive/" + std::to_string(i / 300) + "/";
        }
        if (left == 0) {
            ++group;
            left = 2 + random() % 4;
        }
        --left;
        const std::string name = "IMG_" + std::to_string(20000000 + random() % 9999999) + "_" +
                                 std::to_string(i) + kTypes[random() % std::size(kTypes)];
        DuplicateRow& rec = list.push_back(folder, name, 1);
        rec.groupId = group;
        rec.modified = static_cast<int32_t>(random()); // years 1980 to 2107, some negative
        rec.state = random() % 10 == 0 ? RowState::Deleted : RowState::Unchecked;
    }
    return list;
}

// Far larger than any processor cache.
void evictCaches() {
    static std::vector<char> other(size_t{256} << 20);
    for (size_t i = 0; i < other.size(); i += 64) {
        ++other[i];
    }
}

double bestSeconds(const std::function<void()>& once, bool cold) {
    double best = 1e9;
    for (int k = 0; k < kRepeats; ++k) {
        if (cold) {
            evictCaches();
        }
        const auto start = std::chrono::steady_clock::now();
        once();
        best = std::min(
            best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

struct Figures {
    double filter = 0;
    double rules[kRuleCount] = {};
    double rulesTotal() const {
        double sum = 0;
        for (double s : rules) {
            sum += s;
        }
        return sum;
    }
};

Figures measure(DuplicateList& list, bool cold) {
    std::vector<DuplicateRow*> shown;
    const std::string pattern = filterPattern("img_2?1*.mp3");
    Figures figures;
    figures.filter = bestSeconds([&] { filterRows(list, pattern, shown); }, cold);
    for (size_t r = 0; r < kRuleCount; ++r) {
        figures.rules[r] = bestSeconds([&] { kRules[r].apply(list); }, cold);
    }
    std::printf("rows=%zu caches=%s shown=%zu filter_s=%.6f", list.size(),
                cold ? "emptied" : "warm", shown.size(), figures.filter);
    for (size_t r = 0; r < kRuleCount; ++r) {
        std::printf(" %s_s=%.6f", kRules[r].name, figures.rules[r]);
    }
    std::printf("\n");
    return figures;
}

void printRatios(const char* caches, const Figures& small, const Figures& large) {
    std::printf("ratio_1m_100k caches=%s filter=%.1f", caches, large.filter / small.filter);
    for (size_t r = 0; r < kRuleCount; ++r) {
        std::printf(" %s=%.1f", kRules[r].name, large.rules[r] / small.rules[r]);
    }
    std::printf(" rules=%.1f\n", large.rulesTotal() / small.rulesTotal());
}

} // namespace

int main(int argc, char** argv) {
    const ActionFigures actions = measureActions(argc, argv);
    DuplicateList smallList = makeList(100'000);
    const Figures small = measure(smallList, false);
    const Figures smallCold = measure(smallList, true);
    DuplicateList largeList = makeList(1'000'000);
    const Figures large = measure(largeList, false);
    const Figures largeCold = measure(largeList, true);
    printRatios("warm", small, large);
    printRatios("emptied", smallCold, largeCold);
    std::printf("files=%d delete_s=%.4f rm_s=%.4f trash_s=%.4f filter_rows=1000000 "
                "filter_s=%.6f rules_s=%.6f\n",
                kFiles, actions.deleteSeconds, actions.rmSeconds, actions.trashSeconds,
                large.filter, large.rulesTotal());
    return 0;
}

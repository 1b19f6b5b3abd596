// What acting on a result list costs: the name filter and each check rule on 100,000 and on
// 1,000,000 rows, each the best of a few single applications, once with the list warm in
// the processor's caches and once with the caches emptied before each application (as
// after the user's pause between two commands).
// Prints one line per list size and cache state, the ratios, and as its last line:
//   filter_rows=1000000 filter_s=.. rules_s=..   (rules_s: the six rules one after another)
#include "results/NameFilter.h"
#include "results/SelectionRules.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int kRepeats = 7;

struct Rule {
    const char* name;
    void (*apply)(TDupList&);
};
// Named as the result window's methods that run them.
constexpr Rule kRules[] = {{"selectAll", CheckAll},
                           {"unselect", UncheckAll},
                           {"inverse", InvertChecks},
                           {"selectAllExceptFirst", CheckAllButFirst},
                           {"SelectOldestFolders", CheckOldest},
                           {"SelectNewestFolders", CheckNewest}};
constexpr size_t kRuleCount = std::size(kRules);

// A list as a content scan leaves it: groups of two to five rows, a few hundred rows per
// folder, camera-style names of several types, modification times over twenty years.
TDupList makeList(size_t rows) {
    static const char* const kTypes[] = {".jpg", ".mp3", ".pdf", ".docx", ".txt", ".mkv"};
    std::mt19937_64 random(1);
    TDupList list;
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
        GMyRec& rec = list.push_back(folder, name);
        rec.groupNum = group;
        rec.modified = static_cast<int32_t>(random()); // years 1980 to 2107, some negative
        rec.image = random() % 10 == 0 ? 6 : 0;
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

Figures measure(TDupList& list, bool cold) {
    std::vector<GMyRec*> shown;
    const std::string pattern = FilterPattern("img_2?1*.mp3");
    Figures figures;
    figures.filter = bestSeconds([&] { FilterRows(list, pattern, shown); }, cold);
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

int main() {
    TDupList smallList = makeList(100'000);
    const Figures small = measure(smallList, false);
    const Figures smallCold = measure(smallList, true);
    TDupList largeList = makeList(1'000'000);
    const Figures large = measure(largeList, false);
    const Figures largeCold = measure(largeList, true);
    printRatios("warm", small, large);
    printRatios("emptied", smallCold, largeCold);
    std::printf("filter_rows=1000000 filter_s=%.6f rules_s=%.6f\n", large.filter,
                large.rulesTotal());
    return 0;
}

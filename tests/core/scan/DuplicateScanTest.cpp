#include "core/scan/DuplicateScan.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/FolderReading.h"
#include "core/results/ResultRows.h"
#include "core/scan/ChecksumWorker.h"
#include "core/scan/Crc32.h"
#include "support/EnumPrinting.h"
#include "support/RecordingProgressListener.h"
#include "support/TestFiles.h"
#include "support/TestMounts.h"

#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <set>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class DuplicateScanTest : public ::testing::Test {
protected:
    const TempFolder folder{"ferrowind-walk"};
    const fs::path root = folder.path();
    ScanOptions options;
    ScanResults results;
    CrcSlot slot;
    std::unique_ptr<ChecksumWorker> worker = std::make_unique<ChecksumWorker>(slot);
    RecordingProgressListener progress;
    WalkTestHooks hooks;

    void SetUp() override {
        options.skipHiddenFiles = true;
        options.skipSystemFolders = true;
    }

    fs::path write(const std::string& rel, const std::string& content) {
        const fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << content;
        return p;
    }

    // A sparse file of the given size whose bytes are zero except `marker` at `at`.
    fs::path sparse(const std::string& rel, int64_t size, int64_t at = -1,
                    const std::string& marker = "") {
        const fs::path p = root / rel;
        fs::create_directories(p.parent_path());
        const int fd = open(p.c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        EXPECT_EQ(ftruncate(fd, size), 0);
        if (at >= 0) {
            EXPECT_EQ(pwrite(fd, marker.data(), marker.size(), at), ssize_t(marker.size()));
        }
        close(fd);
        return p;
    }

    void scan(CompareMode mode, const std::vector<std::string>& folders = {""}) {
        options.compareMode = mode;
        resetScanResults(results);
        DuplicateScan walk(options, results, slot, progress, hooks);
        for (const auto& f : folders) {
            walk.scanTopFolder((root / f).string());
        }
        numberRows(results.duplicates, true);
    }

    // Each group's names, sorted, for checks that do not depend on the walk order.
    std::vector<std::vector<std::string>> groups() const {
        std::map<int64_t, std::vector<std::string>> byGroup;
        for (const DuplicateRow& r : results.duplicates) {
            byGroup[r.groupId].emplace_back(r.name());
        }
        std::vector<std::vector<std::string>> out;
        for (auto& [group, names] : byGroup) {
            std::sort(names.begin(), names.end());
            out.push_back(names);
        }
        std::sort(out.begin(), out.end());
        return out;
    }

    // The rows as "group:name", in list order.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        for (const DuplicateRow& r : results.duplicates) {
            out.push_back(std::to_string(r.shownGroup) + ":" + std::string(r.name()));
        }
        return out;
    }
};

using Rows = std::vector<std::string>;

TEST_F(DuplicateScanTest, GroupRowsReadLaterMatchesNewestFirstThenTheOriginal) {
    const std::string content = randomBytes(3000, 1);
    // One top folder each, so that the walk meets them in this order whatever readdir does.
    for (const char* f : {"1/A", "2/B", "3/C", "4/D"}) {
        write(f, content);
    }
    scan(CompareMode::Crc, {"1", "2", "3", "4"});
    EXPECT_EQ(rows(), (Rows{"1:B", "1:D", "1:C", "1:A"}));
    const ScanCounters& c = results.counters;
    EXPECT_EQ(c.groupCount, 1);
    EXPECT_EQ(c.duplicateCount, 4);
    EXPECT_EQ(c.duplicateSize, 3 * 3000);
    EXPECT_EQ(c.scannedCount, 4);
    EXPECT_EQ(c.filesSeen, 4);
    EXPECT_EQ(c.bytesSeen, 4 * 3000);
}

TEST_F(DuplicateScanTest, ReadingAheadKeepsTheWalkOrder) {
    // Many folders read ahead on several threads: the files are still met depth first, in
    // each folder's enumeration order.
    std::mt19937 rng(11);
    std::vector<std::string> folders = {"tree"};
    for (int i = 0; i < 150; ++i) {
        folders.push_back(folders[rng() % folders.size()] + "/d" + std::to_string(i));
    }
    for (size_t i = 0; i < folders.size(); ++i) {
        write(folders[i] + "/f" + std::to_string(i), "same");
    }
    // A folder large enough to be examined on several threads, with entries left out.
    for (int i = 0; i < 1500; ++i) {
        write("tree/big/b" + std::to_string(i), "same");
    }
    fs::create_symlink(root / "tree/big/b0", root / "tree/big/link");
    ASSERT_EQ(mkfifo((root / "tree/big/fifo").c_str(), 0644), 0);
    std::vector<std::string> order;
    std::function<void(const std::string&)> dfs = [&](const std::string& path) {
        std::vector<FolderEntry> entries;
        UniqueFd fd;
        ASSERT_EQ(openTopFolder(path, fd), 0);
        ASSERT_EQ(readEntries(fd.get(), entries), 0);
        for (const FolderEntry& e : entries) {
            if (e.isFolder) {
                dfs(path + e.name + "/");
            } else {
                order.push_back(e.name);
            }
        }
    };
    dfs((root / "tree").string() + "/");
    scan(CompareMode::Size, {"tree"});
    // One group: the second file found, the later ones newest first, then the first.
    Rows want = {"1:" + order[1]};
    for (size_t i = order.size() - 1; i >= 2; --i) {
        want.push_back("1:" + order[i]);
    }
    want.push_back("1:" + order[0]);
    EXPECT_EQ(rows(), want);
    EXPECT_EQ(results.counters.filesSeen, int64_t(folders.size() + 1500));
}

TEST_F(DuplicateScanTest, EachModeComparesItsOwnProperties) {
    const std::string x = randomBytes(500, 2);
    const std::string y = randomBytes(500, 3); // same size, other content
    write("a/same.txt", x);
    write("b/same.txt", x);
    write("c/same.txt", y);
    write("d/SAME.txt", x);
    write("e/other.bin", x + "!");
    const struct {
        CompareMode mode;
        Rows rows;
    } cases[] = {
        {CompareMode::Name, {"1:same.txt", "1:same.txt", "1:same.txt"}},
        {CompareMode::NameSize, {"1:same.txt", "1:same.txt", "1:same.txt"}},
        {CompareMode::NameCrc, {"1:same.txt", "1:same.txt"}},
        {CompareMode::Crc, {"1:SAME.txt", "1:same.txt", "1:same.txt"}},
        {CompareMode::CrcSampling, {"1:SAME.txt", "1:same.txt", "1:same.txt"}},
        {CompareMode::Size, {"1:SAME.txt", "1:same.txt", "1:same.txt", "1:same.txt"}},
    };
    for (const auto& c : cases) {
        scan(c.mode, {"a", "b", "c", "d", "e"});
        Rows got = rows();
        std::sort(got.begin(), got.end());
        Rows want = c.rows;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want) << "mode " << c.mode;
    }
}

TEST_F(DuplicateScanTest, NamesCompareExactlyAndSizesMatterInNameSizeMode) {
    write("a/a.txt", "one");
    write("b/A.txt", "one");
    write("c/n.txt", "short");
    write("d/n.txt", "longer");
    scan(CompareMode::Name, {"a", "b"});
    EXPECT_TRUE(rows().empty());
    scan(CompareMode::NameSize, {"c", "d"});
    EXPECT_TRUE(rows().empty());
    scan(CompareMode::Name, {"c", "d"});
    EXPECT_EQ(rows(), (Rows{"1:n.txt", "1:n.txt"}));
}

TEST_F(DuplicateScanTest, ChecksumShownOnlyForWholeFilesInMemoryInExactModes) {
    // One group per size class; sparse files with a marker keep big sizes cheap.
    for (int64_t size : {1000000LL, 1000001LL, 10000000LL}) {
        const std::string dir = std::to_string(size);
        sparse(dir + "/x/f", size, size / 3, "marker");
        sparse(dir + "/y/f", size, size / 3, "marker");
    }
    std::string content(1000000, '\0');
    content.replace(1000000 / 3, 6, "marker");
    const int64_t crc = crc32(content.data(), content.size());
    for (CompareMode mode : {CompareMode::NameCrc, CompareMode::Crc, CompareMode::CrcSampling}) {
        scan(mode, {"1000000", "1000001", "10000000"});
        ASSERT_EQ(results.duplicates.size(), 6u) << mode;
        for (const DuplicateRow& r : results.duplicates) {
            const bool shown = mode != CompareMode::CrcSampling && r.size <= 1000000;
            EXPECT_EQ(results.duplicates.crcOf(r),
                      shown ? std::optional<uint32_t>(crc) : std::nullopt)
                << mode << " " << r.size;
        }
    }
}

TEST_F(DuplicateScanTest, SampledFilesWhoseHeadsDifferNeverReachTheWorker) {
    sparse("x/f", 10000001, 0, "head one");
    sparse("y/f", 10000001, 0, "head two");
    scan(CompareMode::Crc, {"x", "y"});
    EXPECT_TRUE(rows().empty());
    std::lock_guard lock(slot.mutex);
    EXPECT_EQ(slot.jobId, 0u);
}

TEST_F(DuplicateScanTest, SampledFilesAgreeingInSamplesAreConfirmedWhole) {
    // Differ only between the samples: the sampling mode calls them equal, the exact one not.
    sparse("x/f", 30000000, 7000000, "one");
    sparse("y/f", 30000000, 7000000, "two");
    sparse("z/f", 30000000, 7000000, "one");
    scan(CompareMode::CrcSampling, {"x", "y", "z"});
    EXPECT_EQ(rows().size(), 3u);
    scan(CompareMode::Crc, {"x", "y", "z"});
    EXPECT_EQ(rows(), (Rows{"1:f", "1:f"}));
    EXPECT_EQ(results.duplicates.front().path().substr(root.string().size()), "/z/");
}

TEST_F(DuplicateScanTest, EqualChecksumsOfDifferentContentAreNoMatch) {
    // Two files of one size with the same CRC-32 but other bytes: the last four bytes of the
    // second are solved so that its CRC equals the first's.
    std::string a = randomBytes(4000, 7);
    std::string b = randomBytes(4000, 8);
    const uint32_t target = crc32(a.data(), a.size());
    auto crcWith = [&](uint32_t tail) {
        std::memcpy(b.data() + b.size() - 4, &tail, 4);
        return crc32(b.data(), b.size());
    };
    // The CRC of b is affine in its last 32 bits: solve one column per bit.
    const uint32_t base = crcWith(0);
    std::array<uint32_t, 32> column{};
    for (int i = 0; i < 32; ++i) {
        column[i] = crcWith(1u << i) ^ base;
    }
    uint32_t want = target ^ base, solution = 0;
    std::array<uint32_t, 32> combo{};
    for (int i = 0; i < 32; ++i) {
        combo[i] = 1u << i;
    }
    for (int bit = 0, row = 0; bit < 32; ++bit) {
        int pivot = -1;
        for (int i = row; i < 32; ++i) {
            if (column[i] >> bit & 1) {
                pivot = i;
                break;
            }
        }
        ASSERT_NE(pivot, -1);
        std::swap(column[row], column[pivot]);
        std::swap(combo[row], combo[pivot]);
        for (int i = 0; i < 32; ++i) {
            if (i != row && (column[i] >> bit & 1)) {
                column[i] ^= column[row];
                combo[i] ^= combo[row];
            }
        }
        ++row;
    }
    for (int bit = 0; bit < 32; ++bit) {
        if (want >> bit & 1) {
            solution ^= combo[bit];
        }
    }
    ASSERT_EQ(crcWith(solution), target);
    ASSERT_NE(a, b);
    write("x/a", a);
    write("y/b", b);
    for (CompareMode mode : {CompareMode::NameCrc, CompareMode::Crc, CompareMode::CrcSampling}) {
        if (mode == CompareMode::NameCrc) {
            fs::rename(root / "y/b", root / "y/a");
        }
        scan(mode, {"x", "y"});
        EXPECT_TRUE(rows().empty()) << "mode " << mode;
    }
}

TEST_F(DuplicateScanTest, FiltersInTheirOrder) {
    write("t/x.do", "1");
    write("t/y.DOC", "1");
    write("t/doc", "1"); // no dot: the whole name is its extension
    write("t/readme", "1");
    write("t/ends.", "1"); // "." occurs in any list with a dot
    write("t/keep.pdf", "1");
    write("t/.hidden.pdf", "1");
    options.skipTypes = true;
    options.skipTypeList = ".doc.txt";
    scan(CompareMode::Size, {"t"});
    EXPECT_EQ(results.counters.filesSeen, 7);
    EXPECT_EQ(results.counters.scannedCount, 2); // keep.pdf, readme
    options.skipTypeList = ".pdf";
    scan(CompareMode::Size, {"t"});
    EXPECT_EQ(results.counters.scannedCount, 4); // x.do, y.DOC, doc, readme

    options.skipTypes = false;
    options.onlyTypes = true;
    options.onlyTypeList = "";
    scan(CompareMode::Size, {"t"});
    EXPECT_EQ(results.counters.scannedCount, 0);
    options.onlyTypeList = ".PDF";
    scan(CompareMode::Size, {"t"});
    EXPECT_EQ(results.counters.scannedCount, 2); // keep.pdf, ends.
    options.skipHiddenFiles = false;
    scan(CompareMode::Size, {"t"});
    EXPECT_EQ(results.counters.scannedCount, 3);
}

TEST_F(DuplicateScanTest, SizeAndDateBoundsAreInclusive) {
    write("s/a", std::string(10, 'a'));
    write("s/b", std::string(20, 'b'));
    write("s/c", std::string(30, 'c'));
    options.filterBySize = true;
    options.minSize = 10;
    options.maxSize = 20;
    scan(CompareMode::Size, {"s"});
    EXPECT_EQ(results.counters.scannedCount, 2);
    EXPECT_EQ(results.counters.bytesSeen, 60);

    options.filterBySize = false;
    const std::time_t t = 1700000000; // 2023
    for (const char* f : {"s/a", "s/b", "s/c"}) {
        const timespec times[2] = {{t, 0}, {t + (f[2] - 'a') * 3600, 0}};
        utimensat(AT_FDCWD, (root / f).c_str(), times, 0);
    }
    options.filterByDate = true;
    options.dateFrom = dosDateTimeOfFileTime(t);
    options.dateTo = dosDateTimeOfFileTime(t + 3600);
    scan(CompareMode::Size, {"s"});
    EXPECT_EQ(results.counters.scannedCount, 2);
}

// A date scope of one day, as the settings hold it: every second of that day is inside, 23:59:59
// too, which packs to the day's last 2-second step.
TEST_F(DuplicateScanTest, ADayScopeHoldsEverySecondOfItsDay) {
    const auto mayOf2024 = [](int day, int hour, int minute, int second) {
        std::tm tm{};
        tm.tm_year = 124;
        tm.tm_mon = 4;
        tm.tm_mday = day;
        tm.tm_hour = hour;
        tm.tm_min = minute;
        tm.tm_sec = second;
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    };
    const std::pair<const char*, std::time_t> files[] = {
        {"before", mayOf2024(2, 23, 59, 59)}, {"first", mayOf2024(3, 0, 0, 0)},
        {"noon", mayOf2024(3, 12, 0, 1)},     {"last", mayOf2024(3, 23, 59, 59)},
        {"after", mayOf2024(4, 0, 0, 0)},
    };
    for (const auto& [name, modified] : files) {
        const timespec times[2] = {{modified, 0}, {modified, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, write(std::string("d/") + name, "same").c_str(), times, 0),
                  0);
    }
    const int32_t day = packDosDateTime({2024, 5, 3, 9, 30, 0});
    options.filterByDate = true;
    options.dateFrom = dosStartOfDay(day);
    options.dateTo = dosEndOfDay(day);
    scan(CompareMode::Size, {"d"});
    EXPECT_EQ(groups(), (std::vector<std::vector<std::string>>{{"first", "last", "noon"}}));
}

TEST_F(DuplicateScanTest, SystemFoldersSkippedByExactName) {
    const std::string content = "same";
    write("top/a", content);
    write("top/WINDOWS/b", content);
    write("top/windows/c", content);
    write("top/Temp/d", content);
    write("top/.Trash-1000/e", content);
    write("top/Program Files/f", content);
    options.skipHiddenFiles = false;
    scan(CompareMode::Crc, {"top"});
    Rows got = rows();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Rows{"1:a", "1:c"}));
    options.skipSystemFolders = false;
    scan(CompareMode::Crc, {"top"});
    EXPECT_EQ(results.duplicates.size(), 6u);
}

TEST_F(DuplicateScanTest, FolderWithoutTrailingSlashAndProgressTexts) {
    for (int i = 0; i < 150; ++i) {
        write("many/f" + std::to_string(i), std::to_string(i));
    }
    scan(CompareMode::Name, {"many"});
    for (const DuplicateRow& r : results.duplicates) {
        EXPECT_EQ(r.path().back(), '/');
    }
    // The 1st and the 101st file entry refresh the texts.
    ASSERT_EQ(progress.statusTexts.size(), 2u);
    EXPECT_EQ(progress.statusTexts[0].rfind(" Scanning: " + (root / "many").string() + "/f", 0),
              0u);
    EXPECT_EQ(progress.countsTexts[0], "0 Files Scanned   0 Files Duplicate     ");
    EXPECT_EQ(progress.countsTexts[1], "100 Files Scanned   0 Files Duplicate     ");
}

TEST_F(DuplicateScanTest, StopDuringWorkerWaitLeavesRequestLowered) {
    sparse("x/f", 5000000, 1, "x");
    sparse("y/f", 5000000, 1, "x");
    progress.onStatus = [&](const std::string& t) {
        if (t.rfind("Getting CRC: ", 0) == 0) {
            results.scanStopped = true;
        }
    };
    scan(CompareMode::Crc, {"x", "y"});
    EXPECT_FALSE(slot.requestRaised.load());
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(results.counters.scannedCount, 2);
}

TEST_F(DuplicateScanTest, StopKeepsFilesOfOpenFoldersButEntersNoNewFolder) {
    write("t/a", "1");
    write("t/sub/b", "1");
    int entered = 0;
    hooks.beforeEntering = [&] { results.scanStopped = ++entered >= 2; };
    scan(CompareMode::Size, {"t"});
    EXPECT_EQ(results.counters.filesSeen, 1);
    hooks.beforeEntering = [&] { results.scanStopped = true; };
    scan(CompareMode::Size, {"t"});
    EXPECT_EQ(results.counters.filesSeen, 0);
}

TEST_F(DuplicateScanTest, StopKeepsTheContentMatchesFoundBeforeIt) {
    write("a/a1", "same a");
    write("a/a2", "same a");
    write("b/b1", "same b");
    write("b/b2", "same b");
    // Stop as soon as the first folder's duplicates are listed: they stay listed.
    hooks.beforeEntering = [&] {
        if (!results.duplicates.empty()) {
            results.scanStopped = true;
        }
    };
    scan(CompareMode::Crc, {"a", "b"});
    EXPECT_EQ(groups(), (std::vector<Rows>{{"a1", "a2"}}));
    EXPECT_EQ(results.counters.scannedCount, 2);
}

// A Stop loses at most about a second's work, however long the walk goes on without
// finishing a top folder.
TEST_F(DuplicateScanTest, StopInsideALongWalkKeepsTheMatchesOfItsFirstSecond) {
    for (int i = 0; i < 100; ++i) {
        const std::string pair = "tree/d" + std::to_string(1000 + i) + "/";
        write(pair + "a", "pair " + std::to_string(i));
        write(pair + "b", "pair " + std::to_string(i));
    }
    int entered = 0;
    hooks.beforeEntering = [&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20)); // a slow folder
        if (++entered == 75) { // at least 1.5 seconds in, halfway through the folders
            results.scanStopped = true;
        }
    };
    scan(CompareMode::Crc, {"tree"});
    ASSERT_GE(entered, 75);
    EXPECT_LT(results.counters.scannedCount, 200);
    const auto found = groups();
    EXPECT_FALSE(found.empty());
    for (const Rows& g : found) {
        EXPECT_EQ(g, (Rows{"a", "b"}));
    }
    // The pairs compared are those of the first folders walked.
    std::set<std::string> folders;
    for (const DuplicateRow& r : results.duplicates) {
        folders.insert(r.path());
    }
    EXPECT_EQ(folders.size(), found.size());
}

TEST_F(DuplicateScanTest, UnreadableFilesNeverMatch) {
    const std::string content = randomBytes(2000, 4);
    const std::string small = randomBytes(100, 5);
    write("t/1", content);
    write("t/2", content);
    write("t/3", content);
    write("t/4", small);
    write("t/5", small);
    // Listed, then gone before their content is read (as root, permissions would not stop
    // us).
    hooks.afterListing = [&](const std::string& folder) {
        if (folder == (root / "t").string() + "/") {
            for (const char* f : {"t/2", "t/4", "t/5"}) {
                fs::remove(root / f);
            }
        }
    };
    scan(CompareMode::Crc, {"t"});
    EXPECT_EQ(results.counters.scannedCount, 5);
    Rows got = rows();
    std::sort(got.begin(), got.end());
    EXPECT_EQ(got, (Rows{"1:1", "1:3"}));
}

TEST_F(DuplicateScanTest, LaterBatchesReachEarlierFilesAtEveryDepth) {
    // Each top folder is compared when its walk ends; a later one must still find the
    // distinct files of the earlier ones, reading their probes further where needed.
    const std::string prefix = randomBytes(70000, 20);
    write("a/q1", prefix + randomBytes(130000, 21));
    write("a/q2", randomBytes(200000, 22));
    write("b/q3", readWholeFile((root / "a/q1").string()));
    sparse("a/big1", 20000000, 8000000, "one");  // 8,000,000 lies outside every sample
    sparse("a/big2", 20000000, 10000000, "two"); // the middle sample differs
    sparse("b/big3", 20000000, 8000000, "one");
    for (CompareMode mode : {CompareMode::Crc, CompareMode::CrcSampling}) {
        scan(mode, {"a", "b"});
        EXPECT_EQ(groups(), (std::vector<Rows>{{"big1", "big3"}, {"q1", "q3"}})) << "mode " << mode;
    }
}

// 1,114,845 and 1,140,823 share an index slot in CRC mode: a later batch's file of one size must
// not be read with an earlier file of the other. A read shows in the access time, which the
// system renews where it lies before the modification time.
TEST_F(DuplicateScanTest, FilesOfOtherSizesInAnEarlierBatchAreNotRead) {
    const auto accessed = [](const fs::path& p) {
        struct stat st {};
        EXPECT_EQ(stat(p.c_str(), &st), 0);
        return st.st_atim.tv_sec;
    };
    const auto accessedLongAgo = [](const fs::path& p) {
        const timespec times[2] = {{1, 0}, {0, UTIME_OMIT}};
        EXPECT_EQ(utimensat(AT_FDCWD, p.c_str(), times, 0), 0);
    };
    const fs::path read = write("read", "x");
    accessedLongAgo(read);
    readWholeFile(read.string());
    if (accessed(read) == 1) {
        GTEST_SKIP() << "this file system keeps no access times";
    }
    const fs::path earlier = sparse("x/f", 1114845);
    sparse("y/f", 1140823);
    accessedLongAgo(earlier);
    scan(CompareMode::Crc, {"x", "y"});
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(accessed(earlier), 1);
}

// Each top folder is a batch of its own: what a batch finds, and what it leaves to later
// batches, must not depend on where the batches begin.
TEST_F(DuplicateScanTest, ManyBatchesFindTheGroupsOfOne) {
    std::mt19937 rng(5);
    std::map<std::string, std::vector<std::string>> byContent;     // expected groups, CRC modes
    std::map<std::string, std::vector<std::string>> byContentName; // Name+CRC
    std::vector<std::string> tops;
    for (int d = 0; d < 12; ++d) {
        const std::string top = "all/t" + std::to_string(d);
        tops.push_back(top);
        for (int f = 0; f < 15; ++f) {
            const std::string name = "f" + std::to_string(f);
            const std::string rel = top + "/" + name;
            const int kind = int(rng() % 4);
            const std::string variant = std::to_string(rng() % 3);
            if (kind == 3) { // large: the worker confirms what the samples agree on
                sparse(rel, 2000000, 1500000, "v" + variant);
            } else {
                const uint64_t seed = uint64_t(kind) * 10 + variant[0];
                write(rel, randomBytes(size_t(100 + kind * 70000), seed));
            }
            const std::string content = std::to_string(kind) + "/" + variant;
            byContent[content].push_back(rel);
            byContentName[content + "/" + name].push_back(rel);
        }
    }
    auto expected = [](const std::map<std::string, std::vector<std::string>>& groups) {
        std::vector<std::set<std::string>> out;
        for (auto& [content, files] : groups) {
            if (files.size() > 1) {
                out.emplace_back(files.begin(), files.end());
            }
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    auto found = [&] {
        std::map<int64_t, std::set<std::string>> byGroup;
        for (const DuplicateRow& r : results.duplicates) {
            byGroup[r.groupId].insert(r.fullPath().substr(root.string().size() + 1));
        }
        std::vector<std::set<std::string>> out;
        for (auto& [g, files] : byGroup) {
            out.push_back(files);
        }
        std::sort(out.begin(), out.end());
        return out;
    };
    for (CompareMode mode : {CompareMode::NameCrc, CompareMode::Crc, CompareMode::CrcSampling}) {
        const auto want = expected(mode == CompareMode::NameCrc ? byContentName : byContent);
        scan(mode, tops);
        EXPECT_EQ(found(), want) << mode;
        scan(mode, {"all"});
        EXPECT_EQ(found(), want) << mode;
    }
}

TEST_F(DuplicateScanTest, LinksAndFifosAreLeftOutAndAFolderIsWalkedOnce) {
    const std::string content = "content";
    write("t/a", content);
    fs::create_directories(root / "t/sub");
    fs::create_symlink(root / "t", root / "t/sub/loop");
    fs::create_symlink(root / "t/a", root / "t/sub/link-to-a");
    ASSERT_EQ(mkfifo((root / "t/sub/fifo").c_str(), 0644), 0);
    scan(CompareMode::Crc, {"t"});
    EXPECT_EQ(results.counters.filesSeen, 1);
    EXPECT_TRUE(rows().empty());
    // Listed twice by the user: the folder is walked once.
    scan(CompareMode::Crc, {"t", "t/"});
    EXPECT_EQ(results.counters.filesSeen, 1);
}

// Two names of one file are two directory entries: removing one loses nothing, so each is a
// file of its own, whichever folder is walked first.
// What the file actions re-check later: the row of each file, the first of its group too, carries
// what the listing saw of it.
TEST_F(DuplicateScanTest, EachRowKeepsTheIdentityAndTimesTheListingSaw) {
    write("a/n.txt", "one");
    write("b/n.txt", "two");
    changeUntilSeen((root / "b/n.txt").string(), [&] { write("b/n.txt", "two"); });
    for (CompareMode mode : {CompareMode::Name, CompareMode::Size}) {
        scan(mode);
        ASSERT_EQ(results.duplicates.size(), 2u) << mode;
        for (const DuplicateRow& r : results.duplicates) {
            struct stat st {};
            ASSERT_EQ(lstat(r.fullPath().c_str(), &st), 0);
            EXPECT_EQ(results.duplicates.identity(r), identityOf(st)) << r.fullPath();
            EXPECT_EQ(r.changed, changeTimeOf(st)) << r.fullPath();
            EXPECT_EQ(r.modified, dosDateTimeOfFileTime(st.st_mtim.tv_sec)) << r.fullPath();
        }
    }
}

TEST_F(DuplicateScanTest, HardLinksAreFilesOfTheirOwn) {
    write("x/report.txt", "report");
    write("y/report.txt", "other report");
    fs::create_directories(root / "first");
    fs::create_hard_link(root / "x/report.txt", root / "first/backup_of_report.txt");
    scan(CompareMode::Name, {"first", "x", "y"});
    EXPECT_EQ(groups(), (std::vector<Rows>{{"report.txt", "report.txt"}}));
    EXPECT_EQ(results.counters.filesSeen, 3);
    scan(CompareMode::Crc, {"first", "x", "y"});
    EXPECT_EQ(groups(), (std::vector<Rows>{{"backup_of_report.txt", "report.txt"}}));
}

// Their sizes are not their contents: a scan of "/" would group thousands of "0 Byte"
// files of /proc.
TEST_F(DuplicateScanTest, PseudoFileSystemsBelowAListedFolderAreNotWalked) {
    write("tree/a", "x");
    write("tree/b", "x");
    for (const char* sub : {"tree/proc", "tree/sys", "tree/tmp"}) {
        fs::create_directories(root / sub);
    }
    const TestMount proc("proc", "proc", (root / "tree/proc").string());
    const TestMount sys("sysfs", "sysfs", (root / "tree/sys").string());
    const TestMount tmp("tmpfs", "tmpfs", (root / "tree/tmp").string());
    for (const TestMount* m : {&proc, &sys, &tmp}) {
        if (!m->mounted()) {
            GTEST_SKIP() << m->why();
        }
    }
    write("tree/tmp/c", "x"); // tmpfs holds user files
    scan(CompareMode::Size, {"tree"});
    EXPECT_EQ(results.counters.filesSeen, 3);
    EXPECT_EQ(groups(), (std::vector<Rows>{{"a", "b", "c"}}));
}

TEST_F(DuplicateScanTest, OnlyATopFolderMayBeALink) {
    write("real/a", "same");
    write("real/sub/b", "same");
    fs::create_directories(root / "t");
    fs::create_directory_symlink(root / "real", root / "t/link");
    fs::create_directory_symlink(root / "real", root / "top-link");
    UniqueFd t;
    ASSERT_EQ(openTopFolder((root / "t").string(), t), 0);
    UniqueFd sub;
    EXPECT_EQ(openSubfolder(t.get(), "link", sub), ENOTDIR); // a link is no folder here
    EXPECT_FALSE(sub.valid());
    UniqueFd link;
    EXPECT_EQ(openTopFolder((root / "t/link/").string(), link), 0);
    EXPECT_TRUE(link.valid());
    scan(CompareMode::Size, {"top-link"}); // named by the user: walked
    EXPECT_EQ(rows().size(), 2u);
}

TEST_F(DuplicateScanTest, AModeTheProgramDoesNotHaveMatchesNothing) {
    write("t/a", "same");
    write("t/b", "same");
    for (int number : {0, 8, -1}) {
        const auto mode = static_cast<CompareMode>(number);
        scan(mode, {"t"});
        EXPECT_TRUE(rows().empty()) << mode;
        EXPECT_EQ(results.counters.scannedCount, 2) << mode;
    }
}

// Folders and files are opened relative to their folder: a path may be longer than the
// system's limit of 4096 bytes.
TEST_F(DuplicateScanTest, PathsLongerThanTheSystemLimitAreWalkedAndCompared) {
    write("deep/y", "same");
    const int levels = 3000; // "/d" each: 6000 bytes below "deep"
    DeepFolder deep((root / "deep").string(), levels);
    ASSERT_TRUE(deep.write("x", "same"));

    scan(CompareMode::Crc, {"deep"});
    EXPECT_EQ(rows().size(), 2u);
    const size_t deepest =
        std::max(results.duplicates.front().path().size(), results.duplicates.back().path().size());
    EXPECT_EQ(deepest, (root / "deep").string().size() + 2 * levels + 1);
}

// A has other content than B and C; once the folder is listed, A is replaced. Whatever is
// found under A's name then is not the file that was listed, and a group that took it for a
// copy would let the user delete the only copy of B's content.
TEST_F(DuplicateScanTest, AFileReplacedAfterTheListingIsNeverMatched) {
    const std::string x = randomBytes(3000, 30);
    const std::string y = randomBytes(3000, 31);
    const struct {
        const char* what;
        std::function<void(const fs::path& a)> replace;
    } cases[] = {
        {"link to B",
         [&](const fs::path& a) {
             fs::remove(a);
             fs::create_symlink(root / "t/B", a);
         }},
        {"copy of B renamed over it",
         [&](const fs::path& a) {
             write("copy", y);
             fs::rename(root / "copy", a);
         }},
        {"FIFO",
         [&](const fs::path& a) {
             fs::remove(a);
             ASSERT_EQ(mkfifo(a.c_str(), 0644), 0);
         }},
    };
    for (const auto& c : cases) {
        fs::remove_all(root / "t");
        write("t/A", x);
        write("t/B", y);
        write("t/C", y);
        hooks.afterListing = [&](const std::string& folder) {
            if (folder == (root / "t").string() + "/") {
                c.replace(root / "t/A");
            }
        };
        scan(CompareMode::Crc, {"t"});
        EXPECT_EQ(groups(), (std::vector<Rows>{{"B", "C"}})) << c.what;
        EXPECT_EQ(results.counters.scannedCount, 3) << c.what;
    }
}

// The same for a file the checksum worker reads: replaced after its samples agreed.
TEST_F(DuplicateScanTest, AFileReplacedBeforeTheWorkerReadsItIsNeverMatched) {
    sparse("1/A", 2000000, 1000, "same");
    sparse("2/B", 2000000, 1000, "same");
    progress.onStatus = [&](const std::string& t) {
        if (t == "Getting CRC: " + (root / "1/A").string()) {
            fs::remove(root / "1/A");
            fs::create_symlink(root / "2/B", root / "1/A");
        }
    };
    scan(CompareMode::Crc, {"1", "2"});
    EXPECT_TRUE(rows().empty());
}

// A folder replaced by a link after it was listed must not lead out of the tree.
TEST_F(DuplicateScanTest, AFolderReplacedByALinkAfterTheListingLeadsNowhere) {
    write("t/sub1/p959/inside", "same");
    write("t/other/q", "same");
    write("elsewhere/p959/escaped", "same");
    hooks.afterListing = [&](const std::string& folder) {
        if (folder == (root / "t/sub1").string() + "/") {
            fs::rename(root / "t/sub1", root / "sub1.old");
            fs::create_directory_symlink(root / "elsewhere", root / "t/sub1");
        }
    };
    scan(CompareMode::Size, {"t"});
    EXPECT_EQ(groups(), (std::vector<Rows>{{"inside", "q"}}));
}

// A file bind-mounted onto another path is one directory entry met twice.
TEST_F(DuplicateScanTest, AFileMountedOntoAnotherPathIsTakenOnce) {
    write("t/a/x", "content");
    write("t/b/y", "");
    write("t/c/z", "content");
    const TestMount bound("bind", (root / "t/a/x").string(), (root / "t/b/y").string());
    if (!bound.mounted()) {
        GTEST_SKIP() << bound.why();
    }
    for (CompareMode mode : {CompareMode::Crc, CompareMode::Size}) {
        scan(mode, {"t/a", "t/b", "t/c"});
        EXPECT_EQ(groups(), (std::vector<Rows>{{"x", "z"}})) << mode;
        EXPECT_EQ(results.counters.filesSeen, 2) << mode;
    }
}

// The user's trash is known by what it is, not by how the path to it is written.
TEST_F(DuplicateScanTest, TheUsersTrashIsSkippedHoweverItsPathIsWritten) {
    write("xdg/Trash/files/a", "same");
    write("xdg/keep/b", "same");
    write("xdg/keep/c", "same");
    fs::create_directory_symlink(root / "xdg", root / "link-to-xdg");
    const ScopedEnv dataHome("XDG_DATA_HOME", (root / "xdg").string());
    for (const std::string top : {"xdg", "./xdg", "xdg//", "link-to-xdg", "xdg/keep/../"}) {
        scan(CompareMode::Size, {top});
        EXPECT_EQ(groups(), (std::vector<Rows>{{"b", "c"}})) << top;
    }
    scan(CompareMode::Size, {"xdg/Trash", "xdg/keep"}); // named by the user: walked
    EXPECT_EQ(groups(), (std::vector<Rows>{{"a", "b", "c"}}));
    options.skipSystemFolders = false;
    scan(CompareMode::Size, {"xdg"});
    EXPECT_EQ(groups(), (std::vector<Rows>{{"a", "b", "c"}}));
}

// The walk keeps folders open for reuse; when the process runs short of descriptors it
// closes those it does not use, and no folder or file is lost for it.
TEST_F(DuplicateScanTest, FewDescriptorsLeftLoseNothing) {
    for (int i = 0; i < 400; ++i) {
        const std::string pair = "wide/d" + std::to_string(i) + "/";
        write(pair + "a", "pair " + std::to_string(i));
        write(pair + "b", "pair " + std::to_string(i));
    }
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
    rlimit few = saved;
    few.rlim_cur = 160; // fewer than the walk would keep open
    ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &few), 0);
    scan(CompareMode::Crc, {"wide"});
    setrlimit(RLIMIT_NOFILE, &saved);
    EXPECT_EQ(results.counters.groupCount, 400);
    EXPECT_EQ(results.duplicates.size(), 800u);
}

TEST_F(DuplicateScanTest, ModifiedTimesBefore1980AreClamped) {
    write("a/f", "x");
    write("b/f", "x");
    const timespec old[2] = {{0, 0}, {86400 * 365, 0}}; // 1971
    utimensat(AT_FDCWD, (root / "a/f").c_str(), old, 0);
    scan(CompareMode::Name, {"a", "b"});
    ASSERT_EQ(results.duplicates.size(), 2u);
    EXPECT_EQ(results.duplicates.back().modified, packDosDateTime({1980, 1, 1, 0, 0, 0}));
}

// Every time the MS-DOS date-time can hold, and the clamping at both of its ends, come out
// as the system packs them, whatever the walk keeps of the time meanwhile.
TEST_F(DuplicateScanTest, ModifiedTimesArePackedAsTheSystemPacksThem) {
    const std::time_t times[] = {0,          315532799,  315532800,  1700000007,
                                 4102444800, 4354819199, 4354819200, 7258118400};
    for (const std::time_t t : times) {
        write("a/f", "x");
        write("b/f", "x");
        const timespec both[2] = {{t, 0}, {t, 0}};
        ASSERT_EQ(utimensat(AT_FDCWD, (root / "a/f").c_str(), both, 0), 0);
        ASSERT_EQ(utimensat(AT_FDCWD, (root / "b/f").c_str(), both, 0), 0);
        scan(CompareMode::Name, {"a", "b"});
        ASSERT_EQ(results.duplicates.size(), 2u);
        for (const DuplicateRow& r : results.duplicates) {
            EXPECT_EQ(r.modified, dosDateTimeOfFileTime(t)) << t;
        }
    }
}

std::string id3(const std::string& title, const std::string& artist, const std::string& album) {
    std::string tag(128, '\0');
    tag.replace(0, 3, "TAG");
    tag.replace(3, title.size(), title);
    tag.replace(33, artist.size(), artist);
    tag.replace(63, album.size(), album);
    return randomBytes(200, title.size() * 31 + artist.size()) + tag;
}

TEST_F(DuplicateScanTest, Mp3TagsEveryEnabledFieldMustMatch) {
    write("m/1/a.mp3", id3("Song", "Band", "One"));
    write("m/2/b.MP3", id3("Song", "Band", "Two"));
    write("m/3/c.mp3", id3("Song", "Other", "One"));
    write("m/4/.d.mp3", id3("Song", "Band", "One")); // hidden
    write("m/5/e.mp3", randomBytes(300, 9));         // no tag
    write("m/6/f.ogg", id3("Song", "Band", "One"));  // not an mp3
    const struct {
        bool title, artist, album;
        size_t rows;
    } cases[] = {
        {true, false, false, 3}, {true, true, false, 2},   {true, true, true, 0},
        {false, false, true, 2}, {false, false, false, 0},
    };
    for (const auto& c : cases) {
        options.sameMp3Title = c.title;
        options.sameMp3Artist = c.artist;
        options.sameMp3Album = c.album;
        scan(CompareMode::Mp3Tag, {"m/1", "m/2", "m/3", "m/4", "m/5", "m/6"});
        EXPECT_EQ(results.duplicates.size(), c.rows) << c.title << c.artist << c.album;
    }
    options.sameMp3Title = true;
    options.sameMp3Artist = options.sameMp3Album = false;
    progress.traces.clear();
    scan(CompareMode::Mp3Tag, {"m/1"});
    EXPECT_EQ(progress.traces, (std::vector<std::string>{"@@@@Song@@@@@a.mp3@@@@@@@"}));
    EXPECT_EQ(results.counters.scannedCount, 1);
}

} // namespace

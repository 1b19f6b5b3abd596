/*
 * Tests LargestScan, which keeps a table of the topN largest files offered to it, and LargestWalk,
 * which walks a folder tree with a scan's settings, counts the regular files it meets and hands
 * its findings back through take. The fixture writes files under a temporary folder and sets up
 * the scan through start, which has to call reset after the settings. It then reads the rows back
 * from fillTopList with the root prefix cut off. Walk hooks let a test act when a folder is listed
 * or entered, so it can remove a folder, raise stop or hold the walking thread while another
 * thread calls take.
 */
#include "core/tools/LargestScan.h"

#include "core/platform/DosDateTime.h"
#include "support/RecordingProgressListener.h"
#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <latch>
#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;

namespace {

// A listed file as its size and its path below the root. Defaulted equality lets whole lists be
// compared in one EXPECT_EQ.
struct Row {
    int64_t size;
    std::string name;
    bool operator==(const Row&) const = default;
};

// Lets gtest print rows that do not match in a readable form.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.size << " " << r.name;
}

class LargestScanTest : public ::testing::Test {
protected:
    const TempFolder folder{"ferrowind-largest"};
    // The root ends in '/', so cutting root.size() characters leaves a relative path with no
    // leading slash.
    const std::string root = folder.path() + "/";
    LargestScan scan;
    RecordingProgressListener progress;
    std::atomic<bool> stop{false};

    // Every byte is 'x', so the file's size on disk is exactly size.
    void write(const std::string& rel, size_t size) const {
        const fs::path p = root + rel;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << std::string(size, 'x');
    }

    void start(int32_t topN, bool anyType, std::vector<std::string> types = {}) {
        scan.topN = topN;
        scan.allTypes = anyType;
        scan.extensions = std::move(types);
        // reset comes after the settings and empties the table and the counters, so every test
        // starts from nothing.
        scan.reset();
    }

    // Walks the folder on this thread with the table size and type of `scan`, and takes what
    // it found into `scan`.
    void walk(const std::string& dir, WalkTestHooks hooks = {}) {
        LargestWalk walk(scan);
        walk.scanFolder(dir, progress, stop, std::move(hooks));
        // Taking the walk's result back into scan lets listed() and the counter checks see what
        // the walk found.
        scan = walk.take();
    }

    // A file of the root folder "/".
    void offer(const char* name, int64_t size) {
        FolderEntry file;
        file.name = name;
        file.size = size;
        // With folder "/" each offered file's path becomes "/name", which is the form the table
        // tests expect.
        scan.offerFile("/", 1, file);
    }

    std::vector<Row> listed() { return rowsOf(scan); }
    std::vector<Row> rowsOf(LargestScan& found) const {
        std::vector<Row> rows;
        // fillTopList gives the rows largest first.
        for (const LargestFileEntry& e : found.fillTopList()) {
            rows.push_back({e.size, e.path.substr(root.size())});
        }
        return rows;
    }
};

TEST_F(LargestScanTest, TableKeepsTheLargestAndTheFileMetFirstAmongEqualSizes) {
    start(3, true);
    // With topN 3, the offers a5, b7 and c5 fill the table, while zero (size 0) is never taken. d5
    // ties the smallest and is turned away, e6 replaces a, and f5 is turned away, which leaves b7,
    // e6 and c5.
    offer("a", 5);
    offer("zero", 0);
    offer("b", 7);
    offer("c", 5);
    // The table is full: 5, 7, 5. An equal size does not displace the first smallest.
    offer("d", 5);
    offer("e", 6); // replaces "a" (slot 0, the lowest of the two fives)
    offer("f", 5);
    std::vector<LargestFileEntry> rows = scan.fillTopList();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].path, "/b");
    EXPECT_EQ(rows[1].path, "/e");
    EXPECT_EQ(rows[2].path, "/c");
    // filesListed and listedSize describe the final table: 3 rows, and 7 + 6 + 5 = 18 bytes.
    EXPECT_EQ(scan.filesListed, 3);
    EXPECT_EQ(scan.listedSize, 18);
}

// What finds a row's file again: the folder walked, the path below it, and what the walk saw.
TEST_F(LargestScanTest, AListedFileKeepsWhatFindsItAgain) {
    write("sub/d/a.txt", 30);
    write("b.txt", 20);
    start(5, true);
    walk(folder.path());
    const std::vector<LargestFileEntry> rows = scan.fillTopList();
    ASSERT_EQ(rows.size(), 2u);
    const std::pair<std::string, std::string> files[] = {{"sub/d/a.txt", root + "sub/d/a.txt"},
                                                         {"b.txt", root + "b.txt"}};
    for (size_t i = 0; i < 2; ++i) {
        struct stat st {};
        // lstat gives the device, inode, size and times that each row's record must match.
        ASSERT_EQ(lstat(files[i].second.c_str(), &st), 0);
        const FileRecord record = rows[i].record();
        EXPECT_EQ(record.listedFolder, root);
        EXPECT_EQ(record.below, files[i].first);
        EXPECT_EQ(record.id, (FileIdentity{st.st_dev, st.st_ino}));
        EXPECT_EQ(record.size, st.st_size);
        // The record keeps the modification time in DOS form, converted from the whole seconds of
        // st_mtim.
        EXPECT_EQ(record.dosModified, dosDateTimeOfFileTime(st.st_mtim.tv_sec));
        EXPECT_EQ(record.changed, changeTimeOf(st));
        // listedPath joins listedFolder and below back into the row's path.
        EXPECT_EQ(listedPath(record), rows[i].path);
    }
}

TEST_F(LargestScanTest, EqualSizesAreListedInSlotOrder) {
    // Four slots hold three nines and a ten: rows are ordered by size, and the nines keep the
    // order in which they were offered.
    start(4, true);
    for (const char* name : {"p", "q", "r"}) {
        offer(name, 9);
    }
    offer("big", 10);
    const std::vector<LargestFileEntry> rows = scan.fillTopList();
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].path, "/big");
    EXPECT_EQ(rows[1].path, "/p");
    EXPECT_EQ(rows[2].path, "/q");
    EXPECT_EQ(rows[3].path, "/r");
}

TEST_F(LargestScanTest, ATableOfSizeZeroTakesNothingButTheWalkStillCounts) {
    write("a.txt", 10);
    write("b.txt", 20);
    start(0, true);
    // With topN 0 the table stays empty, but the walk still counts 2 files and 10 + 20 = 30 bytes.
    walk(root);
    EXPECT_TRUE(listed().empty());
    EXPECT_EQ(scan.filesListed, 0);
    EXPECT_EQ(scan.filesScanned, 2);
    EXPECT_EQ(scan.totalSize, 30);
}

TEST_F(LargestScanTest, ResetEmptiesTheTableAndTheCounters) {
    write("a.txt", 10);
    start(10, true);
    walk(root);
    // The rows are read once before the second start, and the table must still be empty after it.
    listed();
    start(10, true);
    EXPECT_EQ(scan.filesScanned, 0);
    EXPECT_EQ(scan.totalSize, 0);
    EXPECT_EQ(scan.listedSize, 0);
    EXPECT_TRUE(scan.fillTopList().empty());
}

TEST_F(LargestScanTest, WalkCountsEveryFileButListsOnlyNonEmptyOnesWithAnExtension) {
    write("big.bin", 300);
    write("noext", 500);        // counted, never offered
    write("empty.txt", 0);      // never enters the table
    write(".hidden", 50);       // a name whose only "." is its first character
    write("sub/.jpg", 40);      // hidden files are walked
    write(".dots/x.txt", 1000); // folders beginning with "." are not
    write("sub/deeper/y.TXT", 70);
    start(50, true);
    walk(root);
    // Six files are counted: big.bin, noext, empty.txt, .hidden, sub/.jpg and sub/deeper/y.TXT.
    // .dots/x.txt is never reached.
    EXPECT_EQ(scan.filesScanned, 6);
    // The total includes files that are never listed: 300 + 500 + 50 + 40 + 70 = 960, with
    // empty.txt adding 0.
    EXPECT_EQ(scan.totalSize, 300 + 500 + 50 + 40 + 70);
    EXPECT_EQ(listed(),
              (std::vector<Row>{
                  {300, "big.bin"}, {70, "sub/deeper/y.TXT"}, {50, ".hidden"}, {40, "sub/.jpg"}}));
    EXPECT_EQ(scan.filesListed, 4);
    // Listed: 300 + 70 + 50 + 40 = 460. noext has no extension and empty.txt is empty.
    EXPECT_EQ(scan.listedSize, 460);
}

TEST_F(LargestScanTest, TypeTestIgnoresLetterCaseAndTakesTheLastDot) {
    write("photo.JPG", 30);
    write("photo.jpg.txt", 90);
    write("archive.tar.GZ", 60);
    write(".jpg", 20);
    write("other.png", 10);
    // Types match the text after the last dot, ignoring letter case. photo.jpg.txt ends in .txt
    // and so is left out, while .jpg counts whole as its own extension.
    start(10, false, {".jpg", ".gz", ""});
    walk(root);
    EXPECT_EQ(listed(),
              (std::vector<Row>{{60, "archive.tar.GZ"}, {30, "photo.JPG"}, {20, ".jpg"}}));
    // All five files are counted whatever their type: the type test only decides what enters the
    // table.
    EXPECT_EQ(scan.filesScanned, 5);
}

TEST_F(LargestScanTest, LinksFifosAndFoldersReachedTwiceAreLeftOut) {
    write("real/a.dat", 100);
    fs::create_directory_symlink(root + "real", root + "link");
    fs::create_symlink(root + "real/a.dat", root + "filelink.dat");
    ASSERT_EQ(mkfifo((root + "pipe.dat").c_str(), 0644), 0);
    start(10, true);
    walk(root);
    // Neither link is followed and the fifo is not counted, so real/a.dat is seen just once.
    EXPECT_EQ(listed(), (std::vector<Row>{{100, "real/a.dat"}}));
    EXPECT_EQ(scan.filesScanned, 1);
}

TEST_F(LargestScanTest, AFolderThatCannotBeReadIsSkippedAndTheWalkGoesOn) {
    write("a/gone/lost.dat", 100);
    write("b/kept.dat", 50);
    // The walk meets "gone" in its parent's listing; it vanishes before it is read.
    const auto removeGone = [this](const std::string& folder) {
        if (folder == root + "a/") {
            fs::remove_all(root + "a/gone");
        }
    };
    start(10, true);
    // The first hook runs as a folder is listed and gets its path with a trailing '/'. The second
    // runs each time a folder is entered.
    walk(root, {removeGone, {}});
    EXPECT_EQ(listed(), (std::vector<Row>{{50, "b/kept.dat"}}));
}

// Folders are opened relative to their parent: a path may be longer than the system's limit.
TEST_F(LargestScanTest, FilesDeeperThanAPathCanNameAreListed) {
    write("near.dat", 10);
    DeepFolder deep(root, 2100); // "d/" each: 4200 bytes
    ASSERT_TRUE(deep.write("far.dat", std::string(20, 'x')));
    start(10, true);
    walk(root);
    // below() is the chain of "d/" folders under the root, so the deep file's row is its 20 bytes
    // and that path.
    EXPECT_EQ(listed(), (std::vector<Row>{{20, deep.below() + "far.dat"}, {10, "near.dat"}}));
}

TEST_F(LargestScanTest, ProgressEveryHundredFiles) {
    for (int i = 0; i < 250; ++i) {
        // 250 files spread over f0, f1 and f2, in groups of 100, 100 and 50.
        write("f" + std::to_string(i / 100) + "/" + std::to_string(i) + ".dat", 1);
    }
    start(10, true);
    walk(root);
    EXPECT_EQ(scan.filesScanned, 250);
    // A count text is set at every 100th file, so 250 files give texts at 100 and 200 only.
    EXPECT_EQ(progress.countsTexts,
              (std::vector<std::string>{"100 files scaned", "200 files scaned"}));
    ASSERT_EQ(progress.statusTexts.size(), 2u);
    // rfind(root, 0) == 0 checks that the status text begins with the walked root.
    EXPECT_EQ(progress.statusTexts[0].rfind(root, 0), 0u);
}

TEST_F(LargestScanTest, StopEndsTheWalkAtTheNextFolderAndKeepsWhatWasFound) {
    for (const char* name : {"1/a.dat", "1/b.dat", "2/c.dat", "2/d.dat", "3/e.dat", "3/f.dat"}) {
        write(name, 10);
    }
    // Stop pressed while the second folder is entered: that folder and later ones are not read.
    int entered = 0;
    // The root is entered first and the first subfolder second, so the third call is the second
    // subfolder. Once stop is set it stays true.
    const auto stopAtTheSecondFolder = [&] { stop = stop || ++entered == 3; };
    start(10, true);
    walk(root, {{}, stopAtTheSecondFolder});
    const std::vector<Row> rows = listed();
    EXPECT_EQ(rows.size(), 2u);
    EXPECT_EQ(scan.filesScanned, 2);
    for (const Row& r : rows) {
        // The order of the subfolders is not fixed, so the test only checks that both rows come
        // from one folder.
        EXPECT_EQ(r.name.substr(0, 2), rows[0].name.substr(0, 2)); // all from one folder
    }
}

// What the walk found so far is taken while the walk's thread is held (as by a hung folder
// read), without its stop flag: the walk goes on, and adds nothing to what was taken.
TEST_F(LargestScanTest, WhatWasFoundIsTakenWhileTheWalkIsHeldAndNothingIsAddedAfter) {
    for (const char* name : {"1/a.dat", "1/b.dat", "2/c.dat", "2/d.dat"}) {
        // name[2] is the file's letter, so sizes differ: 'a' (97) gives 107 bytes.
        write(name, 10 + name[2]);
    }
    start(10, true);
    LargestWalk walk(scan);
    std::latch held(1);
    std::latch released(1);
    int entered = 0; // the walk's thread only
    const auto holdBeforeTheSecondSubfolder = [&] {
        if (++entered == 3) {
            held.count_down();
            // The walking thread waits inside the hook until the test has called take.
            released.wait();
        }
    };
    std::thread walking([&] {
        walk.scanFolder(root, progress, stop, {{}, holdBeforeTheSecondSubfolder});
    });
    held.wait();
    // take runs while the walk is blocked on the third entry, so it sees only the first
    // subfolder's two files.
    LargestScan taken = walk.take();
    released.count_down();
    walking.join();
    EXPECT_EQ(entered, 3); // the walk went into the second subfolder
    // After the walk has gone on and finished, a second take must still match the first: nothing
    // found after a take is added.
    LargestScan afterwards = walk.take();

    const std::vector<Row> rows = rowsOf(taken);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].name.substr(0, 2), rows[1].name.substr(0, 2)); // the first subfolder's
    EXPECT_EQ(taken.filesScanned, 2);
    EXPECT_EQ(taken.totalSize, rows[0].size + rows[1].size);
    EXPECT_EQ(rowsOf(afterwards), rows);
    EXPECT_EQ(afterwards.filesScanned, 2);
    EXPECT_EQ(afterwards.totalSize, taken.totalSize);
}

// A take while the walk runs on: under the thread sanitizer, nothing of the table or the
// counters is read while the walk's thread writes it.
TEST_F(LargestScanTest, TakingWhileTheWalkRunsOnAnotherThread) {
    for (int i = 0; i < 600; ++i) {
        write("d" + std::to_string(i % 6) + "/" + std::to_string(i) + ".dat",
              static_cast<size_t>(1 + i % 97));
    }
    struct FirstCount : ProgressListener {
        std::latch counted{1};
        std::atomic<bool> said{false};
        void setStatusText(const std::string&) override {}
        void setCountsText(const std::string&) override {
            if (!said.exchange(true)) {
                // exchange lets only the first count text, at the 100th file, release the test.
                counted.count_down();
            }
        }
        void setProgress(int) override {}
    } counting;
    start(50, true);
    LargestWalk walk(scan);
    std::thread walking([&] { walk.scanFolder(root, counting, stop); });
    counting.counted.wait();
    // This take races with the walking thread, which is still running.
    LargestScan taken = walk.take();
    walking.join();
    LargestScan afterwards = walk.take();

    // The first count text comes at the 100th file, so at least 100 files were scanned before the
    // take.
    EXPECT_GE(taken.filesScanned, 100);
    const std::vector<Row> rows = rowsOf(taken);
    // The table holds the smaller of topN (50) and the number of files scanned.
    EXPECT_EQ(rows.size(), static_cast<size_t>(std::min<int64_t>(50, taken.filesScanned)));
    EXPECT_TRUE(std::is_sorted(rows.begin(), rows.end(),
                               [](const Row& a, const Row& b) { return a.size > b.size; }));
    EXPECT_EQ(rowsOf(afterwards), rows);
    EXPECT_EQ(afterwards.filesScanned, taken.filesScanned);
    EXPECT_EQ(afterwards.totalSize, taken.totalSize);
}

TEST_F(LargestScanTest, ChartsSetTheListedFilesAgainstAllOthers) {
    start(50, true);
    scan.filesScanned = 1000;
    // The counters are set directly, so the charts get known totals: 1000 files and 3145728 bytes.
    scan.totalSize = 3 * 1048576;
    for (int i = 0; i < 50; ++i) {
        offer(std::to_string(i).c_str(), 20000 + i);
    }
    scan.fillTopList();
    const LargestCharts charts = largestChartSlices(scan, ',');
    // The sizes are 20000 to 20049, so 50 × 20000 + (0 + … + 49) = 1000000 + 1225 = 1001225.
    const int64_t listedBytes = 50 * 20000 + 49 * 50 / 2;
    EXPECT_EQ(charts.count,
              (std::vector<PieSlice>{{"Other 950 Files  ", 950}, {"Largest 50 Files  ", 50}}));
    EXPECT_EQ(charts.size,
              (std::vector<PieSlice>{{"Other 950 Files  2,05 MB   ", 3 * 1048576 - listedBytes},
                                     {"Largest 50 Files  977,76 KB   ", listedBytes}}));
}

TEST(LargestExtensionTest, FromTheLastDot) {
    EXPECT_EQ(largestExtensionOf("a.tar.gz"), ".gz");
    // The only dot is the first character, so the whole name is the extension.
    EXPECT_EQ(largestExtensionOf(".profile"), ".profile");
    EXPECT_EQ(largestExtensionOf("name."), ".");
    EXPECT_EQ(largestExtensionOf("README"), "");
}

} // namespace

#include "core/tools/CopySearchWalk.h"

#include "core/platform/PathText.h"
#include "support/EnumPrinting.h"
#include "support/TestFiles.h"

#include <algorithm>
#include <cstdlib>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using Paths = std::vector<std::string>;

class RecordingHost : public CopySearchHost {
public:
    Paths hits;
    Paths shown;
    Paths contentRead;
    std::vector<std::pair<std::string, std::string>> errors;
    std::function<void(const std::string&)> onGettingCrc;
    std::function<void()> onProgress;

    void showFile(const std::string& path) override { shown.push_back(path); }
    void gettingCrc(const std::string& path) override {
        contentRead.push_back(path);
        if (onGettingCrc) {
            onGettingCrc(path);
        }
    }
    void setProgress(int) override {
        if (onProgress) {
            onProgress();
        }
    }
    void hit(const CopyHit& hit) override { hits.push_back(hit.folder + hit.name); }
    void folderError(const std::string& reason, const std::string& folder) override {
        errors.emplace_back(reason, folder);
    }
};

class CopySearchWalkTest : public ::testing::Test {
protected:
    void SetUp() override { worker = std::make_unique<ChecksumWorker>(slot); }

    std::string at(const std::string& relative) const { return root + "/" + relative; }
    void write(const std::string& relative, const std::string& content) const {
        fs::create_directories(fs::path(at(relative)).parent_path());
        std::ofstream(at(relative), std::ios::binary) << content;
    }
    void sparse(const std::string& relative, int64_t size) const {
        fs::create_directories(fs::path(at(relative)).parent_path());
        const int fd = open(at(relative).c_str(), O_CREAT | O_WRONLY | O_TRUNC, 0644);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(ftruncate(fd, size), 0);
        close(fd);
    }

    // One search as the window runs it; the hits relative to the tree, sorted.
    Paths search(CopySearchMode mode, const std::string& target, const Paths& rows,
                 std::function<void(const std::string&)> afterListing = {}) {
        host.hits.clear();
        CopyTarget copyTarget = targetOf(target);
        if (modeComparesContent(mode)) {
            readTargetContent(copyTarget, target, slot, stopped, host);
        }
        CopySearchWalk walk(mode, copyTarget, slot, stopped, host, {std::move(afterListing), {}});
        walk.searchFolders(rows);
        fileCount = walk.filesMet;
        Paths found;
        for (const std::string& hit : host.hits) {
            found.push_back(hit.substr(root.size() + 1));
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    // Declared first, so removed last: after the worker has let go of its file.
    const TempFolder folder{"filesearch"};
    const std::string root = folder.path();
    CrcSlot slot;
    std::unique_ptr<ChecksumWorker> worker;
    RecordingHost host;
    std::atomic<bool> stopped{false};
    int64_t fileCount = 0;
};

TEST_F(CopySearchWalkTest, EachModeFindsItsCopiesAndNoNearMiss) {
    const std::string content = randomBytes(5000, 1);
    const std::string other = randomBytes(5000, 2);
    write("t/target.bin", content);
    write("a/copy.bin", content);
    write("a/target.bin", content);
    write("a/ spaced copy ", content);          // used as found, never trimmed
    write("a/odd\xff", content);                // no valid UTF-8
    write("a/.hidden-copy", content);           // hidden files are searched
    write("a/b/target.bin", other);             // same name and size, other content
    write("a/other.bin", other);                // same size, other content
    write("a/twin.bin", crcTwin(content, 100)); // same size and CRC-32, other content
    write("c/target.bin", randomBytes(300, 3)); // same name, other size
    write("a/Temp/copy.bin", content);          // system folder name
    write("a/.cache/copy.bin", content);        // folders that begin with "." are skipped
    fs::create_symlink(at("t/target.bin"), at("a/link.bin"));
    fs::create_symlink(at("t"), at("a/linked-folder"));
    fs::create_hard_link(at("t/target.bin"), at("a/hard.bin")); // the target itself
    ASSERT_EQ(mkfifo(at("a/fifo").c_str(), 0644), 0);

    const Paths rows = {at("a"), at("c/"), at("t")};
    const std::vector<std::pair<CopySearchMode, Paths>> cases = {
        {CopySearchMode::Crc,
         {"a/ spaced copy ", "a/.hidden-copy", "a/copy.bin", "a/odd\xff", "a/target.bin"}},
        {CopySearchMode::NameCrc, {"a/target.bin"}},
        {CopySearchMode::Name, {"a/b/target.bin", "a/target.bin", "c/target.bin"}},
        {CopySearchMode::Size,
         {"a/ spaced copy ", "a/.hidden-copy", "a/b/target.bin", "a/copy.bin", "a/odd\xff",
          "a/other.bin", "a/target.bin", "a/twin.bin"}},
        {CopySearchMode::NameSize, {"a/b/target.bin", "a/target.bin"}},
    };
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(mode);
        host.contentRead.clear();
        EXPECT_EQ(search(mode, at("t/target.bin"), rows), expected);
        // Only candidates that passed the cheaper tests are read.
        const size_t reads = mode == CopySearchMode::Crc       ? 8
                             : mode == CopySearchMode::NameCrc ? 2
                                                               : 0;
        EXPECT_EQ(host.contentRead.size(), reads);
    }
    EXPECT_TRUE(host.errors.empty());
}

TEST_F(CopySearchWalkTest, TheTargetIsNoCopyOfItselfWhateverPathLeadsToIt) {
    const std::string content = randomBytes(2000, 4);
    write("t/target.bin", content);
    write("t/copy.bin", content);
    fs::create_symlink(at("t"), at("l"));
    fs::create_directories(at("x"));
    const Paths targets = {at("t/target.bin"), at("x/../t/target.bin"), at("l/target.bin"),
                           at("t//target.bin")};
    for (const std::string& target : targets) {
        SCOPED_TRACE(target);
        // The two rows lead to one folder: it is walked once.
        EXPECT_EQ(search(CopySearchMode::Crc, target, {at("l"), at("x/../t")}),
                  Paths{"l/copy.bin"});
        EXPECT_EQ(search(CopySearchMode::Size, target, {at("x/../t/")}), Paths{"x/../t/copy.bin"});
    }
}

TEST_F(CopySearchWalkTest, SystemFoldersAndTheUsersTrashAreNotSearched) {
    write("target.bin", "x");
    for (const char* copy : {"data/Trash/files/c.bin", "data/RECYCLER/c.bin", "data/keep/c.bin"}) {
        write(copy, "x");
    }
    const ScopedEnv dataHome("XDG_DATA_HOME", at("data"));
    // However the folder holding the trash is written, the trash is known.
    EXPECT_EQ(search(CopySearchMode::Size, at("target.bin"), {at("./data//")}),
              Paths{"./data//keep/c.bin"});
}

TEST_F(CopySearchWalkTest, NestedAndRepeatedRowsAreSearchedOnce) {
    write("a/b/target.bin", "x");
    write("a/target.bin", "y");
    write("d/target.bin", "z");
    const Paths expected = {"a/b/target.bin", "a/target.bin", "d/target.bin"};
    EXPECT_EQ(search(CopySearchMode::Name, at("missing/target.bin"),
                     {at("a/b"), at("a/"), at("a"), at("d")}),
              expected);
    EXPECT_EQ(fileCount, 3);
}

TEST_F(CopySearchWalkTest, UnreadableFilesAreNeverCopies) {
    // Empty files: the checksum of nothing is 0, as is what a failed job leaves.
    write("t/target", "");
    write("a/one", "");
    write("a/two", "");
    // Listed, then gone before its content is read (as root, permissions would not stop us).
    host.onGettingCrc = [&](const std::string& path) {
        for (const char* name : {"a/one", "a/two"}) {
            if (path != at(name)) {
                fs::remove(at(name));
            }
        }
    };
    EXPECT_EQ(search(CopySearchMode::Crc, at("t/target"), {at("a")}).size(), 1u);
    EXPECT_EQ(host.contentRead.size(), 2u);

    // A target that cannot be read has no checksum, and nothing is its copy.
    write("a/one", "");
    write("a/two", "");
    host.onGettingCrc = nullptr;
    CopyTarget unreadable = targetOf("/proc/self/mem");
    ASSERT_TRUE(unreadable.identity);
    EXPECT_EQ(unreadable.size, 0);
    const CrcReply reply = readTargetContent(unreadable, "/proc/self/mem", slot, stopped, host);
    EXPECT_EQ(reply.outcome, CrcOutcome::ReadError);
    EXPECT_FALSE(unreadable.crc);
    host.hits.clear();
    CopySearchWalk walk(CopySearchMode::Crc, unreadable, slot, stopped, host);
    walk.searchFolders({at("a")});
    EXPECT_TRUE(host.hits.empty());
}

TEST_F(CopySearchWalkTest, StopDuringAJobListsNothingFromItAndWalksNoFurtherFolder) {
    // Empty content: each candidate's checksum, read to its end, is the target's.
    constexpr int64_t kSize = 8 << 20;
    sparse("t/target", kSize);
    sparse("a/big1", kSize);
    sparse("a/big2", kSize);
    sparse("b/big", kSize);
    // Raised while the first candidate's checksum is awaited, as the window's Stop does.
    bool awaited = false;
    host.onGettingCrc = [&](const std::string&) { awaited = true; };
    host.onProgress = [&] {
        if (awaited) {
            stopped = true;
        }
    };
    // The job cut short lists nothing, and nothing after it is examined.
    EXPECT_TRUE(search(CopySearchMode::Crc, at("t/target"), {at("a"), at("b")}).empty());
    EXPECT_EQ(host.contentRead.size(), 1u);
    EXPECT_EQ(fileCount, 1);
}

TEST_F(CopySearchWalkTest, AFolderErrorIsReportedAndTheSearchGoesOn) {
    write("bad/target", "1");
    write("a/sub/target", "2");
    write("a/target", "3");
    write("c/target", "4");
    const auto failing = [&](const std::string& folder) {
        if (folder == at("bad/") || folder == at("a/sub/")) {
            throw std::system_error(EIO, std::generic_category());
        }
    };
    EXPECT_EQ(search(CopySearchMode::Name, at("target"), {at("bad"), at("a"), at("c")}, failing),
              (Paths{"a/target", "c/target"}));
    const std::string reason = std::generic_category().message(EIO);
    EXPECT_EQ(host.errors, (std::vector<std::pair<std::string, std::string>>{{reason, at("bad")},
                                                                             {reason, "sub"}}));
}

// Whatever is found under a candidate's name once the folder was listed is not the file that
// was listed: a copy of the target put there, or a link to it, is no copy found in the folder.
TEST_F(CopySearchWalkTest, ACandidateReplacedAfterTheListingIsNeverACopy) {
    const std::string content = randomBytes(3000, 5);
    const struct {
        const char* what;
        std::function<void(const std::string& candidate)> replace;
    } cases[] = {
        {"link to the target",
         [&](const std::string& candidate) {
             fs::remove(candidate);
             fs::create_symlink(at("t/target.bin"), candidate);
         }},
        {"copy of the target renamed over it",
         [&](const std::string& candidate) {
             write("copy", content);
             fs::rename(at("copy"), candidate);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(at("a"));
        write("t/target.bin", content);
        write("a/candidate.bin", randomBytes(3000, 6)); // the target's size, other content
        host.contentRead.clear();
        host.onGettingCrc = [&](const std::string& path) { c.replace(path); };
        EXPECT_TRUE(search(CopySearchMode::Crc, at("t/target.bin"), {at("a")}).empty());
        EXPECT_EQ(host.contentRead, Paths{at("a/candidate.bin")});
    }
}

// Folders are opened relative to their parent: a path may be longer than the system's limit.
TEST_F(CopySearchWalkTest, CopiesDeeperThanAPathCanNameAreFound) {
    const std::string content = randomBytes(3000, 7);
    write("t/target.bin", content);
    fs::create_directories(at("a"));
    DeepFolder deep(at("a"), 2100); // "d/" each: 4200 bytes
    ASSERT_TRUE(deep.write("copy.bin", content));
    EXPECT_EQ(search(CopySearchMode::Crc, at("t/target.bin"), {at("a")}),
              Paths{"a/" + deep.below() + "copy.bin"});
}

TEST_F(CopySearchWalkTest, TheStatusShowsEvery300thFile) {
    for (int i = 0; i < 900; ++i) {
        write("a/" + std::to_string(i), "");
    }
    search(CopySearchMode::Size, at("a/0"), {at("a")});
    EXPECT_EQ(fileCount, 900);
    EXPECT_EQ(host.shown.size(), 3u);
}

TEST(CopySearchTexts, ModeNamesNamePartsAndTheFinalCount) {
    EXPECT_EQ(searchModeName(CopySearchMode::Crc), "CRC");
    EXPECT_EQ(searchModeName(CopySearchMode::NameCrc), "Name+CRC");
    EXPECT_EQ(searchModeName(CopySearchMode::NameSize), "Name+Size");
    EXPECT_EQ(searchModeName(static_cast<CopySearchMode>(6)), ""); // a number that is no mode
    EXPECT_EQ(namePart("/a/b.txt"), "b.txt");
    EXPECT_EQ(namePart("b.txt"), "b.txt");
    EXPECT_EQ(namePart("/a/"), "");
    EXPECT_EQ(folderPart("/a/b.txt"), "/a/");
    EXPECT_EQ(folderPart("/b.txt"), "/");
    EXPECT_EQ(folderPart("b.txt"), "");
    EXPECT_EQ(copySearchFinishedText(0), "Scan finished , 0 found");
    EXPECT_EQ(copySearchFinishedText(3), "Scan finished , 3 found");
    EXPECT_EQ(copySearchInsideFolderQuestion("/a/b/", "/a/"),
              "Folder \"/a/b/\" exists  in \"/a/\"\r\n ,Are you sure to select Folder \"/a/b/\" "
              "instead of the entine \"/a/\" ?");
}

} // namespace

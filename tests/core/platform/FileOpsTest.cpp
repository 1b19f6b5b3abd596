/*
 * Tests renameListedFile, moveListedFile, copyForMove and isOnRemoteFileSystem on files in a
 * temporary folder. Each test creates files with write and turns them into the record a scan would
 * have made with listed. It then checks the returned outcome and reason, and what remains on disk.
 * FileOpsAcross mounts a tmpfs under that folder, so its moves cross file systems; it skips when
 * the mount cannot be made. Those tests check that a copy keeps content, mode, times, extended
 * attributes, ACLs and holes. They also check that a failed or stopped move undoes everything,
 * including the folders it made. The last test checks that a copy refuses a source that changed
 * after it was listed.
 */
#include "core/platform/FileOps.h"

#include "core/platform/FileCopy.h"
#include "core/platform/PathText.h"
#include "support/FileRecords.h"
#include "support/TestFiles.h"
#include "support/TestMounts.h"

#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace {

using Outcome = FileOpResult::Outcome;
namespace fs = std::filesystem;

class FileOps : public ::testing::Test {
protected:
    std::string write(const std::string& relative, const std::string& content) const {
        const std::string path = dir + "/" + relative;
        // Creates the missing parent folders and writes in binary, then returns the full path.
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // What a scan of the temporary folder would have recorded of the file.
    FileRecord listed(const std::string& path) const {
        // Strips the folder and the "/" after it, leaving the path relative to the scanned folder.
        return recordOf(dir, path.substr(dir.size() + 1));
    }
    // A move to exactly this path.
    static MoveTarget to(const std::string& path) {
        return {std::string(folderPart(path)), "", std::string(namePart(path))};
    }
    // Declared before dir, which is initialized from it.
    const TempFolder folder{"ferrowind-fileops"};
    const std::string dir = folder.path();
};

TEST_F(FileOps, RenameNeverReplacesAnyKindOfEntry) {
    const std::string file = write("a.txt", "mine");
    write("file", "theirs");
    fs::create_directory(dir + "/folder");
    ASSERT_EQ(symlink("a.txt", (dir + "/link").c_str()), 0);
    // A link to a missing target still takes its name, even though nothing exists at the place it
    // points to.
    ASSERT_EQ(symlink("nowhere", (dir + "/dangling").c_str()), 0);
    for (const char* taken : {"file", "folder", "link", "dangling"}) {
        // Every kind of existing entry must give "File exists", and the source must keep its
        // content.
        const FileOpResult result = renameListedFile(listed(file), taken);
        EXPECT_EQ(result.outcome, Outcome::Failed) << taken;
        EXPECT_EQ(result.reason, "File exists") << taken;
        EXPECT_EQ(readWholeFile(file), "mine");
    }
    EXPECT_EQ(readWholeFile(dir + "/file"), "theirs");
    // The dangling link was neither followed nor replaced.
    EXPECT_TRUE(fs::is_symlink(dir + "/dangling"));

    EXPECT_TRUE(renameListedFile(listed(file), "b.txt").done());
    EXPECT_FALSE(entryExists(file));
    EXPECT_EQ(readWholeFile(dir + "/b.txt"), "mine");
}

TEST_F(FileOps, MoveMakesMissingFoldersAndNeverReplaces) {
    const std::string file = write("src/a.mp3", "song");
    // Three folder levels that do not exist yet; the move must create all of them.
    const std::string target = dir + "/keep/deep/er/a.mp3";
    EXPECT_TRUE(moveListedFile(listed(file), to(target)).done());
    EXPECT_FALSE(entryExists(file));
    EXPECT_EQ(readWholeFile(target), "song");

    // A taken target is a failure, not an overwrite.
    const std::string second = write("src2/a.mp3", "other song");
    // Same name, different source: the move fails and both files keep their content.
    const FileOpResult result = moveListedFile(listed(second), to(target));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(readWholeFile(target), "song");
    EXPECT_EQ(readWholeFile(second), "other song");
}

TEST_F(FileOps, ANumberedMoveCountsUpPastEveryTakenName) {
    write("t/a.mp3", "");
    write("t/1a.mp3", "");
    fs::create_directory(dir + "/t/2a.mp3");
    // a.mp3, 1a.mp3 (a file), 2a.mp3 (a folder) and 3a.mp3 (a dangling link) are all taken, so the
    // numbered move prefixes 4 and reports the chosen name.
    ASSERT_EQ(symlink("nowhere", (dir + "/t/3a.mp3").c_str()), 0);
    const std::string file = write("src/a.mp3", "song");
    // The fourth field asks for a numbered name when the plain one is taken.
    const MoveResult moved = moveListedFile(listed(file), {dir + "/t", "", "a.mp3", true});
    ASSERT_TRUE(moved.done()) << moved.reason;
    EXPECT_EQ(moved.name, "4a.mp3");
    EXPECT_EQ(readWholeFile(dir + "/t/4a.mp3"), "song");
    EXPECT_TRUE(fs::is_symlink(dir + "/t/3a.mp3"));
}

TEST_F(FileOps, LocalFoldersAreNotRemote) {
    EXPECT_FALSE(isOnRemoteFileSystem(dir));
    // A path that does not exist also counts as local, not as remote.
    EXPECT_FALSE(isOnRemoteFileSystem(dir + "/missing"));
}

// A tmpfs mounted below the temporary folder: a second file system.
class FileOpsAcross : public FileOps {
protected:
    void SetUp() override {
        fs::create_directory(dir + "/other");
        mount = std::make_unique<TestMount>("tmpfs", "tmpfs", dir + "/other");
        // The mount can fail; the test then skips with the reason TestMount gives.
        if (!mount->mounted()) {
            GTEST_SKIP() << mount->why();
        }
        other = dir + "/other";
    }
    void TearDown() override { mount.reset(); }

    std::unique_ptr<TestMount> mount;
    // Set only after a successful mount; the tests dereference it freely because a failed mount
    // skips them.
    std::optional<std::string> other;
};

TEST_F(FileOpsAcross, MoveCopiesContentModeAndTimesThenRemovesTheSource) {
    // 3 MiB of random data with seed 7, so the copy takes several pieces.
    const std::string content = randomBytes(3 << 20, 7);
    const std::string file = write("a.bin", content);
    ASSERT_EQ(chmod(file.c_str(), 0640), 0);
    // Access time, then modification time; only the modification time is checked after the move.
    const timeval times[2] = {{1000000000, 0}, {1234567890, 0}};
    ASSERT_EQ(utimes(file.c_str(), times), 0);
    const std::string target = *other + "/keep/a.bin";

    EXPECT_TRUE(moveListedFile(listed(file), to(target)).done());
    EXPECT_FALSE(entryExists(file));
    EXPECT_EQ(readWholeFile(target), content);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 1234567890);
    // Only the moved file is in the target folder, so no temporary copy remains.
    EXPECT_EQ(namesIn(*other + "/keep"), std::vector<std::string>{"a.bin"});
}

TEST_F(FileOpsAcross, MoveThatFailsKeepsTheSourceAndLeavesNoCopy) {
    const std::string file = write("a.bin", randomBytes(1 << 20, 3));
    fs::create_directory(*other + "/keep");
    // Taken target.
    std::ofstream(*other + "/keep/a.bin") << "theirs";
    EXPECT_EQ(moveListedFile(listed(file), to(*other + "/keep/a.bin")).outcome, Outcome::Failed);
    EXPECT_EQ(readWholeFile(*other + "/keep/a.bin"), "theirs");
    // A copy that cannot be written whole, into folders the move makes: they go again.
    {
        // 64 KiB is far below the 1 MiB source, so the copy fails with the text of a
        // file-too-large error. The folders new/deeper that the move created are removed again.
        const FileSizeLimit limit(64 << 10);
        const FileOpResult result =
            moveListedFile(listed(file), to(*other + "/keep/new/deeper/b.bin"));
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.reason, "File too large");
    }
    EXPECT_EQ(readWholeFile(file), randomBytes(1 << 20, 3));
    EXPECT_EQ(namesIn(*other + "/keep"), std::vector<std::string>{"a.bin"});
}

// Whatever the descriptors left, a move that has to make folders is all or nothing: the file
// in its new place, or in its old one with no folder made.
TEST_F(FileOpsAcross, AMoveWithFewDescriptorsLeftIsAllOrNothing) {
    const std::string base = *other + "/t";
    MoveResult moved;
    // Each pass leaves a different number of free descriptors, from 1 to 12, and checks that the
    // result is either a complete move or no change at all.
    for (int free = 1; free <= 12; ++free) {
        SCOPED_TRACE("descriptors left: " + std::to_string(free));
        const std::string file = write("src/a.bin", "content");
        {
            const FewDescriptors few(free);
            moved = moveListedFile(listed(file), {base, "new/deeper", "a.bin"});
        }
        if (moved.done()) {
            EXPECT_FALSE(entryExists(file));
            EXPECT_EQ(readWholeFile(base + "/new/deeper/a.bin"), "content");
            // Removes the moved tree so the next pass starts with no target folders.
            fs::remove_all(base);
        } else {
            EXPECT_EQ(readWholeFile(file), "content");
            EXPECT_FALSE(entryExists(base));
        }
    }
    // moved holds the last pass, with 12 descriptors free, which must have been enough.
    EXPECT_TRUE(moved.done()) << "no move got enough descriptors: " << moved.reason;
}

// A move across file systems tells of each piece of its copy and obeys a stop up to its point of
// no return: stopped between two pieces, or once the copy is whole and flushed, it leaves the
// source as it was and nothing at the target, not even the folders it made.
TEST_F(FileOpsAcross, AStoppedMoveLeavesTheSourceAndNothingAtTheTarget) {
    // 3 MiB plus 5 bytes: progress is reported at 1, 2 and 3 MiB, and then for a 5-byte last piece
    // at the full size.
    const int64_t size = (int64_t(3) << 20) + 5;
    const std::string content = randomBytes(size_t(size), 8);
    std::vector<int64_t> told;
    // Counts the stop checks made after the full size was reported. The first such check returns
    // false and the second returns true, so the stop falls at the flush.
    int asksOnceWhole = 0;
    const struct {
        const char* when;
        std::function<bool()> stopped;
        std::vector<int64_t> told;
        Outcome outcome;
    } cases[] = {
        {"after the first piece", [&] { return !told.empty(); }, {1 << 20}, Outcome::Stopped},
        // The stop comes once the copy has asked after its last piece, as the copy is flushed.
        {"at the point of no return",
         [&] { return !told.empty() && told.back() == size && ++asksOnceWhole > 1; },
         {1 << 20, 2 << 20, 3 << 20, size},
         Outcome::Stopped},
        {"never", [] { return false; }, {1 << 20, 2 << 20, 3 << 20, size}, Outcome::Done},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.when);
        told.clear();
        asksOnceWhole = 0;
        const std::string file = write("a.bin", content);
        // Every report must give the same total, the source's size; done is recorded for
        // comparison.
        const FileOpControl control{[&](int64_t done, int64_t of) {
                                        EXPECT_EQ(of, size);
                                        told.push_back(done);
                                    },
                                    c.stopped};
        const MoveResult moved =
            moveListedFile(listed(file), to(*other + "/keep/new/a.bin"), control);
        EXPECT_EQ(moved.outcome, c.outcome) << moved.reason;
        EXPECT_EQ(told, c.told);
        if (c.outcome == Outcome::Stopped) {
            EXPECT_TRUE(readWholeFile(file) == content);
            // The other file system must be empty, so even the keep and new folders are gone.
            EXPECT_TRUE(namesIn(*other).empty());
        } else {
            EXPECT_FALSE(entryExists(file));
            EXPECT_TRUE(readWholeFile(*other + "/keep/new/a.bin") == content);
        }
    }
}

// Extended attributes as the tests write them: name and value.
using Attributes = std::vector<std::pair<std::string, std::string>>;

// Reads the link's own attributes without following it. The names come back separated by NUL
// bytes, and the loop steps past each NUL. The result is sorted, so comparisons do not depend on
// the order the file system lists them in.
Attributes attributesOf(const std::string& path) {
    Attributes found;
    std::string names(4096, '\0');
    const ssize_t length = llistxattr(path.c_str(), names.data(), names.size());
    // A negative length, meaning an error, becomes an empty list.
    names.resize(static_cast<size_t>(std::max<ssize_t>(length, 0)));
    for (size_t at = 0; at < names.size(); at = names.find('\0', at) + 1) {
        const std::string name = names.c_str() + at;
        std::string value(4096, '\0');
        const ssize_t size = lgetxattr(path.c_str(), name.c_str(), value.data(), value.size());
        value.resize(static_cast<size_t>(std::max<ssize_t>(size, 0)));
        found.emplace_back(name, value);
    }
    std::sort(found.begin(), found.end());
    return found;
}

void setAttributes(const std::string& path, const Attributes& attributes) {
    for (const auto& [name, value] : attributes) {
        // Each attribute must be set; the error text is included when one is not.
        ASSERT_EQ(lsetxattr(path.c_str(), name.c_str(), value.data(), value.size(), 0), 0)
            << name << ": " << std::strerror(errno);
    }
}

// The lowest `bytes` bytes of value, least significant first; for example, 0x0102 with bytes 2
// gives "\x02\x01".
std::string littleEndian(uint32_t value, size_t bytes) {
    std::string out;
    for (size_t i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    }
    return out;
}

// A file capability (revision 2) that grants CAP_NET_RAW.
std::string capabilityValue() {
    // Five 32-bit fields, 20 bytes in all.
    return littleEndian(0x02000001, 4) + littleEndian(1u << 13, 4) + littleEndian(0, 4) +
           littleEndian(0, 4) + littleEndian(0, 4);
}

// An access ACL in the kernel's xattr layout: owner rw, user 1234 r, group r, mask r, other none.
std::string aclValue() {
    std::string acl = littleEndian(2, 4);
    const auto entry = [&acl](uint16_t tag, uint16_t perm, uint32_t id) {
        // A 4-byte header, then 8 bytes per entry: a 2-byte tag, 2-byte permissions and a 4-byte
        // id.
        acl += littleEndian(tag, 2) + littleEndian(perm, 2) + littleEndian(id, 4);
    };
    entry(0x01, 6, UINT32_MAX);
    entry(0x02, 4, 1234);
    entry(0x04, 4, UINT32_MAX);
    entry(0x10, 4, UINT32_MAX);
    entry(0x20, 0, UINT32_MAX);
    return acl;
}

// A default ACL that passes on everything to user 1234 and group 4321.
std::string defaultAclValue() {
    std::string acl = littleEndian(2, 4);
    const auto entry = [&acl](uint16_t tag, uint32_t id) {
        // Every entry here uses permission value 7.
        acl += littleEndian(tag, 2) + littleEndian(7, 2) + littleEndian(id, 4);
    };
    entry(0x01, UINT32_MAX);
    entry(0x02, 1234);
    entry(0x04, UINT32_MAX);
    entry(0x08, 4321);
    entry(0x10, UINT32_MAX);
    entry(0x20, UINT32_MAX);
    return acl;
}

// 8 MiB with two pieces of data; the rest is holes.
std::string makeSparse(const std::string& path) {
    // Data is written only at offset 0 and at 6 MiB, and ftruncate extends the file to 8 MiB, so
    // everything else stays unwritten. The returned string is the content a read should give, with
    // zeros in the gaps.
    const int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const std::string piece = randomBytes(4096, 11);
    EXPECT_EQ(pwrite(fd, piece.data(), piece.size(), 0), 4096);
    EXPECT_EQ(pwrite(fd, piece.data(), piece.size(), 6 << 20), 4096);
    EXPECT_EQ(ftruncate(fd, 8 << 20), 0);
    close(fd);
    std::string content(8 << 20, '\0');
    content.replace(0, 4096, piece);
    content.replace(6 << 20, 4096, piece);
    return content;
}

TEST_F(FileOpsAcross, MoveKeepsExtendedAttributesAclsAndHoles) {
    const std::string file = dir + "/a.bin";
    const std::string content = makeSparse(file);
    // Attributes from four namespaces, including a value with an embedded NUL byte.
    const Attributes attributes = {
        {"security.capability", capabilityValue()},
        {"system.posix_acl_access", aclValue()},
        {"trusted.origin", "kept for root"},
        {"user.note", std::string("any\0bytes", 9)},
    };
    setAttributes(file, attributes);
    const Attributes before = attributesOf(file);
    // All four attributes must be readable before the move, or the later comparison would prove
    // nothing.
    ASSERT_EQ(before.size(), attributes.size());
    struct stat source {};
    ASSERT_EQ(stat(file.c_str(), &source), 0);

    const std::string target = *other + "/keep/a.bin";
    ASSERT_TRUE(moveListedFile(listed(file), to(target)).done());
    EXPECT_FALSE(entryExists(file));
    EXPECT_EQ(readWholeFile(target), content);
    EXPECT_EQ(attributesOf(target), before);
    struct stat st {};
    ASSERT_EQ(stat(target.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode, source.st_mode);
    // Allocated space must stay under 64 KiB for 8 MiB of length, so the holes were not filled
    // with zeros.
    EXPECT_LE(st.st_blocks * 512, 64 << 10) << "the holes were written out";
}

// A move across file systems keeps the file's own permissions, as a rename would.
TEST_F(FileOpsAcross, MoveTakesNoAclThatTheTargetFolderPassesOn) {
    const std::string keep = *other + "/keep";
    fs::create_directory(keep);
    const std::string inherited = defaultAclValue();
    // The default ACL on the target folder would be given to new files created in it; file systems
    // without ACL support skip the test.
    if (setxattr(keep.c_str(), "system.posix_acl_default", inherited.data(), inherited.size(), 0) !=
        0) {
        GTEST_SKIP() << "the second file system takes no default ACL: " << std::strerror(errno);
    }
    const std::pair<std::string, Attributes> cases[] = {
        {"without an ACL", {}},
        {"with an ACL", {{"system.posix_acl_access", aclValue()}}},
    };
    for (const auto& [what, attributes] : cases) {
        SCOPED_TRACE(what);
        const std::string file = write("a.bin", "content");
        ASSERT_EQ(chmod(file.c_str(), 0640), 0);
        setAttributes(file, attributes);
        const Attributes before = attributesOf(file);
        struct stat source {};
        ASSERT_EQ(stat(file.c_str(), &source), 0);

        const std::string target = keep + "/" + what;
        ASSERT_TRUE(moveListedFile(listed(file), to(target)).done());
        EXPECT_EQ(attributesOf(target), before);
        struct stat st {};
        ASSERT_EQ(stat(target.c_str(), &st), 0);
        // Same attributes and same mode as the source, so nothing from the folder's default ACL
        // was added.
        EXPECT_EQ(st.st_mode, source.st_mode);
    }
}

TEST_F(FileOpsAcross, AsAUserWhatTheProcessMayNotSetIsLeftOut) {
    constexpr uid_t kNobody = 65534;
    const std::string file = write("src/a.bin", "content");
    for (const std::string& path : {dir, dir + "/src", *other}) {
        // Opened to everyone so the unprivileged child can remove from src and create under the
        // other mount.
        ASSERT_EQ(chmod(path.c_str(), 0777), 0);
    }
    // The child will own the file once it switches to this user.
    ASSERT_EQ(chown(file.c_str(), kNobody, kNobody), 0);
    setAttributes(file, {{"security.capability", capabilityValue()},
                         {"trusted.origin", "root's"},
                         {"user.note", "the user's"}});
    const FileRecord record = listed(file);
    const std::string target = *other + "/keep/a.bin";

    const pid_t child = fork();
    if (child == 0) {
        // The child exits with 2 if it cannot drop privileges, 1 if the move fails and 0 if it
        // succeeds.
        if (setgid(kNobody) != 0 || setuid(kNobody) != 0) {
            _exit(2);
        }
        // _exit skips the parent's atexit handlers and stream flushes in the child.
        _exit(moveListedFile(record, to(target)).done() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_FALSE(entryExists(file));
    EXPECT_EQ(readWholeFile(target), "content");
    // Only the user attribute survives: the move drops the capability and the trusted attribute,
    // which this user may not set, and still succeeds.
    EXPECT_EQ(attributesOf(target), (Attributes{{"user.note", "the user's"}}));
}

TEST_F(FileOps, ACopyOfAFileThatChangesMeanwhileSaysHow) {
    struct Case {
        std::function<void(const std::string&)> change;
        std::string reason;
    };
    // Four changes made after the fstat: the file grows, shrinks, gets a new modification time, or
    // is rewritten in place. The last two report the same reason.
    const Case cases[] = {
        {[](const std::string& path) { std::ofstream(path, std::ios::app) << "more"; },
         "it grew while it was being moved"},
        {[](const std::string& path) { fs::resize_file(path, 10); },
         "it became shorter while it was being moved"},
        {[](const std::string& path) {
             const timeval times[2] = {{1000000000, 0}, {1000000000, 0}};
             utimes(path.c_str(), times);
         },
         "it was written to while it was being moved"},
        {rewriteInPlace, "it was written to while it was being moved"},
    };
    for (const Case& c : cases) {
        const std::string file = write("a.bin", randomBytes(1 << 20, 5));
        const UniqueFd from(open(file.c_str(), O_RDONLY | O_CLOEXEC));
        struct stat listed {};
        // The fstat taken before the change stands in for what the listing recorded, and the copy
        // compares the file against it.
        ASSERT_EQ(fstat(from.get(), &listed), 0);
        c.change(file);
        const UniqueFd to(
            open((dir + "/copy").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
        const FileOpResult result = copyForMove(from.get(), listed, to.get());
        // Every change must give Changed with its own reason, not a silent copy.
        EXPECT_EQ(result.outcome, Outcome::Changed);
        EXPECT_EQ(result.reason, c.reason);
    }
}

} // namespace

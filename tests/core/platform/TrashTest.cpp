/*
 * Tests trashListedFile and the trash layout it fills: files/ holds the file, and info/ holds a
 * .trashinfo with its original path and deletion time. Home-trash cases set XDG_DATA_HOME inside
 * the test folder. TrashOnAnotherDevice mounts a tmpfs, so that the trash of the file's own top
 * folder is used. Each failure case checks that the file stays and that no trash entry is left.
 * One case runs the action in a child process whose opens of folders above are made to fail by a
 * seccomp filter.
 */
#include "core/platform/Trash.h"

#include "core/platform/UserFolders.h"
#include "support/FileRecords.h"
#include "support/TestFiles.h"
#include "support/TestMounts.h"

#include <algorithm>
#include <cstddef>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <iterator>
#include <linux/audit.h>
#include <linux/filter.h>
#include <linux/seccomp.h>
#include <sstream>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Outcome = FileOpResult::Outcome;
namespace fs = std::filesystem;

const LocalDateTime kNow{2026, 3, 4, 5, 6, 7};

// An information file read as a file manager reads it to restore the file: a "[Trash Info]" group
// of key=value lines, Path percent-decoded into the original bytes.
struct TrashInfo {
    std::string path;
    std::string deletionDate;
};

// Returns nothing unless the first line is the header. A line without '=' gets the whole line as
// key and matches neither known key.
std::optional<TrashInfo> readTrashInfo(const std::string& file) {
    std::istringstream lines(readWholeFile(file));
    std::string line;
    if (!std::getline(lines, line) || line != "[Trash Info]") {
        return std::nullopt;
    }
    TrashInfo info;
    while (std::getline(lines, line)) {
        const size_t equals = line.find('=');
        const std::string key = line.substr(0, equals);
        const std::string value = line.substr(equals + 1);
        if (key == "DeletionDate") {
            info.deletionDate = value;
        } else if (key == "Path") {
            for (size_t i = 0; i < value.size(); ++i) {
                // Each %XX becomes one byte; for example "100%25.txt" decodes to "100%.txt". A '%'
                // without two characters after it is copied as it is.
                if (value[i] == '%' && i + 2 < value.size()) {
                    info.path += static_cast<char>(std::stoi(value.substr(i + 1, 2), nullptr, 16));
                    i += 2;
                } else {
                    info.path += value[i];
                }
            }
        }
    }
    return info;
}

// Only the permission bits. lstat is used so that a link's own mode is read, not its target's.
mode_t modeOf(const std::string& path) {
    struct stat st {};
    EXPECT_EQ(lstat(path.c_str(), &st), 0) << path;
    return st.st_mode & 07777;
}

class Trash : public ::testing::Test {
protected:
    std::string write(const std::string& below, const std::string& content) const {
        const std::string path = dir + "/files/" + below;
        fs::create_directories(fs::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    FileOpResult trash(const std::string& below) const {
        // Every record is relative to dir/files, the listed folder of these tests.
        return trashListedFile(recordOf(dir + "/files", below), kNow);
    }
    std::string home() const { return dir + "/data/Trash"; }

    const TempFolder folder{"ferrowind-coretrash"};
    const std::string dir = folder.path();
    const ScopedEnv dataHome{"XDG_DATA_HOME", dir + "/data"};
};

TEST_F(Trash, TheInformationFileGivesBackTheOriginalBytes) {
    // 246 + 4 gives 250 bytes. Adding ".trashinfo" would make 260, over the 255-byte name limit,
    // so the trash must shorten this name.
    const std::string longName = std::string(246, 'l') + ".txt";
    ASSERT_EQ(longName.size(), 250u);
    for (const std::string& name :
         {std::string("plain.txt"), std::string("new\nline.txt"), std::string("100%.txt"),
          std::string("caf\xe9 \xff\xfe.txt"), std::string("sp ace#?&=+;[].txt"), longName}) {
        SCOPED_TRACE(name);
        const std::string file = write("sub/" + name, "content of " + name);
        // The names already there are kept, so the one this round adds can be picked out.
        const std::vector<std::string> before = namesIn(home() + "/info");
        ASSERT_TRUE(trash("sub/" + name).done());
        EXPECT_FALSE(fs::exists(file));

        std::vector<std::string> added;
        for (const std::string& info : namesIn(home() + "/info")) {
            if (std::find(before.begin(), before.end(), info) == before.end()) {
                added.push_back(info);
            }
        }
        ASSERT_EQ(added.size(), 1u);
        ASSERT_TRUE(added[0].ends_with(".trashinfo"));
        EXPECT_LE(added[0].size(), 255u);
        // Strips the ten characters of ".trashinfo".
        const std::string inTrash = added[0].substr(0, added[0].size() - 10);
        EXPECT_EQ(readWholeFile(home() + "/files/" + inTrash), "content of " + name);
        const std::optional<TrashInfo> info = readTrashInfo(home() + "/info/" + added[0]);
        ASSERT_TRUE(info);
        EXPECT_EQ(info->path, file);
        EXPECT_EQ(info->deletionDate, "2026-03-04T05:06:07");
    }
    // The long name was shortened in the trash, and kept its extension.
    EXPECT_EQ(modeOf(home()), 0700u);
    EXPECT_EQ(modeOf(home() + "/files"), 0700u);
    EXPECT_EQ(modeOf(home() + "/info"), 0700u);
    const std::vector<std::string> names = namesIn(home() + "/files");
    // 245 bytes plus ".trashinfo" gives 255, the longest name allowed.
    EXPECT_TRUE(std::any_of(names.begin(), names.end(), [](const std::string& n) {
        return n.size() == 245 && n.ends_with(".1.txt");
    }));
}

TEST_F(Trash, ATakenNameGetsAnotherAndTheTriesAreBounded) {
    // Another's information, and a file left in the trash without one.
    fs::create_directories(home() + "/info");
    // a.txt is taken in info and a.2.txt in files. A name taken in either folder is skipped, so
    // the first free one is a.3.txt.
    fs::create_directories(home() + "/files");
    std::ofstream(home() + "/info/a.txt.trashinfo") << "theirs";
    std::ofstream(home() + "/files/a.2.txt") << "orphan";
    write("a.txt", "mine");
    ASSERT_TRUE(trash("a.txt").done());
    EXPECT_EQ(readWholeFile(home() + "/files/a.3.txt"), "mine");
    EXPECT_EQ(readWholeFile(home() + "/info/a.txt.trashinfo"), "theirs");
    EXPECT_EQ(readWholeFile(home() + "/files/a.2.txt"), "orphan");
    EXPECT_EQ(namesIn(home() + "/info"),
              (std::vector<std::string>{"a.3.txt.trashinfo", "a.txt.trashinfo"}));

    // Every name it would try is taken: the file stays.
    std::ofstream(home() + "/info/b.txt.trashinfo") << "";
    // b.txt and b.2 through b.100 taken in info cover every name the trash tries for b.txt.
    for (int n = 2; n <= 100; ++n) {
        std::ofstream(home() + "/info/b." + std::to_string(n) + ".txt.trashinfo") << "";
    }
    write("b.txt", "stays");
    const FileOpResult result = trash("b.txt");
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason, "the trash has no free name for it");
    EXPECT_EQ(readWholeFile(dir + "/files/b.txt"), "stays");
}

TEST_F(Trash, TrashFoldersMustBeRealFolders) {
    fs::create_directories(dir + "/elsewhere");
    struct Case {
        std::function<void()> spoil;
        std::string reason;
    };
    const Case cases[] = {
        {[this] {
             // The home trash exists, but its files folder is a link to elsewhere.
             fs::create_directories(home());
             fs::create_directory_symlink(dir + "/elsewhere", home() + "/files");
         },
         "the trash folder " + home() + "/files is not a real folder"},
        {[this] {
             // info is a regular file instead of a folder.
             fs::create_directories(home() + "/files");
             std::ofstream(home() + "/info") << "";
         },
         "the trash folder " + home() + "/info is not a real folder"},
        {[this] {
             // The Trash folder itself is a link.
             fs::create_directories(dir + "/data");
             fs::create_directory_symlink(dir + "/elsewhere", home());
         },
         "the trash folder " + home() + " is not a real folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The data folder is removed each round, so only this case's spoiling is in place.
        fs::remove_all(dir + "/data");
        c.spoil();
        write("a.txt", "stays");
        const FileOpResult result = trash("a.txt");
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(readWholeFile(dir + "/files/a.txt"), "stays");
        // Nothing followed a link into elsewhere.
        EXPECT_TRUE(namesIn(dir + "/elsewhere").empty());
    }
}

TEST_F(Trash, WithoutADataFolderTheFileStaysAndNothingIsDeleted) {
    // The data folder cannot be made: a file is in its place.
    std::ofstream(dir + "/blocked") << "";
    // blocked is a regular file, so making blocked/data fails with ENOTDIR, and its text ends the
    // reason.
    const ScopedEnv blockedHome("XDG_DATA_HOME", dir + "/blocked/data");
    write("a.txt", "content");
    const FileOpResult result = trash("a.txt");
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason,
              "the data folder " + dir + "/blocked/data cannot be made: Not a directory");
    EXPECT_EQ(readWholeFile(dir + "/files/a.txt"), "content");
}

TEST_F(Trash, WithoutXdgDataHomeTheTrashIsTheDataHomeOfTheOtherFolders) {
    // With XDG_DATA_HOME unset, the data home comes from HOME as HOME/.local/share.
    unsetenv("XDG_DATA_HOME");
    const ScopedEnv userHome("HOME", dir + "/home");
    ASSERT_EQ(::dataHome(), dir + "/home/.local/share");
    write("a.txt", "content");
    ASSERT_TRUE(trash("a.txt").done());
    EXPECT_EQ(readWholeFile(dir + "/home/.local/share/Trash/files/a.txt"), "content");
}

// No inode is left for the information file: the file stays, and the trash says why.
TEST_F(Trash, AFullFileSystemLeavesTheFileWhereItIs) {
    const std::string small = dir + "/small";
    fs::create_directories(small);
    // A tmpfs with only 64 inodes.
    const TestMount mount("tmpfs", "tmpfs", small, "nr_inodes=64");
    ASSERT_TRUE(mount.mounted()) << mount.why();
    const ScopedEnv smallHome("XDG_DATA_HOME", small + "/data");
    fs::create_directories(small + "/data/Trash/files");
    fs::create_directories(small + "/data/Trash/info");
    fs::create_directories(small + "/files");
    std::ofstream(small + "/files/a.txt") << "stays";
    // Creates empty files until an open fails, using up the remaining inodes.
    for (int n = 0; std::ofstream(small + "/fill" + std::to_string(n)).good(); ++n) {
    }
    const FileOpResult result = trashListedFile(recordOf(small + "/files", "a.txt"), kNow);
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason, "its restore information cannot be written: No space left on device");
    EXPECT_EQ(readWholeFile(small + "/files/a.txt"), "stays");
    // No information file is left behind.
    EXPECT_TRUE(namesIn(small + "/data/Trash/info").empty());
}

// Runs `action` in a child process in which every open of a folder's ".." fails with EIO, and
// hands back what it said; none where the system cannot filter its calls. The filter knows that
// open by its flags alone: O_PATH without O_NOFOLLOW, relative to an open folder.
constexpr int kNoFilter = 2;
// The arch check goes seven steps ahead to ALLOW, as do syscalls other than openat (five steps)
// and opens relative to AT_FDCWD (three steps). For the rest, the flags are masked with
// O_PATH|O_NOFOLLOW. A result of O_PATH alone skips ALLOW and returns EIO, while opens with
// O_NOFOLLOW pass.
std::optional<FileOpResult>
runWithoutOpeningFoldersAbove(const std::function<FileOpResult()>& action) {
#if defined(__x86_64__)
    constexpr uint32_t kArch = AUDIT_ARCH_X86_64;
#elif defined(__aarch64__)
    constexpr uint32_t kArch = AUDIT_ARCH_AARCH64;
#else
    return std::nullopt;
#endif
    // The low words of the arguments, on these little-endian machines.
    constexpr uint32_t kFolder = offsetof(seccomp_data, args[0]);
    // args[0] of openat is the folder descriptor, and args[2] is its flags.
    constexpr uint32_t kFlags = offsetof(seccomp_data, args[2]);
    sock_filter program[] = {
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, arch)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, kArch, 0, 7),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, offsetof(seccomp_data, nr)),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, __NR_openat, 0, 5),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFolder),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, static_cast<uint32_t>(AT_FDCWD), 3, 0),
        BPF_STMT(BPF_LD | BPF_W | BPF_ABS, kFlags),
        BPF_STMT(BPF_ALU | BPF_AND | BPF_K, O_PATH | O_NOFOLLOW),
        BPF_JUMP(BPF_JMP | BPF_JEQ | BPF_K, O_PATH, 1, 0),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ALLOW),
        BPF_STMT(BPF_RET | BPF_K, SECCOMP_RET_ERRNO | EIO),
    };
    // The program length, counted in instructions.
    const sock_fprog filter = {static_cast<unsigned short>(std::size(program)), program};
    int channel[2];
    if (pipe(channel) != 0) {
        return std::nullopt;
    }
    // A seccomp filter cannot be removed once set, so only the forked child gets it.
    const pid_t child = fork();
    if (child == 0) {
        close(channel[0]);
        // The kernel requires no-new-privileges before an unprivileged process may install a
        // filter.
        if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0 ||
            prctl(PR_SET_SECCOMP, SECCOMP_MODE_FILTER, &filter) != 0) {
            // This exit code tells the parent the filter could not be set.
            _exit(kNoFilter);
        }
        const FileOpResult result = action();
        // The outcome is sent as one digit followed by the reason text, which the parent splits as
        // said[0] - '0'.
        const std::string said = std::to_string(int(result.outcome)) + result.reason;
        // _exit runs no at-exit handlers, so the child leaves the parent's test state alone.
        _exit(write(channel[1], said.data(), said.size()) == ssize_t(said.size()) ? 0 : 1);
    }
    // With the parent's write end closed, read sees end of file once the child exits.
    close(channel[1]);
    std::string said;
    char buffer[256];
    for (ssize_t n; (n = read(channel[0], buffer, sizeof buffer)) > 0;) {
        said.append(buffer, size_t(n));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // The child could not be filtered, so the caller skips the test.
    if (WIFEXITED(status) && WEXITSTATUS(status) == kNoFilter) {
        return std::nullopt;
    }
    // Any other nonzero status, or no report at all, counts as a test failure.
    if (status != 0 || said.empty()) {
        ADD_FAILURE() << "the child ended with status " << status;
        return FileOpResult::failed({});
    }
    return FileOpResult{FileOpResult::Outcome(said[0] - '0'), said.substr(1)};
}

// A second file system mounted below the test's folder.
class TrashOnAnotherDevice : public Trash {
protected:
    void SetUp() override {
        fs::create_directories(top);
        // Held by pointer, so a failed mount can skip the test and TearDown can unmount it.
        mount = std::make_unique<TestMount>("tmpfs", "tmpfs", top);
        if (!mount->mounted()) {
            GTEST_SKIP() << mount->why();
        }
        fs::create_directories(top + "/x");
        std::ofstream(top + "/x/a.txt") << "content";
    }
    void TearDown() override { mount.reset(); }
    FileOpResult trashOnMount() const { return trashListedFile(recordOf(top, "x/a.txt"), kNow); }
    // The file is in the trash `trash` under its own name, with its path relative to the top.
    void expectIn(const std::string& trash) const {
        // The trash lies on the mount, so Path is relative to its top: x/a.txt.
        EXPECT_FALSE(fs::exists(top + "/x/a.txt"));
        EXPECT_EQ(readWholeFile(trash + "/files/a.txt"), "content");
        const std::optional<TrashInfo> info = readTrashInfo(trash + "/info/a.txt.trashinfo");
        ASSERT_TRUE(info);
        EXPECT_EQ(info->path, "x/a.txt");
    }

    const std::string top = dir + "/mnt";
    // Used for the .Trash-uid and .Trash/uid names.
    const std::string uid = std::to_string(geteuid());
    std::unique_ptr<TestMount> mount;
};

TEST_F(TrashOnAnotherDevice, AFileGoesToTheTrashOfItsMountsTopFolder) {
    ASSERT_TRUE(trashOnMount().done());
    expectIn(top + "/.Trash-" + uid);
    EXPECT_EQ(modeOf(top + "/.Trash-" + uid), 0700u);
    EXPECT_FALSE(fs::exists(home())); // nothing crossed to the home trash
}

TEST_F(TrashOnAnotherDevice, AnAdministratorsTrashIsUsedOnlyWhenItIsARealStickyFolder) {
    fs::create_directories(dir + "/elsewhere");
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string trash;
    };
    const Case cases[] = {
        {"sticky",
         [this] {
             fs::create_directory(top + "/.Trash");
             // 01777 is sticky and writable by all, the form an administrator's .Trash must have.
             chmod((top + "/.Trash").c_str(), 01777);
         },
         top + "/.Trash/" + uid},
        {"not sticky", [this] { fs::create_directory(top + "/.Trash"); }, top + "/.Trash-" + uid},
        {"a link",
         [this] {
             chmod((dir + "/elsewhere").c_str(), 01777);
             fs::create_directory_symlink(dir + "/elsewhere", top + "/.Trash");
         },
         top + "/.Trash-" + uid},
        {"with a user folder of another",
         [this] {
             fs::create_directories(top + "/.Trash/" + uid);
             chmod((top + "/.Trash").c_str(), 01777);
             // The user folder is given to a uid 1000 above ours.
             chown((top + "/.Trash/" + uid).c_str(), geteuid() + 1000, 0);
         },
         top + "/.Trash-" + uid},
        {"with a user folder open to others",
         [this] {
             fs::create_directories(top + "/.Trash/" + uid);
             chmod((top + "/.Trash").c_str(), 01777);
             // Mode 0755 lets others read the user folder.
             chmod((top + "/.Trash/" + uid).c_str(), 0755);
         },
         top + "/.Trash-" + uid},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both candidate trashes are removed each round, so each case starts from none.
        for (const std::string& old : {top + "/.Trash", top + "/.Trash-" + uid}) {
            fs::remove_all(old);
        }
        fs::create_directories(top + "/x");
        std::ofstream(top + "/x/a.txt") << "content";
        c.make();
        ASSERT_TRUE(trashOnMount().done());
        expectIn(c.trash);
        // The link's target is untouched.
        EXPECT_TRUE(namesIn(dir + "/elsewhere").empty());
    }
}

TEST_F(TrashOnAnotherDevice, NoTrashOfOursMeansTheFileStays) {
    // Another user's .Trash-$uid, and a .Trash-$uid that is a link.
    fs::create_directories(dir + "/elsewhere");
    // An own trash owned by another user is refused outright; no other trash is tried.
    const std::string own = top + "/.Trash-" + uid;
    fs::create_directory(own);
    ASSERT_EQ(chown(own.c_str(), geteuid() + 1000, 0), 0);
    FileOpResult result = trashOnMount();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason, "the trash folder " + own + " belongs to another user");

    fs::remove(own);
    fs::create_directory_symlink(dir + "/elsewhere", own);
    result = trashOnMount();
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason, "the trash folder " + own + " is not a real folder");
    EXPECT_EQ(readWholeFile(top + "/x/a.txt"), "content");
    EXPECT_TRUE(namesIn(dir + "/elsewhere").empty());
}

// A trash of ours that another user could reach, or whose files or info another user could
// have made, is not used.
TEST_F(TrashOnAnotherDevice, ATopTrashOthersCanReachIsNotUsed) {
    const std::string own = top + "/.Trash-" + uid;
    const uid_t another = geteuid() + 1000;
    struct Case {
        std::function<void()> spoil;
        std::string reason;
    };
    // 0750 opens the folder to the group and 0703 to others. Either one is refused.
    const Case cases[] = {
        {[&] { chmod(own.c_str(), 0750); }, "the trash folder " + own + " is open to other users"},
        {[&] { chmod(own.c_str(), 0703); }, "the trash folder " + own + " is open to other users"},
        {[&] { chown((own + "/files").c_str(), another, 0); },
         "the trash folder " + own + "/files belongs to another user"},
        {[&] { chown((own + "/info").c_str(), another, 0); },
         "the trash folder " + own + "/info belongs to another user"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        fs::remove_all(own);
        std::ofstream(top + "/x/a.txt") << "content";
        // files and info are made 0700 and owned by us, so only the spoiled part differs.
        for (const char* level : {"/files", "/info"}) {
            fs::create_directories(own + level);
            chmod((own + level).c_str(), 0700);
        }
        chmod(own.c_str(), 0700);
        c.spoil();
        const FileOpResult result = trashOnMount();
        EXPECT_EQ(result.outcome, Outcome::Failed);
        EXPECT_EQ(result.reason, c.reason);
        EXPECT_EQ(readWholeFile(top + "/x/a.txt"), "content");
        EXPECT_TRUE(namesIn(own + "/files").empty());
        EXPECT_TRUE(namesIn(own + "/info").empty());
    }
}

// Opening the folder above fails, as a system short of memory or descriptors can make it fail:
// the folder reached so far is no top folder, and no trash is made in it.
TEST_F(TrashOnAnotherDevice, AFolderAboveThatCannotBeOpenedEndsTheSearchForTheTop) {
    const std::optional<FileOpResult> result =
        runWithoutOpeningFoldersAbove([this] { return trashOnMount(); });
    if (!result) {
        GTEST_SKIP() << "this system cannot make an open fail for a test (no seccomp filter)";
    }
    EXPECT_EQ(result->outcome, Outcome::Failed);
    EXPECT_EQ(result->reason, "the top folder of its file system cannot be found");
    // Neither x nor the top gained a trash folder.
    EXPECT_EQ(namesIn(top + "/x"), std::vector<std::string>{"a.txt"});
    EXPECT_EQ(namesIn(top), std::vector<std::string>{"x"});
}

// The home trash's files folder on yet another file system: the rename cannot reach it, and
// nothing is copied there instead.
TEST_F(TrashOnAnotherDevice, ARenameThatFailsTakesItsInformationFileAlong) {
    fs::create_directories(home() + "/files");
    // files is a separate tmpfs, so renaming into it fails with EXDEV.
    const TestMount files("tmpfs", "tmpfs", home() + "/files");
    ASSERT_TRUE(files.mounted()) << files.why();
    write("a.txt", "stays");
    const FileOpResult result = trash("a.txt");
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason, "it cannot be moved into the trash: Invalid cross-device link");
    EXPECT_EQ(readWholeFile(dir + "/files/a.txt"), "stays");
    EXPECT_TRUE(namesIn(home() + "/files").empty());
    // The information file made for it is gone as well.
    EXPECT_TRUE(namesIn(home() + "/info").empty());
}

} // namespace

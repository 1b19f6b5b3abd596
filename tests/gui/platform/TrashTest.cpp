/*
 * Tests moveToTrash against a home trash laid out as the freedesktop trash specification
 * describes, placed under a temporary XDG_DATA_HOME. A file moves into Trash/files and gets a
 * .trashinfo record holding its original path. A file changed since it was seen stays where it is.
 * A data folder that cannot be made fails with a reason and leaves the file. A name that is not
 * UTF-8 is percent-encoded in the record.
 */
#include "gui/platform/Trash.h"

#include "core/platform/DosDateTime.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Outcome = FileOpResult::Outcome;
namespace fs = std::filesystem;

class Trash : public ::testing::Test {
protected:
    // Each test starts with empty data and files folders inside its own temporary folder.
    void SetUp() override {
        fs::create_directories(dir + "/data");
        fs::create_directories(dir + "/files");
    }
    // Overwrites XDG_DATA_HOME after the fixture has set it, so one test can point the trash
    // somewhere else.
    static void setDataHome(const std::string& folder) {
        setenv("XDG_DATA_HOME", folder.c_str(), 1);
    }
    std::string write(const std::string& name, const std::string& content) const {
        const std::string path = dir + "/files/" + name;
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }
    // Returns the size and the DOS date-time of the modification time, which moveToTrash compares
    // against to detect a change; lstat describes a symlink itself rather than its target.
    static ExpectedFile seen(const std::string& path) {
        struct stat st {};
        EXPECT_EQ(lstat(path.c_str(), &st), 0);
        return {st.st_size, dosDateTimeOfFileTime(st.st_mtim.tv_sec)};
    }

    // Members are initialised in declaration order: the folder is created first, dir reads its
    // path, and dataHome points the trash at dir/data.
    const TempFolder folder{"ferrowind-trash"};
    const std::string dir = folder.path();
    const ScopedEnv dataHome{"XDG_DATA_HOME", dir + "/data"};
};

TEST_F(Trash, FileGoesToTheHomeTrashWithItsRestoreInformation) {
    const std::string file = write("a.txt", "content");
    EXPECT_TRUE(moveToTrash(file, seen(file)).done());
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(readWholeFile(dir + "/data/Trash/files/a.txt"), "content");
    const std::string info = readWholeFile(dir + "/data/Trash/info/a.txt.trashinfo");
    EXPECT_NE(info.find("Path=" + file + "\n"), std::string::npos) << info;
}

TEST_F(Trash, AChangedFileStays) {
    const std::string file = write("a.txt", "content");
    const ExpectedFile before = seen(file);
    // The new content has a different length, so the size shows the change even if the time falls
    // within the same two-second DOS step.
    write("a.txt", "changed content");
    const FileOpResult result = moveToTrash(file, before);
    EXPECT_EQ(result.outcome, Outcome::Changed);
    EXPECT_EQ(readWholeFile(file), "changed content");
}

TEST_F(Trash, WithoutAUsableTrashTheFileStaysAndNothingIsDeleted) {
    // The data folder cannot be made: a file is in its place.
    std::ofstream(dir + "/blocked") << "";
    setDataHome(dir + "/blocked/data");
    const std::string file = write("a.txt", "content");
    const FileOpResult result = moveToTrash(file, seen(file));
    EXPECT_EQ(result.outcome, Outcome::Failed);
    EXPECT_EQ(result.reason,
              "the data folder " + dir + "/blocked/data cannot be made: Not a directory");
    EXPECT_EQ(readWholeFile(file), "content");
    // The file must not have turned up under a files folder relative to the working directory
    // either.
    EXPECT_FALSE(fs::exists(fs::current_path() / "files" / "a.txt"));
}

TEST_F(Trash, ANameThatIsNotUtf8IsRecordedByItsBytes) {
    const std::string file = write("a\xff.txt", "content");
    ASSERT_TRUE(moveToTrash(file, seen(file)).done());
    EXPECT_EQ(readWholeFile(dir + "/data/Trash/files/a\xff.txt"), "content");
    const std::string info = readWholeFile(dir + "/data/Trash/info/a\xff.txt.trashinfo");
    // 0xFF is not valid UTF-8, so the Path line writes it as %FF while the trashed file keeps the
    // raw byte in its name.
    EXPECT_NE(info.find("Path=" + dir + "/files/a%FF.txt\n"), std::string::npos) << info;
}

} // namespace

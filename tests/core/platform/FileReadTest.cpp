/*
 * Tests ReadOnlyFile and readAt. They check which paths open, the errno each refusal gives, the
 * size an open file reports, how reads are cut off at the end of a file, and that opening a name
 * inside an open folder refuses anything but the very file a listing recorded. Each case counts
 * the entries of /proc/self/fd before and after opening. A descriptor leaked by a refusal, or one
 * not closed when its object goes, then shows up as a count that is off by one.
 */
#include "core/platform/FileRead.h"

#include "support/TestFiles.h"

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Each test gets its own temporary folder. Members are set up in the order they are declared, so
// folder exists before dir is taken from it.
class FileRead : public ::testing::Test {
protected:
    std::string write(const std::string& name, const std::string& content) {
        const std::string path = dir + "/" + name;
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the path is returned and opened.
        std::ofstream(path, std::ios::binary) << content;
        return path;
    }

    const TempFolder folder{"ferrowind-fileread"};
    const std::string dir = folder.path();
};

// The iterator opens /proc/self/fd itself while counting. That adds the same one entry to every
// count, so the difference between two counts stays exact.
size_t openDescriptors() {
    const std::filesystem::directory_iterator entries("/proc/self/fd");
    return size_t(std::distance(begin(entries), end(entries)));
}

} // namespace

TEST_F(FileRead, OpensOnlyRegularFilesAndFollowsLinks) {
    const std::string file = write("f", "0123456789");
    ASSERT_EQ(symlink(file.c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(symlink((dir + "/missing").c_str(), (dir + "/dangling").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    struct Case {
        std::string path;
        int error;
        int64_t size;
    };
    const Case cases[] = {
        {file, 0, 10},
        {dir + "/link", 0, 10},
        {dir + "/missing", ENOENT, 0},
        {dir + "/dangling", ENOENT, 0},
        {dir, EISDIR, 0},
        {dir + "/fifo", EINVAL, 0}, // opened without waiting for a writer
        {"/dev/null", EINVAL, 0},
    };
    // Counted after the fixture's folder, links and fifo exist, so only the ReadOnlyFile made in
    // the loop can change the count.
    const size_t before = openDescriptors();
    for (const Case& c : cases) {
        const ReadOnlyFile opened(c.path);
        EXPECT_EQ(opened.isOpen(), c.error == 0) << c.path;
        EXPECT_EQ(opened.error(), c.error) << c.path;
        EXPECT_EQ(opened.size(), c.size) << c.path;
        // A refused file is closed at once, an open one when the object goes.
        EXPECT_EQ(openDescriptors(), before + (c.error == 0 ? 1 : 0)) << c.path;
    }
    // Each `opened` was destroyed at the end of its round, so the count is back where it started.
    EXPECT_EQ(openDescriptors(), before);
}

TEST_F(FileRead, ReadAtStopsAtTheEndAndReportsErrors) {
    const std::string content = randomBytes(300000, 1);
    const int64_t size = int64_t(content.size());
    const ReadOnlyFile file(write("f", content));
    ASSERT_TRUE(file.isOpen());
    struct Case {
        int64_t n, offset;
        int error;
        int64_t got;
    };
    // Worked cases: 100 bytes from size - 10 give 10. An offset at or past the end gives 0 with no
    // error, and so does a zero-length read. A negative offset gives EINVAL and sets got to 0.
    const Case cases[] = {
        {size, 0, 0, size},    {100, 1000, 0, 100}, {100, size - 10, 0, 10}, {100, size, 0, 0},
        {100, size + 5, 0, 0}, {0, 0, 0, 0},        {10, -1, EINVAL, 0},
    };
    for (const Case& c : cases) {
        std::string buffer(size_t(c.n), '\0');
        // Starts at -1, so a case that expects 0 proves that readAt wrote got, on failure too.
        int64_t got = -1;
        EXPECT_EQ(readAt(file, buffer.data(), c.n, c.offset, got), c.error)
            << c.n << " at " << c.offset;
        EXPECT_EQ(got, c.got) << c.n << " at " << c.offset;
        if (c.got > 0) {
            // Only the bytes reported as read are compared, against the content taken at the same
            // offset.
            EXPECT_EQ(buffer.substr(0, size_t(c.got)),
                      content.substr(size_t(c.offset), size_t(c.got)));
        }
    }
}

// What the scan opens: a name in an open folder, still the file the listing saw.
TEST_F(FileRead, AListedFileOpensOnlyWhileItIsTheFileListed) {
    write("f", "0123456789");
    write("other", "0123456789");
    ASSERT_EQ(symlink((dir + "/f").c_str(), (dir + "/link").c_str()), 0);
    ASSERT_EQ(mkfifo((dir + "/fifo").c_str(), 0644), 0);
    // Builds the record a listing would keep: device and inode from stat, which follows links,
    // plus the size in bytes.
    auto listed = [&](const std::string& name) {
        struct stat st {};
        EXPECT_EQ(stat((dir + "/" + name).c_str(), &st), 0) << name;
        return ListedFile{{uint64_t(st.st_dev), uint64_t(st.st_ino)}, int64_t(st.st_size)};
    };
    const ListedFile f = listed("f");
    // The same identity with size 11 instead of 10 stands for a file whose size changed since it
    // was listed.
    const ListedFile longer{f.id, 11};
    struct Case {
        const char* name;
        ListedFile as;
        int error;
    };
    const Case cases[] = {
        {"f", f, 0},
        {"f", longer, ESTALE}, // its size changed since the listing
        {"other", f, ESTALE},  // another file under the name
        {"link", f, ELOOP},    // a link to the very file: not followed
        {"fifo", listed("fifo"), EINVAL},
        {"missing", f, ENOENT},
        {".", listed("."), EISDIR},
    };
    UniqueFd folder;
    // The folder is opened once, and every case opens its name relative to this descriptor.
    ASSERT_EQ(openTopFolder(dir, folder), 0);
    // Counted after the folder is open, so only the files opened by name can change the count.
    const size_t before = openDescriptors();
    for (const Case& c : cases) {
        const ReadOnlyFile opened(folder.get(), c.name, c.as);
        EXPECT_EQ(opened.error(), c.error) << c.name;
        EXPECT_EQ(opened.isOpen(), c.error == 0) << c.name;
        EXPECT_EQ(openDescriptors(), before + (c.error == 0 ? 1 : 0)) << c.name;
    }
}

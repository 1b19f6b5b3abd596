/*
 * Tests IniFile, which reads a settings file once when built, serves reads and writes from that
 * copy and stores it only on updateFile. Names match without regard to case, a change leaves every
 * other byte as it was, and an unchanged text is not written. A store replaces the file by a
 * rename, keeps its mode, follows links and leaves the old file whole on failure; a file that was
 * not read is never written over. Each test works in its own temporary folder.
 */
#include "core/settings/IniFile.h"

#include "support/TestFiles.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

class IniFileTest : public ::testing::Test {
protected:
    // Binary mode keeps each CR and LF exactly as given.
    void put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string content() const { return readWholeFile(path); }
    // Counts the entries in the folder, so a temporary file left beside the settings shows.
    size_t filesInDir() const {
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }
    // Writes one key through a fresh object and stores the file.
    std::string afterWrite(const std::string& section, const std::string& key,
                           const std::string& value) {
        // A fresh object reads the file as put left it, so no earlier write carries over.
        IniFile ini(path);
        ini.writeString(section, key, value);
        ini.updateFile();
        return content();
    }

    const TempFolder folder{"ini-test"};
    const std::string dir = folder.path();
    const std::string path = dir + "/settings.ini";
};

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsNotCreated) {
    IniFile ini(path);
    EXPECT_EQ(ini.readString("cmpMode", "cmpMode"), "");
    EXPECT_EQ(ini.readFailure(), "");
    ini.updateFile(); // nothing written, nothing to store
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(IniFileTest, WritesStayInMemoryUntilTheFileIsStoredWhole) {
    IniFile ini(dir + "/a/b/settings.ini");
    ini.writeString("cmpMode", "cmpMode", "3");
    ini.writeString("Date1", "Date1", "-5");
    EXPECT_EQ(ini.readString("cmpMode", "cmpMode"), "3");
    // Writes change only memory: the missing folders appear at the store.
    EXPECT_FALSE(fs::exists(dir + "/a"));
    ini.updateFile();
    EXPECT_EQ(readWholeFile(dir + "/a/b/settings.ini"),
              "[cmpMode]\ncmpMode=3\n[Date1]\nDate1=-5\n");
    // Missing folders are made as the XDG rules ask.
    struct stat st {};
    ASSERT_EQ(stat((dir + "/a").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
}

TEST_F(IniFileTest, ReadOnceReadsFromMemoryAfterwards) {
    put("[a]\nk=1\n");
    IniFile ini(path);
    // The file was read when the object was built; this change on disk is not seen.
    put("[a]\nk=2\n");
    EXPECT_EQ(ini.readString("a", "k"), "1");
}

TEST_F(IniFileTest, UnchangedTextIsNotWrittenAgain) {
    put("[a]\nk=1\n");
    struct stat before {};
    ASSERT_EQ(stat(path.c_str(), &before), 0);
    IniFile ini(path);
    // Names in another case with the same value give the same text, so the file is left alone and
    // keeps its inode.
    ini.writeString("A", "K", "1"); // the same line again
    ini.updateFile();
    struct stat after {};
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_ino, before.st_ino);

    ini.writeString("a", "k", "2");
    ini.updateFile();
    ASSERT_EQ(stat(path.c_str(), &after), 0);
    EXPECT_NE(after.st_ino, before.st_ino) << "replaced by a rename";
    EXPECT_EQ(content(), "[a]\nk=2\n");
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCase) {
    IniFile ini(path);
    ini.writeString("SizeScope", "SizeScope", "YES");
    EXPECT_EQ(ini.readString("sizescope", "SIZESCOPE"), "YES");
    // Written again under other letter case, the line keeps the section and key spelling already
    // there and only the value changes.
    ini.writeString("SIZESCOPE", "sizeScope", "NO");
    ini.updateFile();
    EXPECT_EQ(content(), "[SizeScope]\nSizeScope=NO\n");
}

TEST_F(IniFileTest, ValuesReadAsWindowsReadsThem) {
    put("top=outside\n"
        "[ Sec ]\n"
        "  spaced  =  a value \t\n"
        "quoted=\"in quotes\"\n"
        "single='in quotes'\n"
        "half=\"open\n"
        "equals=a=b\n"
        "noEquals\n"
        "empty=\n"
        "[Other]\n"
        "only=here\n"
        "[sec]\n"
        "later=second section of the same name\n");
    // Whitespace around names and values is trimmed, one matching pair of double or single quotes
    // is stripped, the first '=' splits, and only the first section of a name is searched, so keys
    // before any section, in another section or in a later one of the same name read as empty.
    const IniFile ini(path);
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Sec", "spaced", "a value"},
        {"Sec", "quoted", "in quotes"},
        {"Sec", "single", "in quotes"},
        {"Sec", "half", "\"open"},
        {"Sec", "equals", "a=b"},
        {"Sec", "noEquals", ""},
        {"Sec", "empty", ""},
        {"Sec", "only", ""},
        {"Sec", "top", ""},
        {"Sec", "later", ""},
        {"Other", "only", "here"},
        {"Missing", "only", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ini.readString(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

TEST_F(IniFileTest, LinesEndAtCrLfLfOrALoneCrAndAByteOrderMarkIsSkipped) {
    put("\xEF\xBB\xBF[bom]\r\nk=v\r\n[cr]\rk=12\r34\r[lf]\nk=lf\n[last]\nk=no break");
    IniFile ini(path);
    EXPECT_EQ(ini.readFailure(), "");
    EXPECT_EQ(ini.readString("bom", "k"), "v");
    // A lone CR ends the line, so "34" becomes a line of its own with no '='.
    EXPECT_EQ(ini.readString("cr", "k"), "12");
    EXPECT_EQ(ini.readString("lf", "k"), "lf");
    EXPECT_EQ(ini.readString("last", "k"), "no break");

    // The value written back leaves every other byte, the mark included, as it was.
    ini.writeString("cr", "k", "5");
    // The new key goes after the section's last line, "34" included, and ends with CR LF like the
    // first line of the file.
    ini.writeString("cr", "n", "6");
    ini.updateFile();
    EXPECT_EQ(content(),
              "\xEF\xBB\xBF[bom]\r\nk=v\r\n[cr]\rk=5\r34\rn=6\r\n[lf]\nk=lf\n[last]\nk=no break");
}

TEST_F(IniFileTest, NewLinesEndAsTheFirstLineDoes) {
    const struct {
        std::string before;
        std::string after;
    } cases[] = {
        {"[a]\r\nx=1\r\n", "[a]\r\nx=1\r\n[b]\r\ny=2\r\n"},
        {"[a]\rx=1\r", "[a]\rx=1\r[b]\ry=2\r"},
        {"[a]\nx=1", "[a]\nx=1\n[b]\ny=2\n"}, // no final line break
        {"", "[b]\ny=2\n"},
    };
    // With no line break in the file the new lines end with LF, and a last line without a break
    // gets one before anything is added after it.
    for (const auto& c : cases) {
        put(c.before);
        EXPECT_EQ(afterWrite("b", "y", "2"), c.after);
    }
}

TEST_F(IniFileTest, WriteReplacesInPlaceAndKeepsEveryOtherLine) {
    const std::string before = "; comment\r\n"
                               "[LargestFileType]\r\n"
                               "Default = NO\r\n"
                               "DocumentFileStr=.doc|.txt|\r\n"
                               "\r\n"
                               "[cmpMode]\r\n"
                               "  CmpMode = 4  \r\n"
                               "\r\n"
                               "[Log100Resolution]\r\n"
                               "Log100Resolution=0";
    put(before);
    std::string expected = before;
    // The replaced line loses its spaces and keeps the file's spelling of the key, "CmpMode",
    // though the caller wrote "cmpMode"; 15 is the length of the old line.
    expected.replace(expected.find("  CmpMode = 4  "), 15, "CmpMode=7");
    EXPECT_EQ(afterWrite("cmpMode", "cmpMode", "7"), expected);
}

TEST_F(IniFileTest, NewKeyGoesToTheEndOfItsSection) {
    put("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    // The new key goes after the section's last key, before the blank line that parts it from the
    // next section.
    EXPECT_EQ(afterWrite("A", "z", "3"), "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n");
    put("[a]\nx=1");
    EXPECT_EQ(afterWrite("a", "w", "0"), "[a]\nx=1\nw=0\n");
}

TEST_F(IniFileTest, ReadCutsAtTwoThousandFortySevenCharacters) {
    IniFile ini(path);
    const std::string longText(3000, 'x');
    ini.writeString("t", "t", longText);
    // Reads stop at 2047 characters while the file keeps all 3000.
    EXPECT_EQ(ini.readString("t", "t"), std::string(2047, 'x'));
    ini.updateFile();
    EXPECT_NE(content().find(longText), std::string::npos);

    // Characters, not bytes: a two-byte character stays whole.
    ini.writeString("t", "t", std::string(2046, 'x') + "\xC3\xA9" + "yz");
    // 2046 one-byte characters and one two-byte character make 2047 characters, so only "yz" is
    // cut.
    EXPECT_EQ(ini.readString("t", "t"), std::string(2046, 'x') + "\xC3\xA9");
}

TEST_F(IniFileTest, FilesThatAreNotReadAreNeverWrittenOver) {
    const std::string fifo = dir + "/fifo.ini";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string device = dir + "/zero.ini";
    fs::create_symlink("/dev/zero", device);
    const std::string folderIni = dir + "/folder.ini";
    fs::create_directory(folderIni);
    const std::string big = dir + "/big.ini";
    {
        std::ofstream(big) << "[a]\nk=1\n";
        // One byte over the limit; AFileOfTheLargestSizeIsRead shows the limit itself is still
        // accepted.
        fs::resize_file(big, IniFile::kMaxFileBytes + 1);
    }
    const struct {
        std::string path;
        const char* failure;
    } cases[] = {
        {fifo, "it is not a regular file"},
        {device, "it is not a regular file"},
        {folderIni, "it is not a regular file"},
        {big, "it is larger than 16 MiB"},
    };
    for (const auto& c : cases) {
        IniFile ini(c.path); // returns at once, also for a FIFO with no writer
        // Each case reports why it was not read, reads as empty and refuses to store, naming the
        // path in the error.
        EXPECT_EQ(ini.readFailure(), c.failure) << c.path;
        EXPECT_EQ(ini.readString("a", "k"), "") << c.path;
        ini.writeString("a", "k", "2");
        try {
            ini.updateFile();
            ADD_FAILURE() << "written over " << c.path;
        } catch (const IniWriteError& e) {
            EXPECT_NE(std::string(e.what()).find(c.path), std::string::npos) << e.what();
        }
    }
    // The FIFO, the link, the folder and the big file are all left as they were.
    EXPECT_EQ(fs::status(fifo).type(), fs::file_type::fifo);
    EXPECT_TRUE(fs::is_symlink(device));
    EXPECT_TRUE(fs::is_directory(folderIni));
    EXPECT_EQ(fs::file_size(big), IniFile::kMaxFileBytes + 1);
}

TEST_F(IniFileTest, AFileOfTheLargestSizeIsRead) {
    std::string text = "[a]\nk=1\n";
    // The padding adds one long run of ';' after the key, filling the file to the exact limit.
    text.resize(IniFile::kMaxFileBytes, ';');
    put(text);
    const IniFile ini(path);
    EXPECT_EQ(ini.readFailure(), "");
    EXPECT_EQ(ini.readString("a", "k"), "1");
}

TEST_F(IniFileTest, UnreadableFileSaysWhy) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may read any file";
    }
    put("[a]\nk=1\n");
    // Write-only: the file cannot be read, so readFailure carries the system's reason and the
    // store is refused.
    ASSERT_EQ(chmod(path.c_str(), 0200), 0);
    IniFile ini(path);
    EXPECT_EQ(ini.readFailure(), "Permission denied");
    ini.writeString("a", "k", "2");
    EXPECT_THROW(ini.updateFile(), IniWriteError);
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(content(), "[a]\nk=1\n");
}

TEST_F(IniFileTest, ALinkIsWrittenThroughToItsTarget) {
    fs::create_directories(dir + "/real");
    std::ofstream(dir + "/real/target.ini") << "[a]\nk=1\n";
    fs::create_symlink("real/target.ini", path); // relative to the link's folder
    // A second link to the first, so the store must follow a chain of two.
    fs::create_symlink(dir + "/settings.ini", dir + "/chain.ini");
    {
        IniFile ini(dir + "/chain.ini");
        EXPECT_EQ(ini.readString("a", "k"), "1");
        ini.writeString("a", "k", "2");
        ini.updateFile();
    }
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_TRUE(fs::is_symlink(dir + "/chain.ini"));
    EXPECT_EQ(readWholeFile(dir + "/real/target.ini"), "[a]\nk=2\n");
    // The real folder and the two links: no temporary file is left.
    EXPECT_EQ(filesInDir(), 3u);

    // A link to no file yet makes its target.
    fs::create_symlink(dir + "/later/new.ini", dir + "/dangling.ini");
    // A link to no file yet is no read failure; the store creates its target, folder included.
    IniFile ini(dir + "/dangling.ini");
    EXPECT_EQ(ini.readFailure(), "");
    ini.writeString("b", "m", "3");
    ini.updateFile();
    EXPECT_TRUE(fs::is_symlink(dir + "/dangling.ini"));
    EXPECT_EQ(readWholeFile(dir + "/later/new.ini"), "[b]\nm=3\n");
}

TEST_F(IniFileTest, WriteUnderARegularFileThrowsNamingTheFile) {
    put("[a]\nk=1\n");
    // A path below a regular file cannot become a folder, so the store fails and names the whole
    // path.
    IniFile ini(path + "/inner.ini");
    ini.writeString("a", "k", "2");
    try {
        ini.updateFile();
        FAIL() << "no error";
    } catch (const IniWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(path + "/inner.ini"), std::string::npos) << e.what();
    }
    EXPECT_EQ(content(), "[a]\nk=1\n");
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string before = "[a]\nk=1\n[b]\nm=2\n";
    put(before);
    IniFile ini(path);
    ini.writeString("a", "k", std::string(100, 'v'));
    {
        // While limit is in scope the store of the longer text is expected to fail.
        const FileSizeLimit limit(before.size() + 4);
        EXPECT_THROW(ini.updateFile(), IniWriteError);
    }
    EXPECT_EQ(content(), before);
    EXPECT_EQ(filesInDir(), 1u) << "temporary file left behind";
    // The object stays usable after a failed store, and the next store writes the newest value.
    ini.writeString("a", "k", "3");
    ini.updateFile();
    EXPECT_EQ(content(), "[a]\nk=3\n[b]\nm=2\n");
}

TEST_F(IniFileTest, LineBreaksAreRefusedSoNoKeyCanBeSmuggledIn) {
    put("[a]\nk=1\n");
    IniFile ini(path);
    // A CR or LF in the section, key or value throws before anything changes, in memory or on
    // disk.
    EXPECT_THROW(ini.writeString("a", "k", "2\n[b]\nm=3"), IniWriteError);
    EXPECT_THROW(ini.writeString("a", "k\r", "2"), IniWriteError);
    EXPECT_THROW(ini.writeString("a\r", "k", "2"), IniWriteError);
    EXPECT_EQ(ini.readString("a", "k"), "1");
    ini.updateFile();
    EXPECT_EQ(content(), "[a]\nk=1\n");
}

TEST_F(IniFileTest, ReplacedFileKeepsItsMode) {
    put("[a]\nk=1\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    // The mode set before the store must survive the replacing rename.
    afterWrite("a", "k", "2");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(IniFileTest, WriteProtectedFileIsNotReplaced) {
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    put("[a]\nk=1\n");
    // Read-only: the store must fail even though the folder would allow a rename over the file.
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    EXPECT_THROW(afterWrite("a", "k", "2"), IniWriteError);
    EXPECT_EQ(content(), "[a]\nk=1\n");
}

} // namespace

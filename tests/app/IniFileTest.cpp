/*
 * Tests IniFile against a settings file in a temporary folder. Each test either writes raw text
 * with put or calls WriteString, then checks ReadString results and the exact bytes on disk. The
 * read cases cover case-insensitive names, trimmed values, quotes removed only in matching pairs,
 * the first section of a given name winning, and a 2047-character cap counted in UTF-8 characters.
 * The write cases cover in-place replacement that keeps every other line, new keys placed at the
 * end of their section, new sections placed at the end of the file, and folders created as needed.
 * On failure a write throws IniWriteError and leaves the old file, its mode and the folder as they
 * were.
 */
#include "app/IniFile.h"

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
    // Binary mode, so CR LF and a missing final line break reach the disk exactly as given.
    void put(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string content() const { return ReadWholeFile(path); }
    size_t filesInDir() const {
        // Counts the entries in the temporary folder; a count above the expected number means a
        // failed write left a temporary file behind.
        return size_t(std::distance(fs::directory_iterator(dir), fs::directory_iterator()));
    }

    // Declared before dir and path because both are initialized from it; member order decides
    // initialization order.
    const TempFolder folder{"ini-test"};
    const std::string dir = folder.path();
    const std::string path = dir + "/settings.ini";
};

TEST_F(IniFileTest, MissingFileReadsEmptyAndIsNotCreated) {
    const IniFile ini(path);
    EXPECT_EQ(ini.ReadString("cmpMode", "cmpMode"), "");
    // Reading alone never creates the file.
    EXPECT_FALSE(fs::exists(path));
}

TEST_F(IniFileTest, FirstWriteCreatesFolderAndFile) {
    IniFile ini(dir + "/a/b/settings.ini");
    ini.WriteString("cmpMode", "cmpMode", "3");
    ini.WriteString("Date1", "Date1", "-5");
    EXPECT_EQ(ini.ReadString("cmpMode", "cmpMode"), "3");
    EXPECT_EQ(ini.ReadString("Date1", "Date1"), "-5");
    // Sections and keys are appended in the order they are written, each line ending with a bare
    // LF.
    EXPECT_EQ(ReadWholeFile(dir + "/a/b/settings.ini"),
              "[cmpMode]\ncmpMode=3\n[Date1]\nDate1=-5\n");
}

TEST_F(IniFileTest, NamesMatchWithoutRegardToCase) {
    IniFile ini(path);
    ini.WriteString("SizeScope", "SizeScope", "YES");
    EXPECT_EQ(ini.ReadString("sizescope", "SIZESCOPE"), "YES");
    // The rewrite changes only the value and keeps the spelling already in the file, so
    // "[SizeScope]" and "SizeScope" stay as they are.
    ini.WriteString("SIZESCOPE", "sizeScope", "NO");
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
    // Expected results: "half" keeps its lone quote, because quotes are removed only in matching
    // pairs. "noEquals" yields nothing. "only" belongs to [Other]. "top" sits above every heading.
    // "later" sits under a second heading of the same name, which reads never reach.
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
        EXPECT_EQ(ini.ReadString(c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

TEST_F(IniFileTest, CrLfLinesRead) {
    put("[a]\r\nk=v\r\n");
    // The CR before each LF is not part of the value.
    EXPECT_EQ(IniFile(path).ReadString("a", "k"), "v");
}

TEST_F(IniFileTest, WriteReplacesInPlaceAndKeepsEveryOtherLine) {
    // The indented line, the comment, the blank lines, the CR LF endings and the missing final
    // line break must all survive the write unchanged.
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
    IniFile ini(path);
    ini.WriteString("cmpMode", "cmpMode", "7");
    std::string expected = before;
    // 15 is the length of "  CmpMode = 4  ". The new line keeps the file's key spelling, drops the
    // spaces and keeps the CR LF.
    expected.replace(expected.find("  CmpMode = 4  "), 15, "CmpMode=7");
    EXPECT_EQ(content(), expected);
}

TEST_F(IniFileTest, NewKeyGoesToTheEndOfItsSection) {
    put("[a]\r\nx=1\r\n\r\n[b]\r\ny=2\r\n");
    IniFile ini(path);
    ini.WriteString("A", "z", "3");
    // Section "A" matches "[a]". The new key goes right after the section's last key, before the
    // blank line, and takes the file's CR LF ending.
    EXPECT_EQ(content(), "[a]\r\nx=1\r\nz=3\r\n\r\n[b]\r\ny=2\r\n");
    EXPECT_EQ(ini.ReadString("a", "z"), "3");
}

TEST_F(IniFileTest, NewSectionGoesToTheEndOfTheFile) {
    put("[a]\nx=1"); // no final line break
    IniFile ini(path);
    ini.WriteString("b", "y", "2");
    // A line break is added after "x=1" before the new section is appended.
    EXPECT_EQ(content(), "[a]\nx=1\n[b]\ny=2\n");
    ini.WriteString("a", "w", "0");
    EXPECT_EQ(content(), "[a]\nx=1\nw=0\n[b]\ny=2\n");
}

TEST_F(IniFileTest, ReadCutsAtTwoThousandFortySevenCharacters) {
    IniFile ini(path);
    const std::string longText(3000, 'x');
    ini.WriteString("t", "t", longText);
    EXPECT_EQ(ini.ReadString("t", "t"), std::string(2047, 'x'));
    // The file holds all 3000 characters; only the read is capped.
    EXPECT_NE(content().find(longText), std::string::npos);

    // Characters, not bytes: a two-byte character stays whole.
    ini.WriteString("t", "t", std::string(2046, 'x') + "\xC3\xA9" + "yz");
    // 2046 'x' plus the two-byte é makes 2047 characters (2048 bytes), so the read ends after é
    // and "yz" is dropped.
    EXPECT_EQ(ini.ReadString("t", "t"), std::string(2046, 'x') + "\xC3\xA9");
}

TEST_F(IniFileTest, ReadsSeeChangesMadeBehindItsBack) {
    IniFile ini(path);
    ini.WriteString("a", "k", "1");
    // put replaces the file after the write, and the next read returns 2; reads are not cached.
    put("[a]\nk=2\n");
    EXPECT_EQ(ini.ReadString("a", "k"), "2");
}

TEST_F(IniFileTest, WriteUnderARegularFileThrowsNamingTheFile) {
    put("[a]\nk=1\n");
    // The directory part of this path is a regular file, so the write must fail. The error text
    // must name the full target path, and the existing file is left unchanged.
    IniFile ini(path + "/inner.ini");
    try {
        ini.WriteString("a", "k", "2");
        FAIL() << "no error";
    } catch (const IniWriteError& e) {
        EXPECT_NE(std::string(e.what()).find(path + "/inner.ini"), std::string::npos) << e.what();
    }
    EXPECT_EQ(content(), "[a]\nk=1\n");
}

TEST_F(IniFileTest, WriteToAFolderThrowsAndLeavesItAlone) {
    fs::create_directory(path);
    IniFile ini(path);
    EXPECT_THROW(ini.WriteString("a", "k", "1"), IniWriteError);
    EXPECT_TRUE(fs::is_directory(path));
    // The only entry left is the folder itself, so no temporary file remains beside it.
    EXPECT_EQ(filesInDir(), 1u);
}

TEST_F(IniFileTest, FailedWriteLeavesTheOldFileWhole) {
    const std::string before = "[a]\nk=1\n[b]\nm=2\n";
    put(before);
    IniFile ini(path);
    {
        // While this limit is in force, a value of 100 bytes cannot fit. After the scope ends, a
        // normal write succeeds again.
        const FileSizeLimit limit(before.size() + 4);
        EXPECT_THROW(ini.WriteString("a", "k", std::string(100, 'v')), IniWriteError);
    }
    EXPECT_EQ(content(), before);
    EXPECT_EQ(filesInDir(), 1u) << "temporary file left behind";
    ini.WriteString("a", "k", "3");
    EXPECT_EQ(content(), "[a]\nk=3\n[b]\nm=2\n");
}

TEST_F(IniFileTest, LineBreaksAreRefusedSoNoKeyCanBeSmuggledIn) {
    put("[a]\nk=1\n");
    IniFile ini(path);
    // Both a line break in the value and a CR in the key throw, so a single write can never add a
    // new line or section.
    EXPECT_THROW(ini.WriteString("a", "k", "2\n[b]\nm=3"), IniWriteError);
    EXPECT_THROW(ini.WriteString("a", "k\r", "2"), IniWriteError);
    EXPECT_EQ(content(), "[a]\nk=1\n");
}

TEST_F(IniFileTest, ReplacedFileKeepsItsMode) {
    put("[a]\nk=1\n");
    ASSERT_EQ(chmod(path.c_str(), 0640), 0);
    IniFile(path).WriteString("a", "k", "2");
    struct stat st {};
    ASSERT_EQ(stat(path.c_str(), &st), 0);
    // The replacement file gets the old file's permission bits, not the default ones.
    EXPECT_EQ(st.st_mode & 07777, 0640u);
}

TEST_F(IniFileTest, WriteProtectedFileIsNotReplaced) {
    // Permission bits do not stop the superuser, so this check means nothing as root.
    if (geteuid() == 0) {
        GTEST_SKIP() << "root may write any file";
    }
    put("[a]\nk=1\n");
    ASSERT_EQ(chmod(path.c_str(), 0444), 0);
    // The folder is writable, so the file could be replaced; the write must refuse anyway because
    // the file itself is read-only.
    EXPECT_THROW(IniFile(path).WriteString("a", "k", "2"), IniWriteError);
    EXPECT_EQ(content(), "[a]\nk=1\n");
}

} // namespace

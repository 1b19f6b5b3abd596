/*
 * Checks how the action-log reader turns a day file's bytes into UTF-8 lines, splits those lines
 * into action headers and their detail lines, shades numbered details, and lists, loads and
 * deletes day files in a log folder. Decoding cases go through decodeLogText and header cases
 * through isActionHeader and parseActionHeader. The shared day kDay feeds parseActions, whose
 * stored header indices are then handed to detailLines to get each action's detail range. Folder
 * tests build real files, links and FIFOs in a temporary folder and compare the errno values
 * returned. The round trip writes entries with the writer functions and reads them back through
 * the same calls.
 */
#include "core/results/ActionLogReader.h"

#include "core/results/ActionLogFolder.h"
#include "core/results/ActionLogWriter.h"
#include "support/TestFiles.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using Lines = std::vector<std::string>;
namespace fs = std::filesystem;

// Binary mode keeps CR LF and high bytes as given. The temporary stream is closed at the end of
// the statement, so the file is complete before the next step reads it.
void writeFile(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// One raw input with the UTF-8 lines expected from it; what names the case in failure output.
struct DecodeCase {
    const char* what;
    std::string bytes;
    Lines lines;
};

TEST(ActionLogReaderTest, DecodesEncodingsAndLineEnds) {
    // CR, LF and CR LF each end one line, so "\n\r" is two ends with an empty line between them. A
    // last line without an end still counts, and an empty file gives no lines. Bytes that do not
    // form valid UTF-8 (a cut sequence, an overlong form, a surrogate) are each read as Latin-1,
    // e.g. 0xE9 becomes C3 A9, while valid UTF-8 in the same line is kept. The UTF-16 inputs are
    // built with an explicit length of 10 because they hold NUL bytes, and their surrogate pair
    // joins into one four-byte character.
    const DecodeCase cases[] = {
        {"CR LF", "a\r\nb\r\n", {"a", "b"}},
        {"LF, last line without end", "a\nb", {"a", "b"}},
        {"CR", "a\rb\r", {"a", "b"}},
        {"mixed ends and empty lines", "a\r\n\r\nb\n\rc", {"a", "", "b", "", "c"}},
        {"empty file", "", {}},
        {"one empty line", "\r\n", {""}},
        {"UTF-8 without BOM", "caf\xC3\xA9 \xE2\x82\xAC\r\n", {"caf\xC3\xA9 \xE2\x82\xAC"}},
        {"UTF-8 BOM", "\xEF\xBB\xBF\xC3\xA9\r\nx\r\n", {"\xC3\xA9", "x"}},
        {"Latin-1", "caf\xE9\rna\xEFve\r", {"caf\xC3\xA9", "na\xC3\xAFve"}},
        {"UTF-8 and Latin-1 in one line", "\xC3\xA9 \xE9", {"\xC3\xA9 \xC3\xA9"}},
        {"Latin-1 alone",
         "\xE9\xE8\xFF\xA0\x80\r\xC0",
         {"\xC3\xA9\xC3\xA8\xC3\xBF\xC2\xA0\xC2\x80", "\xC3\x80"}},
        {"Latin-1 among runs of ASCII and UTF-8",
         "0123456789\xE9"
         "abcdefghij\xE2\x82\xAC\xE9\r\nklmnopqrstuvwxyz\xF0\x9F\x98\x80\xFF",
         {"0123456789\xC3\xA9"
          "abcdefghij\xE2\x82\xAC\xC3\xA9",
          "klmnopqrstuvwxyz\xF0\x9F\x98\x80\xC3\xBF"}},
        {"UTF-8 BOM, then Latin-1",
         "\xEF\xBB\xBF\xE9t\xE9\r\n\xC3\xA9",
         {"\xC3\xA9t\xC3\xA9", "\xC3\xA9"}},
        {"cut UTF-8 character", "a\xE2\x82\nb", {"a\xC3\xA2\xC2\x82", "b"}},
        {"overlong form", "\xC0\xAF", {"\xC3\x80\xC2\xAF"}},
        {"surrogate in UTF-8", "\xED\xA0\x80", {"\xC3\xAD\xC2\xA0\xC2\x80"}},
        {"UTF-16 LE BOM",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0\xE9\0",
                     10),
         {"a", "\xC3\xA9"}},
        {"UTF-16 BE BOM with a pair",
         std::string("\xFE\xFF\xD8\x3D\xDE\x00\0\r\0b", 10),
         {"\xF0\x9F\x98\x80", "b"}},
        {"escaped control characters as written",
         "1 Delete: /a/b\\x0Dc\\x0A.txt\r\n",
         {"1 Delete: /a/b\\x0Dc\\x0A.txt"}},
        {"tab kept", "1 a\tb\r\n", {"1 a\tb"}},
    };
    for (const DecodeCase& c : cases) {
        // toVector turns the decoded TextLines into a plain vector so it can be compared with the
        // expected lines.
        EXPECT_EQ(decodeLogText(c.bytes).lines.toVector(), c.lines) << c.what;
    }
}

// A header line with the time and action text expected from it.
struct HeaderCase {
    std::string line;
    std::string time;
    std::string action;
};

TEST(ActionLogReaderTest, HeaderGivesTimeAfterTheLastParenthesisAndActionAfterTheFirstColon) {
    // The time runs from just after the last '(' to the line's end, minus its final character,
    // which is dropped whole even when it is multi-byte: "a(b€" gives "b". So parentheses inside
    // paths do not move it. With no '(' the time starts at the line's first byte. The action is
    // the text from just after the first ':' up to that last '(', and it is empty when no '('
    // follows the first ':'. Spaces on either side of it are kept.
    const HeaderCase cases[] = {
        {"Sorrelwick Action:Delete File :  /A/b.txt(10:15:30)", "10:15:30",
         "Delete File :  /A/b.txt"},
        {"Sorrelwick Action: Move to Recycle Bin :  /A/b.txt(10:15:30)", "10:15:30",
         " Move to Recycle Bin :  /A/b.txt"},
        {"Sorrelwick Action:Rename File /A/b.txtNew Name: c.txt(10:15:30)", "10:15:30",
         "Rename File /A/b.txtNew Name: c.txt"},
        {"Sorrelwick Action:Change file directory  Source Directory: /A/b.txt  Object Directory: "
         "/B/b.txt(10:15:30 PM)",
         "10:15:30 PM",
         "Change file directory  Source Directory: /A/b.txt  Object Directory: /B/b.txt"},
        {"Sorrelwick Action:Batch Delete (26-01-02)", "26-01-02", "Batch Delete "},
        {"Sorrelwick Action:Batch Move files to Recycle Bin (26-01-02)", "26-01-02",
         "Batch Move files to Recycle Bin "},
        {"Sorrelwick Action:Batch change files directory (10:15:30)", "10:15:30",
         "Batch change files directory "},
        {"Sorrelwick Action:Batch Rename File (26-01-02)", "26-01-02", "Batch Rename File "},
        {"Sorrelwick Action:Delete File :  /A/copy (2)/b (1).txt(10:15:30)", "10:15:30",
         "Delete File :  /A/copy (2)/b (1).txt"},
        {"sorrelwick ACTION:x(1)", "1", "x"},
        {"Sorrelwick Action:no stamp", "Sorrelwick Action:no stam", ""},
        {"Sorrelwick Action(x):y", "x):", ""},
        {"Sorrelwick Action:a()", "", "a"},
        {"Sorrelwick Action:a(10:15:30 \xE5\x8D\x88\xE5\xBE\x8C)",
         "10:15:30 \xE5\x8D\x88\xE5\xBE\x8C", "a"},
        {"Sorrelwick Action:a(b\xE2\x82\xAC", "b", "a"},
    };
    for (const HeaderCase& c : cases) {
        EXPECT_TRUE(isActionHeader(c.line)) << c.line;
        // 7 stands for any line index; it must come back unchanged as headerLine.
        const LogAction action = parseActionHeader(c.line, 7);
        EXPECT_EQ(action.time, c.time) << c.line;
        EXPECT_EQ(action.action, c.action) << c.line;
        EXPECT_EQ(action.headerLine, 7u);
    }
    // A header must begin at the first byte with the full prefix; a leading space or text before
    // the prefix rejects it. Letter case is ignored, as the lowercase case above shows.
    for (const char* line : {"", "Sorrelwick", " Sorrelwick Action:x(1)", "1 Sorrelwick Action"}) {
        EXPECT_FALSE(isActionHeader(line)) << line;
    }
}

// A day with one entry of every kind the file actions write.
const TextLines kDay(Lines{
    "Sorrelwick Action:Delete File :  /d/a (1).txt(09:00:01)",
    "1 Delete File: /d/a (1).txt",
    "Sorrelwick Action: Move to Recycle Bin :  /d/b.txt(09:00:02)",
    " Move to Recycle Bin: /d/b.txt",
    "Sorrelwick Action:Rename File /d/c.txtNew Name: x.txt(09:00:03)",
    "1 Rename File: /d/c.txt   New Name: x.txt",
    "Sorrelwick Action:Change file directory  Source Directory: /d/e.txt  Object Directory: "
    "/t/e.txt(09:00:04)",
    "1 Change file directory:   Source Directory:  /d/e.txt Object Directory:  /t/e.txt",
    "Sorrelwick Action:Batch Delete (26-01-02)",
    "1 Delete: /d/f.txt",
    "2 Delete: /d/g.txt",
    "Sorrelwick Action:Batch Move files to Recycle Bin (26-01-02)",
    "1 Move to Recycle Bin: /d/h.txt",
    "2 Faile to move to Recycle Bin: /d/i.txt",
    "Sorrelwick Action:Batch change files directory (09:00:07)",
    "1 Source directory: /d/j.txt       Object directory:  /t/j.txt",
    "Sorrelwick Action:Batch Rename File (26-01-02)",
    "1  Old Name: /d/k.txt  New Name: /d/x_k.txt",
    "Sorrelwick Action:Batch Delete (26-01-02)",
    "Sorrelwick Action:Batch Delete (26-01-02)",
    "1 Delete: /d/l.txt",
});

TEST(ActionLogReaderTest, ActionsRememberTheirHeaderLines) {
    // One LogAction per header line, in file order, whether or not any detail lines follow it.
    const std::vector<LogAction> actions = parseActions(kDay);
    std::vector<size_t> headers;
    for (const LogAction& a : actions) {
        headers.push_back(a.headerLine);
    }
    // Indices count kDay's lines from zero. The back-to-back headers at 18 and 19 are two separate
    // actions.
    EXPECT_EQ(headers, (std::vector<size_t>{0, 2, 4, 6, 8, 11, 14, 16, 18, 19}));
    EXPECT_EQ(actions[5].action, "Batch Move files to Recycle Bin ");
    EXPECT_EQ(actions[5].time, "26-01-02");
}

TEST(ActionLogReaderTest, DetailsAreTheLinesAfterTheActionsOwnHeader) {
    // detailLines gives a half-open range [first, last): from the line after the given header up
    // to the next header or the end.
    const auto details = [](size_t header) {
        const auto [first, last] = detailLines(kDay, header);
        return kDay.slice(first, last).toVector();
    };
    EXPECT_EQ(details(2), (Lines{" Move to Recycle Bin: /d/b.txt"}));
    EXPECT_EQ(details(11), (Lines{"1 Move to Recycle Bin: /d/h.txt",
                                  "2 Faile to move to Recycle Bin: /d/i.txt"}));
    // Four batches of one day carry the same date stamp; each keeps its own lines.
    EXPECT_EQ(details(8), (Lines{"1 Delete: /d/f.txt", "2 Delete: /d/g.txt"}));
    EXPECT_EQ(details(16), (Lines{"1  Old Name: /d/k.txt  New Name: /d/x_k.txt"}));
    EXPECT_EQ(details(18), Lines{}); // a batch that acted on nothing
    EXPECT_EQ(details(19), (Lines{"1 Delete: /d/l.txt"}));
}

TEST(ActionLogReaderTest, DetailsOfALastHeaderAndOfLinesBeforeAnyHeader) {
    // Lines before the first header belong to no action. For the last header, at index 2 of 3
    // lines, the range is the empty {3, 3}, not one past the end.
    const TextLines lines(Lines{"foreign text", "1 before any action", "Sorrelwick Action:x(1)"});
    EXPECT_EQ(parseActions(lines).size(), 1u);
    EXPECT_EQ(detailLines(lines, 2), (std::pair<size_t, size_t>{3, 3}));
}

TEST(ActionLogReaderTest, DetailShadeGoesByTheNumberInTheFirstTwoCharacters) {
    // Only the first two characters are read as a number: an odd number gives Odd, an even one
    // gives Even, anything else gives Plain.
    for (int k = 1; k <= 9; ++k) {
        const std::string line = std::to_string(k) + " Delete: /d/f.txt";
        EXPECT_EQ(detailShadeOf(line), k % 2 ? DetailShade::Odd : DetailShade::Even) << line;
    }
    for (int k = 100; k <= 109; ++k) {
        const std::string line = std::to_string(k) + " Delete: /d/f.txt";
        // "100" to "109" all read as 10.
        EXPECT_EQ(detailShadeOf(line), DetailShade::Even) << line; // all read "10"
    }
    // Leading whitespace and a sign count toward the two characters: " 5" reads 5, "-3" reads -3,
    // but "- 1" and "1x" are not numbers. A trailing space is allowed, so "1 " reads 1. "é" fills
    // both characters with its two bytes, so the "1" after it is never read.
    const std::pair<const char*, DetailShade> cases[] = {
        {" Move to Recycle Bin: /d/b.txt", DetailShade::Plain},
        {"", DetailShade::Plain},
        {"1", DetailShade::Odd},
        {" 5 x", DetailShade::Odd},
        {"\t8x", DetailShade::Even},
        {"-3", DetailShade::Odd},
        {"+4", DetailShade::Even},
        {"- 1", DetailShade::Plain},
        {"x1", DetailShade::Plain},
        {"1x", DetailShade::Plain},
        {"\xC3\xA9"
         "1",
         DetailShade::Plain},
        {"11 Delete", DetailShade::Odd},
        {"1  Old Name: /d/k.txt", DetailShade::Odd},
    };
    for (const auto& [line, shade] : cases) {
        EXPECT_EQ(detailShadeOf(line), shade) << line;
    }
}

TEST(ActionLogReaderTest, DaysAreTheRegularDayFilesOldestFirst) {
    const TempFolder temp("ferrowind-log");
    const fs::path folder = temp.path();
    // Only regular files named as two digits, '-', two digits, '-', two digits plus a lowercase
    // ".txt" are listed. A hidden name, an upper-case extension, a one-digit part, a letter, an
    // extra suffix and a missing ".txt" each exclude the name.
    for (const char* name :
         {"26-01-02.txt", "25-12-31.txt", "26-01-01.txt", "notes.txt", ".26-01-03.txt",
          "26-01-05.TXT", "26-1-05.txt", "26-01-06.txt.bak", "2a-01-06.txt", "26-01-06"}) {
        writeFile(folder / name, "x");
    }
    // A directory, a symlink (even one to a valid day file) and a FIFO all carry a valid day name
    // but must still be left out.
    fs::create_directory(folder / "26-01-04.txt");
    fs::create_symlink(folder / "26-01-02.txt", folder / "26-01-07.txt");
    ASSERT_EQ(mkfifo((folder / "26-01-08.txt").c_str(), 0600), 0);
    // Names come back without ".txt" and in ascending name order, which puts 25-12-31 before
    // 26-01-01. A missing folder gives an empty list, not an error.
    EXPECT_EQ(listLogDays(folder), (Lines{"25-12-31", "26-01-01", "26-01-02"}));
    EXPECT_EQ(listLogDays((folder / "missing").string()), Lines{});
    // The path is built by joining the folder and day name and adding ".txt"; no file needs to
    // exist.
    EXPECT_EQ(dayFilePath("/x/FerrowindLog", "26-01-02"), "/x/FerrowindLog/26-01-02.txt");
}

TEST(ActionLogReaderTest, ADayOfMoreLinesThanAreKeptIsCutAfterTheFirstOnes) {
    // Each case has kMostLogLines lines kept. cut is true only when at least one more line follows
    // them.
    const size_t most = kMostLogLines;
    // LE BOM, then most + 1 lines of "x" CR, each 4 bytes, so the limit is counted after UTF-16
    // decoding.
    const std::string utf16Lines = [most] {
        std::string bytes = "\xFF\xFE";
        for (size_t i = 0; i <= most; ++i) {
            bytes += std::string("x\0\r\0", 4);
        }
        return bytes;
    }();
    struct Case {
        const char* what;
        std::string bytes;
        bool cut;
        std::string lastKept;
    };
    // Trace of "one more, without its end": most CRs give most empty lines, and "x" would be line
    // most + 1, so it is dropped and cut is set. In the CR LF case the pair at the limit is one
    // end, so "x" is kept and "y" is cut.
    const Case cases[] = {
        {"CR line ends alone, one more", std::string(most + 1, '\r'), true, ""},
        {"CR line ends alone, as many", std::string(most, '\r'), false, ""},
        {"as many, the last without its end", std::string(most - 1, '\r') + "x", false, "x"},
        {"one more, without its end", std::string(most, '\r') + "x", true, ""},
        {"CR LF ends the last line kept", std::string(most - 1, '\n') + "x\r\ny", true, "x"},
        {"LF ends", std::string(most + 5, '\n'), true, ""},
        {"Latin-1 kept and cut off",
         [most] {
             std::string bytes;
             for (size_t i = 0; i <= most; ++i) {
                 bytes += "\xE9\r";
             }
             return bytes;
         }(),
         true, "\xC3\xA9"},
        {"UTF-16", utf16Lines, true, "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const LogDayLines day = decodeLogText(c.bytes);
        EXPECT_EQ(day.cut, c.cut);
        // ASSERT stops before indexing most - 1 if fewer lines came back.
        ASSERT_EQ(day.lines.size(), most);
        EXPECT_EQ(day.lines[most - 1], c.lastKept);
    }
}

// The folder is refused both when it is a symlink and when another user owns it, and nothing in it
// is listed, read or deleted.
TEST(ActionLogReaderTest, ALogFolderThatIsALinkOrAnotherUsersIsNotUsed) {
    const TempFolder temp("ferrowind-log");
    const fs::path folder = fs::path(temp.path()) / "FerrowindLog";
    const fs::path elsewhere = fs::path(temp.path()) / "elsewhere";
    struct Case {
        const char* what;
        std::function<void()> make;
        fs::path days; // where the day files are
        int error;
    };
    const Case cases[] = {
        {"a link", [&] { fs::create_directory_symlink(elsewhere, folder); }, elsewhere, ENOTDIR},
        {"another user's folder", [&] { ASSERT_EQ(chown(folder.c_str(), geteuid() + 1000, 0), 0); },
         folder, EACCES},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing. remove_all on the link removes only the link, so the
        // second case can create the folder again.
        fs::remove_all(folder);
        fs::remove_all(elsewhere);
        // days is the real directory: elsewhere when folder is made a link to it, and folder
        // itself in the owner case.
        fs::create_directory(c.days);
        writeFile(c.days / "26-01-02.txt", "Sorrelwick Action:Batch Delete (26-01-02)\r\n");
        c.make();
        EXPECT_EQ(listLogDays(folder), Lines{});
        LogDayLines day;
        // loadLogDay and deleteLogDay return the same errno for each case.
        EXPECT_EQ(loadLogDay(folder, "26-01-02", day), c.error);
        EXPECT_TRUE(day.lines.empty());
        EXPECT_EQ(deleteLogDay(folder, "26-01-02"), c.error);
        // Neither refusal removed the day file.
        EXPECT_TRUE(fs::exists(c.days / "26-01-02.txt"));
    }
}

TEST(ActionLogReaderTest, DeletingADay) {
    const TempFolder temp("ferrowind-log");
    const fs::path folder = temp.path();
    // A file named without ".txt" must not be treated as the day.
    writeFile(folder / "26-01-02.txt", "x");
    writeFile(folder / "26-01-02", "not a day file");
    EXPECT_EQ(deleteLogDay(folder, "26-01-02"), 0);
    EXPECT_FALSE(fs::exists(folder / "26-01-02.txt"));
    EXPECT_TRUE(fs::exists(folder / "26-01-02"));
    // Deleting a day that is already gone still returns 0.
    EXPECT_EQ(deleteLogDay(folder, "26-01-02"), 0); // already gone
    fs::create_directories(folder / "26-01-03.txt" / "inside");
    // A non-empty directory in the day file's place is reported as a nonzero error and left in
    // place.
    EXPECT_NE(deleteLogDay(folder, "26-01-03"), 0);
    EXPECT_TRUE(fs::exists(folder / "26-01-03.txt" / "inside"));
}

TEST(ActionLogReaderTest, LoadingADayFile) {
    const TempFolder temp("ferrowind-log");
    const fs::path folder = temp.path();
    writeFile(folder / "26-01-02.txt", "Sorrelwick Action:Batch Delete (26-01-02)\r\n1 Delete: "
                                       "/d/caf\xE9\r\n");
    // The day starts with "kept", so the result shows that a successful load replaces the lines
    // rather than appending to them.
    LogDayLines day{TextLines(Lines{"kept"})};
    EXPECT_EQ(loadLogDay(folder, "26-01-02", day), 0);
    EXPECT_EQ(day.lines.toVector(),
              (Lines{"Sorrelwick Action:Batch Delete (26-01-02)", "1 Delete: /d/caf\xC3\xA9"}));
    EXPECT_FALSE(day.cut);

    // "kept" is reset here; the check after EFBIG shows that the failing loads in between left it
    // untouched.
    day = LogDayLines{TextLines(Lines{"kept"})};
    EXPECT_EQ(loadLogDay(folder, "26-01-09", day), ENOENT);
    fs::create_directory(folder / "26-01-10.txt");
    EXPECT_EQ(loadLogDay(folder, "26-01-10", day), EISDIR);
    // A FIFO in a day's place must not block the window.
    ASSERT_EQ(mkfifo((folder / "26-01-11.txt").c_str(), 0600), 0);
    // A FIFO is rejected with EINVAL instead of being opened, since opening it would wait for a
    // writer.
    EXPECT_EQ(loadLogDay(folder, "26-01-11", day), EINVAL);
    // Nor does a link lead the viewer to another file.
    fs::create_symlink(folder / "26-01-02.txt", folder / "26-01-12.txt");
    EXPECT_EQ(loadLogDay(folder, "26-01-12", day), ELOOP);
    // A day over the limit is not read at all; one at the limit is.
    writeFile(folder / "26-01-13.txt", "");
    // One byte over kLargestLogDay; this must fail with EFBIG before any decoding.
    fs::resize_file(folder / "26-01-13.txt", static_cast<uintmax_t>(kLargestLogDay) + 1);
    EXPECT_EQ(loadLogDay(folder, "26-01-13", day), EFBIG);
    EXPECT_EQ(day.lines.toVector(), Lines{"kept"});
    fs::resize_file(folder / "26-01-13.txt", static_cast<uintmax_t>(kLargestLogDay));
    EXPECT_EQ(loadLogDay(folder, "26-01-13", day), 0);
    // resize_file fills the file with zero bytes. With no line end, they decode to exactly one
    // line.
    EXPECT_EQ(day.lines.size(), 1u);
}

// shownPart keeps at most kShownLineBytes bytes and ends on a UTF-8 character boundary.
TEST(ActionLogReaderTest, ALongLineIsShownCutBetweenCharacters) {
    const std::string euro = "\xE2\x82\xAC";
    struct Case {
        std::string line;
        size_t shown;
    };
    // With limit L: L-2 'a' + "€" puts the euro's last byte at index L, past the limit, so only
    // L-2 bytes show. L-3 'a' + "€" ends exactly at L, so L bytes show and "b" is dropped.
    const Case cases[] = {
        {"short", 5},
        {std::string(kShownLineBytes, 'a'), kShownLineBytes},
        {std::string(kShownLineBytes + 1, 'a'), kShownLineBytes},
        // A character that would be cut in two is left out whole.
        {std::string(kShownLineBytes - 1, 'a') + euro, kShownLineBytes - 1},
        {std::string(kShownLineBytes - 2, 'a') + euro + "b", kShownLineBytes - 2},
        {std::string(kShownLineBytes - 3, 'a') + euro + "b", kShownLineBytes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(shownPart(c.line), std::string_view(c.line).substr(0, c.shown));
    }
}

// What the file actions write, read back as the viewer reads it.
class LogRoundTrip : public ::testing::Test {
protected:
    // Fields are built before SetUp, so XDG_DATA_HOME already points at the temporary folder when
    // actionLogFolder() is called here.
    void SetUp() override { fs::create_directory(actionLogFolder()); }

    const TempFolder folder{"ferrowind-logroundtrip"};
    // Declared after folder so that folder exists when its path is read.
    const ScopedEnv dataHome{"XDG_DATA_HOME", folder.path()};
};

TEST_F(LogRoundTrip, EveryEntryOfTheFileActionsReadsBackAsWritten) {
    const LocalDateTime day{2026, 1, 2, 9, 30, 4};
    // The expected rows below require this stamp to read "26-01-02" for this day.
    const std::string date = dateStamp(day);
    // A name that tries to end its entry and forge another, with a byte that is not UTF-8.
    const std::string forger = "/d/x\r\nSorrelwick Action:forged(1)\xE9.txt";
    appendActionLogEntry(deleteFileLogEntry("/d/copy (2)/a (1).txt", "09:00:01"), day);
    // The forger name must stay one detail of one action, with no extra header.
    appendActionLogEntry(recycleFileLogEntry(forger, "09:00:02"), day);
    appendActionLogEntry(renameFileLogEntry("/d/c.txt", "x.txt", "09:00:03"), day);
    appendActionLogEntry(moveFileLogEntry("/d/e.txt", "/t/1e.txt", "09:00:04"), day);
    // Each call builds one batch, adds its details in order and saves it. An empty details list
    // still writes the header.
    const auto batch = [&day](std::string header, std::vector<std::string> details) {
        ActionLogBatch log(day, std::move(header));
        for (std::string& detail : details) {
            log.add(std::move(detail));
        }
        log.save();
    };
    batch(batchDeleteLogHeader(date), {batchDeleteLogDetail(1, "/d/f.txt")});
    batch(batchRecycleLogHeader(date),
          {batchRecycleLogDetail(1, "/d/h.txt"), batchRecycleFailedLogDetail(2, "/d/i.txt")});
    batch(batchMoveLogHeader("09:00:07"), {batchMoveLogDetail(1, "/d/j.txt", "/t/j.txt")});
    batch(batchRenameLogHeader(date), {batchRenameLogDetail(1, "/d/k.txt", "/d/1k.txt")});
    batch(batchDeleteLogHeader(date), {});
    batch(batchDeleteLogHeader(date),
          {batchDeleteLogDetail(1, "/d/l.txt"), batchDeleteLogDetail(2, "/d/m.txt")});

    // Every entry lands in the one day file named after day.
    ASSERT_EQ(listLogDays(actionLogFolder()), Lines{"26-01-02"});
    LogDayLines loaded;
    ASSERT_EQ(loadLogDay(actionLogFolder(), "26-01-02", loaded), 0);
    const TextLines& lines = loaded.lines;
    const std::vector<LogAction> actions = parseActions(lines);
    // The expected text is built with logText, so the test does not depend on the exact form the
    // writer gives the name.
    const std::string shownForger = logText(forger);
    const std::pair<std::string, std::string> rows[] = {
        {"09:00:01", "Delete File :  /d/copy (2)/a (1).txt"},
        {"09:00:02", " Move to Recycle Bin :  " + shownForger},
        {"09:00:03", "Rename File /d/c.txtNew Name: x.txt"},
        {"09:00:04", "Change file directory  Source Directory: /d/e.txt  Object Directory: "
                     "/t/1e.txt"},
        {"26-01-02", "Batch Delete "},
        {"26-01-02", "Batch Move files to Recycle Bin "},
        {"09:00:07", "Batch change files directory "},
        {"26-01-02", "Batch Rename File "},
        {"26-01-02", "Batch Delete "},
        {"26-01-02", "Batch Delete "},
    };
    // Exactly ten actions means the forged header inside the name did not become an action. ASSERT
    // stops the test before rows is indexed past its end.
    ASSERT_EQ(actions.size(), std::size(rows));
    for (size_t i = 0; i < actions.size(); ++i) {
        EXPECT_EQ(actions[i].time, rows[i].first) << i;
        EXPECT_EQ(actions[i].action, rows[i].second) << i;
    }
    const auto details = [&](size_t action) {
        const auto [first, last] = detailLines(lines, actions[action].headerLine);
        return lines.slice(first, last).toVector();
    };
    // The whole forger name, CR LF and header text included, shows in the single detail line of
    // action 1.
    EXPECT_EQ(details(1), Lines{" Move to Recycle Bin: " + shownForger});
    EXPECT_EQ(details(5), (Lines{"1 Move to Recycle Bin: /d/h.txt",
                                 "2 Faile to move to Recycle Bin: /d/i.txt"}));
    EXPECT_EQ(details(4), Lines{"1 Delete: /d/f.txt"});
    EXPECT_EQ(details(8), Lines{});
    // The empty batch at action 8 does not take the lines of the batch at action 9, which carries
    // the same date stamp.
    EXPECT_EQ(details(9), (Lines{"1 Delete: /d/l.txt", "2 Delete: /d/m.txt"}));
}

} // namespace

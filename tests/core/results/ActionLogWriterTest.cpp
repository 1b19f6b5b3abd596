/*
 * Tests the action log in two layers. The first layer is the text builders, which turn each file
 * action into one header line plus detail lines and escape names through logText. The second layer
 * is appendActionLogEntry and ActionLogBatch, which write those lines to one file per day. The
 * fixture builds a temporary folder, points XDG_DATA_HOME at it and creates actionLogFolder()
 * before each test, so dayFile() is the expected path for kDay. The file tests cover CRLF line
 * ends, foreign bytes that must be kept, batches that write only on save, refusals with
 * system_error messages, and cutting a failed append back to the old length.
 */
#include "core/results/ActionLogWriter.h"

#include "core/results/ActionLogFolder.h"
#include "support/TestFiles.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// The day file name comes from dateStamp: two-digit year, month and day, so this time writes to
// 25-06-15.txt.
const LocalDateTime kDay{2025, 6, 15, 9, 30, 4};

class ActionLog : public ::testing::Test {
protected:
    // Members are built before SetUp runs, so XDG_DATA_HOME already names the temporary folder
    // when the log folder is created here.
    void SetUp() override { fs::create_directory(actionLogFolder()); }
    // Spells the expected path out by hand instead of asking the code under test, so a wrong
    // folder or stamp fails the comparisons.
    std::string dayFile() const { return folder.path() + "/FerrowindLog/25-06-15.txt"; }

    const TempFolder folder{"ferrowind-actionlog"};
    // Declared after folder because its initializer reads folder.path(); members are built in
    // declaration order.
    const ScopedEnv dataHome{"XDG_DATA_HOME", folder.path()};
};

// Each single-file action gives one header, which ends in the time in parentheses, and exactly one
// detail line; the irregular spacing and numbering are the exact expected output.
TEST(ActionLogTexts, SingleFileEntries) {
    struct Case {
        ActionLogEntry entry;
        std::string header;
        std::string detail;
    };
    const Case cases[] = {
        {deleteFileLogEntry("/d/a (1).txt", "10:15:30"),
         "Sorrelwick Action:Delete File :  /d/a (1).txt(10:15:30)", "1 Delete File: /d/a (1).txt"},
        {recycleFileLogEntry("/d/a.txt", "10:15:30"),
         "Sorrelwick Action: Move to Recycle Bin :  /d/a.txt(10:15:30)",
         " Move to Recycle Bin: /d/a.txt"},
        {renameFileLogEntry("/d/a.txt", "b.txt", "10:15:30"),
         "Sorrelwick Action:Rename File /d/a.txtNew Name: b.txt(10:15:30)",
         "1 Rename File: /d/a.txt   New Name: b.txt"},
        {moveFileLogEntry("/d/a.txt", "/keep/d/1a.txt", "10:15:30"),
         "Sorrelwick Action:Change file directory  Source Directory: /d/a.txt  Object Directory: "
         "/keep/d/1a.txt(10:15:30)",
         "1 Change file directory:   Source Directory:  /d/a.txt Object Directory:  "
         "/keep/d/1a.txt"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.entry.header, c.header);
        EXPECT_EQ(c.entry.details, std::vector<std::string>{c.detail});
    }
}

// Batch headers carry whatever stamp they are given, a date or a time; details carry the counter
// the caller passes in.
TEST(ActionLogTexts, BatchHeadersAndDetails) {
    const std::pair<std::string, std::string> cases[] = {
        {batchDeleteLogHeader("25-06-15"), "Sorrelwick Action:Batch Delete (25-06-15)"},
        {batchRecycleLogHeader("25-06-15"),
         "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)"},
        {batchMoveLogHeader("10:15:30"),
         "Sorrelwick Action:Batch change files directory (10:15:30)"},
        {batchRenameLogHeader("25-06-15"), "Sorrelwick Action:Batch Rename File (25-06-15)"},
        {batchDeleteLogDetail(1, "/d/a.txt"), "1 Delete: /d/a.txt"},
        {largestBatchDeleteLogDetail(5, "/d/a.txt"), "5Delete: /d/a.txt"},
        {batchRecycleLogDetail(2, "/d/a.txt"), "2 Move to Recycle Bin: /d/a.txt"},
        {batchRecycleFailedLogDetail(3, "/d/a.txt"), "3 Faile to move to Recycle Bin: /d/a.txt"},
        {batchMoveLogDetail(10, "/d/a.txt", "/k/1a.txt"),
         "10 Source directory: /d/a.txt       Object directory:  /k/1a.txt"},
        {batchRenameLogDetail(4, "/d/a.txt", "/d/Copy_a.txt"),
         "4  Old Name: /d/a.txt  New Name: /d/Copy_a.txt"},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(text, expected);
    }
    // Only the last two digits of the year are kept, so 2107 gives "07".
    EXPECT_EQ(dateStamp({2107, 12, 31, 0, 0, 0}), "07-12-31");
}

// logText writes CR, LF and other control bytes as uppercase \xHH and doubles a backslash, so a
// name already holding "\x0A" can't pass for an escape. It passes valid UTF-8 through and escapes
// each byte of an invalid sequence. The CR LF case shows a name can't begin a forged header line.
TEST(ActionLogTexts, NamesCannotEndAnEntryOrLeaveUtf8) {
    const std::pair<std::string, std::string> cases[] = {
        {"plain (1).txt", "plain (1).txt"},
        {"a\r\nSorrelwick Action:Delete File :  x(1:00:00)",
         "a\\x0D\\x0ASorrelwick Action:Delete File :  x(1:00:00)"},
        {"tab\there\x01\x1f", "tab\\x09here\\x01\\x1F"},
        {"back\\slash\\x0A", "back\\\\slash\\\\x0A"},
        {"caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"latin1 \xe9t\xe9", "latin1 \\xE9t\\xE9"},
        {"overlong \xc0\xaf", "overlong \\xC0\\xAF"},
        {"surrogate \xed\xa0\x80", "surrogate \\xED\\xA0\\x80"},
        {"cut \xe2\x82", "cut \\xE2\\x82"},
        {"beyond \xf4\x90\x80\x80", "beyond \\xF4\\x90\\x80\\x80"},
    };
    for (const auto& [name, shown] : cases) {
        EXPECT_EQ(logText(name), shown);
    }
    // Escaped in every entry.
    EXPECT_EQ(batchDeleteLogDetail(1, "/d/a\nb"), "1 Delete: /d/a\\x0Ab");
    EXPECT_EQ(renameFileLogEntry("/d/a", "b\rc", "t").details[0],
              "1 Rename File: /d/a   New Name: b\\x0Dc");
}

// Every line ends in CRLF, and a second append goes after the first line without rewriting it.
TEST_F(ActionLog, EntriesAreAppendedToTheDayFileWithCrLf) {
    appendActionLogEntry(deleteFileLogEntry("/d/a.txt", "09:30:04"), kDay);
    EXPECT_EQ(readWholeFile(dayFile()), "Sorrelwick Action:Delete File :  /d/a.txt(09:30:04)\r\n"
                                        "1 Delete File: /d/a.txt\r\n");
    // Valid UTF-8 in a name is written as is, not escaped.
    appendActionLogEntry(recycleFileLogEntry("/d/\xc3\xa9.txt", "09:31:00"), kDay);
    EXPECT_EQ(readWholeFile(dayFile()),
              "Sorrelwick Action:Delete File :  /d/a.txt(09:30:04)\r\n"
              "1 Delete File: /d/a.txt\r\n"
              "Sorrelwick Action: Move to Recycle Bin :  /d/\xc3\xa9.txt(09:31:00)\r\n"
              " Move to Recycle Bin: /d/\xc3\xa9.txt\r\n");
    // Another day, another file.
    appendActionLogEntry(deleteFileLogEntry("/d/b.txt", "00:00:01"), {2025, 6, 16, 0, 0, 1});
    // The date passed in, not the time stamps inside the entry, picks the file; the next day gets
    // 25-06-16.txt.
    EXPECT_TRUE(fs::exists(folder.path() + "/FerrowindLog/25-06-16.txt"));
}

// Before appending, an old last line that ends in neither LF nor CR gets a CRLF. Old content is
// never rewritten, so a BOM, a bare LF or CR end and non-UTF-8 bytes all stay.
TEST_F(ActionLog, AForeignLastLineGetsItsLineEndAndOldBytesAreKept) {
    const std::pair<std::string, std::string> cases[] = {
        {"foreign line", "foreign line\r\n"},
        {"\xef\xbb\xbfwith BOM\r\n", "\xef\xbb\xbfwith BOM\r\n"},
        {"unix\n", "unix\n"},
        {"old mac\r", "old mac\r"},
        {"latin1 \xe9", "latin1 \xe9\r\n"},
    };
    for (const auto& [before, kept] : cases) {
        // Binary mode writes the bytes exactly, with no line-end translation.
        std::ofstream(dayFile(), std::ios::binary | std::ios::trunc) << before;
        appendActionLogEntry(deleteFileLogEntry("/x", "1:00:00"), kDay);
        EXPECT_EQ(readWholeFile(dayFile()),
                  kept + "Sorrelwick Action:Delete File :  /x(1:00:00)\r\n1 Delete File: /x\r\n");
    }
}

// A batch holds its header and details in memory and writes them in one go on save; a batch with
// no details still writes its header.
TEST_F(ActionLog, ABatchSavesOnceWithItsHeaderAlsoWhenItActedOnNothing) {
    {
        ActionLogBatch batch(kDay, batchDeleteLogHeader(dateStamp(kDay)));
        batch.save();
    }
    EXPECT_EQ(readWholeFile(dayFile()), "Sorrelwick Action:Batch Delete (25-06-15)\r\n");

    ActionLogBatch batch(kDay, batchRecycleLogHeader(dateStamp(kDay)));
    // count() is the number of details added so far, which numbers the next detail 1, then 2.
    batch.add(batchRecycleLogDetail(batch.count() + 1, "/d/a"));
    batch.add(batchRecycleFailedLogDetail(batch.count() + 1, "/d/b"));
    // Nothing reaches the file before the batch ends; what others append meanwhile stays.
    appendActionLogEntry(deleteFileLogEntry("/d/c", "9:31:00"), kDay);
    // The single entry appended above lands before the batch's lines because the batch writes
    // nothing until save.
    batch.save();
    EXPECT_EQ(readWholeFile(dayFile()), "Sorrelwick Action:Batch Delete (25-06-15)\r\n"
                                        "Sorrelwick Action:Delete File :  /d/c(9:31:00)\r\n"
                                        "1 Delete File: /d/c\r\n"
                                        "Sorrelwick Action:Batch Move files to Recycle Bin "
                                        "(25-06-15)\r\n"
                                        "1 Move to Recycle Bin: /d/a\r\n"
                                        "2 Faile to move to Recycle Bin: /d/b\r\n");
}

TEST_F(ActionLog, ABatchWhoseDayIsDeletedMeanwhileWritesANewDayFile) {
    ActionLogBatch batch(kDay, batchDeleteLogHeader(dateStamp(kDay)));
    batch.add(batchDeleteLogDetail(batch.count() + 1, "/d/a"));
    fs::remove(dayFile()); // the log viewer's "Delete" while the batch runs
    // save writes to the day file as it stands at that moment, so the removed file comes back
    // holding only this batch.
    batch.save();
    EXPECT_EQ(readWholeFile(dayFile()),
              "Sorrelwick Action:Batch Delete (25-06-15)\r\n1 Delete: /d/a\r\n");
}

// With the log folder gone, the append throws system_error whose text is the day file path, a
// colon and the system's reason; the folder is not created again.
TEST_F(ActionLog, ALogThatCannotBeWrittenSaysWhy) {
    fs::remove(actionLogFolder());
    try {
        appendActionLogEntry(deleteFileLogEntry("/x", "1:00:00"), kDay);
        ADD_FAILURE() << "no error";
    } catch (const std::system_error& e) {
        EXPECT_EQ(std::string(e.what()), dayFile() + ": No such file or directory");
    }
    // A batch finds out before it starts.
    EXPECT_THROW(ActionLogBatch(kDay, batchDeleteLogHeader("25-06-15")), std::system_error);
    // The batch's check did not create the folder either.
    EXPECT_FALSE(fs::exists(actionLogFolder()));
}

// A day file that is a symbolic link (dangling or not), a FIFO or a folder is refused. The link's
// target keeps its content, and a dangling target is not created.
TEST_F(ActionLog, ADayFileThatIsNoRegularFileIsNeverWritten) {
    const std::string target = folder.path() + "/chosen.txt";
    std::ofstream(target) << "another file\n";
    struct Case {
        const char* what;
        std::function<void()> make;
    };
    const Case cases[] = {
        {"a link", [&] { fs::create_symlink(target, dayFile()); }},
        {"a dangling link", [&] { fs::create_symlink(folder.path() + "/none.txt", dayFile()); }},
        {"a FIFO", [&] { ASSERT_EQ(mkfifo(dayFile().c_str(), 0600), 0); }},
        {"a folder", [&] { fs::create_directory(dayFile()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a symbolic link itself, not its target, and clears whatever the
        // previous case left.
        fs::remove_all(dayFile());
        c.make();
        try {
            appendActionLogEntry(deleteFileLogEntry("/x", "1:00:00"), kDay);
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& e) {
            // Only the folder case reports the system's own error; the other cases get the code's
            // own "is not a regular file" text.
            const std::string expected =
                c.what == std::string("a folder")
                    ? dayFile() + ": Is a directory"
                    : dayFile() + " is not a regular file: Invalid argument";
            EXPECT_EQ(std::string(e.what()), expected);
        }
        // A batch finds out before it starts.
        EXPECT_THROW(ActionLogBatch(kDay, batchDeleteLogHeader("25-06-15")), std::system_error);
        EXPECT_EQ(readWholeFile(target), "another file\n");
        EXPECT_FALSE(fs::exists(folder.path() + "/none.txt"));
    }
}

// A log folder that is a symbolic link, whether or not its target exists, or is owned by another
// user, is refused, and nothing is written through it.
TEST_F(ActionLog, ALogFolderThatIsALinkOrAnotherUsersIsNotWritten) {
    const std::string elsewhere = folder.path() + "/elsewhere";
    struct Case {
        const char* what;
        std::function<void()> make;
        std::string reason;
        // For the link to a real folder, the old file seen through the link must keep its "kept"
        // line.
        std::string day; // what dayFile() reads, through a link, before and after
    };
    const Case cases[] = {
        {"a link to a folder",
         [&] {
             fs::create_directory(elsewhere);
             std::ofstream(elsewhere + "/25-06-15.txt") << "kept\r\n";
             fs::create_directory_symlink(elsewhere, actionLogFolder());
         },
         "Not a directory", "kept\r\n"},
        {"a link to no folder", [&] { fs::create_directory_symlink(elsewhere, actionLogFolder()); },
         "Not a directory", ""},
        {"another user's folder",
         [&] {
             fs::create_directory(actionLogFolder());
             // Giving the folder to another user needs privilege; without it this ASSERT fails the
             // case.
             ASSERT_EQ(chown(actionLogFolder().c_str(), geteuid() + 1000, 0), 0);
         },
         "Permission denied", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(actionLogFolder());
        fs::remove_all(elsewhere);
        c.make();
        try {
            appendActionLogEntry(deleteFileLogEntry("/x", "1:00:00"), kDay);
            ADD_FAILURE() << "no error";
        } catch (const std::system_error& e) {
            EXPECT_EQ(std::string(e.what()), dayFile() + ": " + c.reason);
        }
        EXPECT_THROW(ActionLogBatch(kDay, batchDeleteLogHeader("25-06-15")), std::system_error);
        EXPECT_EQ(fs::exists(dayFile()), !c.day.empty());
        EXPECT_EQ(readWholeFile(dayFile()), c.day);
    }
}

// When a write fails part-way, the day file is cut back to its length before the append. This also
// removes the CRLF added to a foreign last line.
TEST_F(ActionLog, AFailedAppendIsCutBackToTheDayAsItWas) {
    const std::string before = "Sorrelwick Action:Delete File :  /d/a(9:00:00)\r\n"
                               "1 Delete File: /d/a\r\n";
    struct Case {
        const char* what;
        std::string day;
        std::function<void()> append;
    };
    const Case cases[] = {
        {"one entry", before,
         [] { appendActionLogEntry(deleteFileLogEntry("/d/b", "9:30:00"), kDay); }},
        {"a batch", before,
         [] {
             ActionLogBatch batch(kDay, batchDeleteLogHeader("25-06-15"));
             batch.add(batchDeleteLogDetail(1, "/d/b"));
             batch.add(batchDeleteLogDetail(2, "/d/c"));
             batch.save();
         }},
        {"one entry after a foreign line without its end", "foreign",
         [] { appendActionLogEntry(deleteFileLogEntry("/d/b", "9:30:00"), kDay); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(dayFile(), std::ios::binary | std::ios::trunc) << c.day;
        {
            // The disk fills up a few bytes into the entry.
            const FileSizeLimit full(c.day.size() + 5);
            try {
                c.append();
                ADD_FAILURE() << "no error";
            } catch (const std::system_error& e) {
                EXPECT_EQ(std::string(e.what()), dayFile() + ": File too large");
            }
        }
        EXPECT_EQ(readWholeFile(dayFile()), c.day);
    }
    // With room again, the next entry follows the day as it was.
    appendActionLogEntry(deleteFileLogEntry("/d/b", "9:30:00"), kDay);
    EXPECT_EQ(readWholeFile(dayFile()), "foreign\r\nSorrelwick Action:Delete File :  /d/b(9:30:00)"
                                        "\r\n1 Delete File: /d/b\r\n");
}

} // namespace

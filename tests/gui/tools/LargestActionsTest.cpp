/*
 * Tests the largest-files window's row and checked-row actions: delete, move to the trash and move
 * to a folder, each confirmed through scripted boxes. Every test first scans a small tree with
 * listFiles, so the rows are its files in size order. Files are then changed behind the window's
 * back to check that an action touches only a file that is still the one listed. Outcomes are read
 * from the files on disk, the rows, the boxes shown and the action log's day file, matched
 * exactly. Checked-row actions work from the last checked row up, which fixes the order of log
 * lines and which numbered name each moved file takes.
 */
#include "core/results/ActionLogFolder.h"
#include "gui/support/HeldFileAction.h"
#include "gui/tools/LargestFilesFixture.h"
#include "support/TestFiles.h"

#include <QLocale>
#include <filesystem>

namespace {

using Button = Dialogs::Button;
namespace fs = std::filesystem;

// The remover's list after a scan of a small tree, with the action log on and the locale fixed.
class LargestActionsTest : public LargestFilesFixture {
protected:
    void SetUp() override {
        LargestFilesFixture::SetUp();
        // A fixed locale keeps the number and size texts in the expectations stable; TearDown
        // restores the system's so later tests are unaffected.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        startScripted();
        // The log folder exists so actions can log. Tests that want it unwritable replace it.
        fs::create_directories(actionLogFolder());
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        LargestFilesFixture::TearDown();
    }

    // Files of the given sizes, largest first, listed as rows 0, 1, 2, ... by a scan.
    void listFiles(const std::vector<std::pair<std::string, size_t>>& files) {
        // Callers give files in decreasing size: the rows are asserted in the given order, and the
        // scan lists the largest first.
        for (const auto& [relative, size] : files) {
            write(relative, std::string(size, 'x'));
        }
        openWindow();
        // The queued folder answers the scan's folder browser, so the scan covers the whole test
        // folder.
        boxes->folders.push_back(QString::fromStdString(dir("")));
        use("scanButton");
        ASSERT_TRUE(waitUntilIdle());
        ASSERT_EQ(rowCount(), static_cast<int>(files.size()));
        for (size_t i = 0; i < files.size(); ++i) {
            ASSERT_EQ(path(static_cast<int>(i)), dir(files[i].first));
        }
    }

    // The path the row holds, which a move updates; the tests compare it with where the file
    // really is.
    std::string path(int row) { return LargestFilesWindow::rowPath(item(row)); }

    // The day file the expectations name. Tests read it to see what actions logged, and remove it
    // to look at one action alone.
    std::string dayFile() const { return actionLogFolder() + "/25-06-15.txt"; }
    std::string log() const { return readWholeFile(dayFile()); }
    // Where a trashed file is expected, under data/Trash/files in the test root.
    std::string trashed(const std::string& name) const {
        return (root / "data" / "Trash" / "files" / name).string();
    }
    // A path under the test root rather than the scanned folder, so a move there leaves the
    // scanned tree.
    std::string outside(const std::string& relative) const { return (root / relative).string(); }

    const ScriptedDialogs::Box& lastBox() const { return boxes->shown.back(); }
};

TEST_F(LargestActionsTest, RowDeleteAsksRemovesTheFileAndItsRowAndLogs) {
    listFiles({{"big.dat", 300}, {"mid.dat", 200}, {"small.dat", 100}});
    const std::string mid = dir("mid.dat");
    boxes->answers = {Button::No};
    // Answered No: the file and all three rows stay.
    use("deleteRowAction", 1);
    EXPECT_TRUE(fs::exists(mid));
    EXPECT_EQ(rowCount(), 3);

    boxes->answers = {Button::Yes};
    use("deleteRowAction", 1);
    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(lastBox().title, "Confirm");
    EXPECT_EQ(lastBox().text.toStdString(), "Are you sure to delete file" + mid + " ? ");
    EXPECT_EQ(lastBox().buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(lastBox().icon, Dialogs::Icon::Question);
    EXPECT_FALSE(fs::exists(mid));
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(path(1), dir("small.dat"));
    EXPECT_EQ(part<QLabel>("statusPanel")->text(), "2 Objects");
    // One line with the action and the path, then a numbered detail line, each ending in CRLF.
    EXPECT_EQ(log(), "Sorrelwick Action:Delete File :  " + mid +
                         "(09:30:05)\r\n1 Delete File: " + mid + "\r\n");
    EXPECT_FALSE(fs::exists(trashed("mid.dat"))); // gone for good
}

TEST_F(LargestActionsTest, AFileThatChangedSinceTheWalkIsLeftWithItsRow) {
    listFiles({{"grown.dat", 300}, {"gone.dat", 200}, {"link.dat", 100}, {"rewritten.dat", 50}});
    // Four kinds of change since the scan: one byte more, removed, replaced by a symlink to
    // another listed file, and rewritten in place.
    write("grown.dat", std::string(301, 'x'));
    fs::remove(dir("gone.dat"));
    fs::remove(dir("link.dat"));
    fs::create_symlink(dir("grown.dat"), dir("link.dat"));
    rewriteInPlace(dir("rewritten.dat"));

    const struct {
        int row;
        const char* command;
        const char* reason;
    } cases[] = {{0, "deleteRowAction", "its size has changed since it was listed"},
                 {1, "trashRowAction", "it no longer exists"},
                 {2, "deleteRowAction", "it is no longer a regular file"},
                 {3, "trashRowAction", "it has been changed since it was listed"}};
    for (const auto& c : cases) {
        // Each row action is answered Yes, then its refusal is acknowledged with Ok.
        boxes->answers = {Button::Yes, Button::Ok};
        use(c.command, c.row);
        EXPECT_EQ(lastBox().text.toStdString(),
                  "Nothing was done to " + path(c.row) + ": " + c.reason + ".");
    }
    EXPECT_EQ(rowCount(), 4);
    EXPECT_EQ(fs::file_size(dir("grown.dat")), 301u);
    EXPECT_TRUE(fs::is_symlink(dir("link.dat")));
    EXPECT_EQ(readWholeFile(dir("rewritten.dat")), otherBytes(std::string(50, 'x')));
    // Nothing was done, so nothing was logged and no day file was made.
    EXPECT_FALSE(fs::exists(dayFile()));
}

TEST_F(LargestActionsTest, RowRecycleMovesTheFileToTheTrash) {
    listFiles({{"big.dat", 300}, {"mid.dat", 200}});
    const std::string big = dir("big.dat");
    boxes->answers = {Button::Yes};
    use("trashRowAction", 0);
    EXPECT_EQ(lastBox().text.toStdString(),
              "Are you sure to move file" + big + " to recycle bin ? ");
    EXPECT_FALSE(fs::exists(big));
    // The whole 300 bytes are in the trash.
    EXPECT_EQ(fs::file_size(trashed("big.dat")), 300u);
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(log(), "Sorrelwick Action: Move to Recycle Bin :  " + big +
                         "(09:30:05)\r\n Move to Recycle Bin: " + big + "\r\n");
}

TEST_F(LargestActionsTest, WithLoggingOffNoDayFileIsMade) {
    // Stored before the scan; the settings flag reads false afterwards.
    store("Log100Resolution", "false");
    listFiles({{"big.dat", 300}, {"mid.dat", 200}});
    EXPECT_FALSE(app->settings().values().flags.logFileResolve);
    boxes->answers = {Button::Yes};
    use("deleteRowAction", 0);
    // The first row was removed, so check(0) marks the former second row.
    check(0);
    boxes->answers = {Button::Yes};
    use("deleteCheckedAction");
    EXPECT_EQ(rowCount(), 0);
    EXPECT_FALSE(fs::exists(dayFile()));
}

TEST_F(LargestActionsTest, RowMoveNeverReplacesAFileOfTheSameName) {
    listFiles({{"big.dat", 300}, {"mid.dat", 200}});
    const std::string mid = dir("mid.dat");
    const std::string dest = outside("dest");
    fs::create_directories(dest);
    // A file of the same name waits in the target, so the moved file must take another name.
    std::ofstream(dest + "/mid.dat") << "keep";
    check(1);
    boxes->folders.push_back(QString::fromStdString(dest));
    boxes->answers = {Button::Yes};
    use("moveRowAction", 1);
    EXPECT_EQ(boxes->browserTitles.back(), "Please specify a directory");
    EXPECT_EQ(lastBox().text.toStdString(),
              "Are you sure to move file " + mid + " to folder " + dest + "? ");
    EXPECT_EQ(readWholeFile(dest + "/mid.dat"), "keep");
    // The moved file becomes 1mid.dat with its 200 bytes, and the file already there keeps its
    // bytes.
    EXPECT_EQ(fs::file_size(dest + "/1mid.dat"), 200u);
    EXPECT_FALSE(fs::exists(mid));
    // The row stays, checked, and shows where the file went.
    ASSERT_EQ(rowCount(), 2);
    EXPECT_EQ(path(1), dest + "/1mid.dat");
    EXPECT_EQ(item(1)->text(1), "1mid.dat");
    EXPECT_EQ(item(1)->text(0), "200 Byte ");
    EXPECT_TRUE(checked(1));
    EXPECT_EQ(log(), "Sorrelwick Action:Change file directory  Source Directory: " + mid +
                         "  Object Directory: " + dest + "/1mid.dat(09:30:05)\r\n" +
                         "1 Change file directory:   Source Directory:  " + mid +
                         " Object Directory:  " + dest + "/1mid.dat\r\n");

    // A later action acts on the file's new place; a folder ending in "/" gets no second one.
    boxes->folders.push_back(QString::fromStdString(outside("")));
    boxes->answers = {Button::Yes};
    use("moveRowAction", 1);
    EXPECT_EQ(path(1), outside("1mid.dat"));
    EXPECT_TRUE(fs::exists(outside("1mid.dat")));

    // nullopt cancels the folder browser.
    boxes->folders.push_back(std::nullopt);
    use("moveRowAction", 1); // cancelled: nothing asked, nothing moved
    EXPECT_EQ(path(1), outside("1mid.dat"));
}

// tree/<case>/v.dat is listed; while "Are you sure" is up, its folder is swapped for a link to a
// folder outside the tree whose v.dat has the same size and time. A row's action tells why
// nothing was done; the checked rows' tell of no single file and log only a failed move to the
// trash.
TEST_F(LargestActionsTest, AFolderSwappedForALinkWhileAskedLeadsNoActionOutOfTheTree) {
    const std::string keep = outside("keep");
    const struct {
        std::string folder;
        bool checkedRows;
        const char* command;
        std::string logged;
    } cases[] = {
        {"row-delete", false, "deleteRowAction", ""},
        {"row-trash", false, "trashRowAction", ""},
        {"row-move", false, "moveRowAction", ""},
        {"checked-delete", true, "deleteCheckedAction",
         "Sorrelwick Action:Batch Delete (25-06-15)\r\n"},
        {"checked-trash", true, "trashCheckedAction",
         "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n4 Faile to move to "
         "Recycle Bin: " +
             dir("checked-trash/v.dat") + "\r\n"},
        {"checked-move", true, "moveCheckedButton",
         "Sorrelwick Action:Batch change files directory (09:30:05)\r\n"}};
    std::vector<std::pair<std::string, size_t>> files;
    for (size_t i = 0; i < std::size(cases); ++i) {
        // Sizes 600, 500, and on down to 100 follow the order of cases, so row i is case i.
        files.emplace_back(cases[i].folder + "/v.dat", 100 * (std::size(cases) - i));
    }
    listFiles(files);
    for (int row = 0; row < rowCount(); ++row) {
        const auto& c = cases[row];
        SCOPED_TRACE(c.folder);
        boxes->shown.clear();
        // Each case starts with no day file, so log() shows only that case's lines.
        fs::remove(dayFile());
        // Queued for every case; no case ever creates this folder.
        boxes->folders = {QString::fromStdString(keep)}; // the moves'
        // Checked commands get one question and show no further box. Row commands also need an Ok
        // for their refusal.
        if (c.checkedRows) {
            check(row);
            boxes->answers = {Button::Yes};
        } else {
            boxes->answers = {Button::Yes, Button::Ok};
        }
        swapFolderWhenAsked(c.folder, "v.dat");
        use(c.command, row);
        const std::string listed = dir(c.folder + "/v.dat");
        if (c.checkedRows) {
            EXPECT_EQ(boxes->shown.size(), 1u);
            EXPECT_TRUE(checked(row));
            // Unchecked so that the next case's checked command covers only its own row.
            uncheck(row); // out of the next case
        } else {
            ASSERT_EQ(boxes->shown.size(), 2u);
            EXPECT_EQ(lastBox().text.toStdString(),
                      "Nothing was done to " + listed +
                          ": a folder on its path has been replaced since it was listed.");
        }
        expectBothUntouched(c.folder, "v.dat", std::string(files[row].second, 'x'));
        ASSERT_EQ(rowCount(), static_cast<int>(std::size(cases)));
        EXPECT_EQ(path(row), listed);
        EXPECT_EQ(log(), c.logged);
    }
    EXPECT_FALSE(fs::exists(keep));
    // No case made the target folder or put anything in the trash.
    EXPECT_TRUE(namesIn(root / "data" / "Trash" / "files").empty());
}

// Rewritten after the walk: other bytes of the same size and time, through a new inode.
TEST_F(LargestActionsTest, AFileRewrittenWithTheSameSizeAndTimeIsNotRemoved) {
    listFiles({{"a.dat", 300}, {"b.dat", 200}});
    replaceWithLookAlike(dir("a.dat"));
    replaceWithLookAlike(dir("b.dat"));
    // Both row commands are refused on row 0, and both rows stay.
    for (const char* command : {"deleteRowAction", "trashRowAction"}) {
        boxes->answers = {Button::Yes, Button::Ok};
        use(command, 0);
        EXPECT_EQ(lastBox().text.toStdString(),
                  "Nothing was done to " + dir("a.dat") +
                      ": another file has taken its place since it was listed.");
        ASSERT_EQ(rowCount(), 2);
    }
    // Only row 1 is checked: the batch leaves b.dat, keeps the row checked and logs just its
    // header.
    check(1);
    boxes->answers = {Button::Yes};
    use("deleteCheckedAction");
    // a.dat still has the look-alike bytes after both refused row commands.
    EXPECT_EQ(readWholeFile(dir("a.dat")), otherBytes(std::string(300, 'x')));
    EXPECT_EQ(readWholeFile(dir("b.dat")), otherBytes(std::string(200, 'x')));
    EXPECT_EQ(rowCount(), 2);
    EXPECT_TRUE(checked(1));
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Delete (25-06-15)\r\n");
}

TEST_F(LargestActionsTest, AMoveIntoTheFolderAFileLiesInLeavesThatFileAndItsRow) {
    listFiles({{"a/x.dat", 300}, {"b/y.dat", 200}});
    const std::string folder = dir("a");
    boxes->folders = {QString::fromStdString(folder)};
    boxes->answers = {Button::Yes, Button::Ok};
    // Moving a/x.dat into its own folder a is refused with a message, answered Ok.
    use("moveRowAction", 0);
    EXPECT_EQ(lastBox().text.toStdString(), "Could not move " + dir("a/x.dat") + " to " +
                                                dir("a/x.dat") + ": it is in that folder already.");

    // The checked files: the one already there is not in the question, and stays as it is.
    check(0);
    check(1);
    boxes->shown.clear();
    boxes->folders = {QString::fromStdString(folder)};
    boxes->answers = {Button::Yes};
    use("moveCheckedButton");
    ASSERT_EQ(boxes->shown.size(), 1u);
    // The question lists only b/y.dat; x.dat, already in a, is left out.
    EXPECT_EQ(lastBox().details.toStdString(), dir("b/y.dat") + "\n");
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"x.dat", "y.dat"}));
    EXPECT_EQ(fs::file_size(dir("a/x.dat")), 300u);
    EXPECT_EQ(fs::file_size(dir("a/y.dat")), 200u);
    EXPECT_EQ(path(0), dir("a/x.dat"));
    EXPECT_EQ(item(0)->text(1), "x.dat");
    EXPECT_TRUE(checked(0));
    EXPECT_EQ(path(1), dir("a/y.dat"));
    const std::string logged =
        "Sorrelwick Action:Batch change files directory (09:30:05)\r\n1 Source "
        "directory: " +
        dir("b/y.dat") + "       Object directory:  " + dir("a/y.dat") + "\r\n";
    EXPECT_EQ(log(), logged);

    // Every checked file there already, the folder named another way: nothing is asked or done.
    boxes->shown.clear();
    boxes->folders = {QString::fromStdString(dir("b/../a/"))};
    use("moveCheckedButton");
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(namesIn(folder), (std::vector<std::string>{"x.dat", "y.dat"}));
    EXPECT_EQ(path(0), dir("a/x.dat"));
    EXPECT_EQ(path(1), dir("a/y.dat"));
    EXPECT_TRUE(checked(0));
    EXPECT_TRUE(checked(1));
    // The log still holds only the earlier batch's lines.
    EXPECT_EQ(log(), logged);
}

// On this file system and on another, where a move copies the file to a new inode.
TEST_F(LargestActionsTest, AMovedRowShowsItsNumberedNameAndActsOnTheFileThere) {
    // moveTargets gives a folder on this file system and one on another. Each pass scans a fresh
    // pair of files and starts with x.dat already in the target.
    for (const std::string& target : moveTargets()) {
        SCOPED_TRACE(target);
        fs::create_directories(target);
        std::ofstream(target + "/x.dat") << "keep";
        listFiles({{"one/x.dat", 300}, {"two/x.dat", 200}});
        boxes->folders = {QString::fromStdString(target)};
        boxes->answers = {Button::Yes};
        // The row move goes first, so one/x.dat takes 1x.dat; the checked move then gives
        // two/x.dat 2x.dat.
        use("moveRowAction", 0);
        check(1);
        boxes->folders = {QString::fromStdString(target)};
        boxes->answers = {Button::Yes};
        use("moveCheckedButton");
        const char* names[] = {"1x.dat", "2x.dat"};
        for (int row = 0; row < 2; ++row) {
            EXPECT_EQ(item(row)->text(1), names[row]);
            EXPECT_EQ(item(row)->text(2).toStdString(), target + "/" + names[row]);
        }

        // A later action finds each file at its new place.
        for (int row = 1; row >= 0; --row) {
            boxes->answers = {Button::Yes};
            use("deleteRowAction", row);
        }
        EXPECT_EQ(rowCount(), 0);
        EXPECT_EQ(namesIn(target), std::vector<std::string>{"x.dat"});
        EXPECT_EQ(readWholeFile(target + "/x.dat"), "keep");
    }
}

// A 4 MiB file moved to another file system, its copy held after the first piece as a disk
// that hangs would hold it: the windows go on, the progress window shows the file and how far
// the copy is, and Stop ends the move at once. When the copy comes back, it goes no further.
TEST_F(LargestActionsTest, AMoveToAnotherFileSystemStoppedMidCopyLeavesAllAsItWas) {
    // The test is skipped when no folder on a second file system can be had.
    const std::unique_ptr<TempFolder> other = otherFileSystemFolder("ferrowind-largest");
    if (!other) {
        GTEST_SKIP() << "no second file system at hand (/dev/shm)";
    }
    // 4 << 20 bytes is 4 MiB.
    listFiles({{"big.bin", 4 << 20}});
    const std::string content = readWholeFile(dir("big.bin"));
    const std::shared_ptr<Gate> gate = newGate();
    // Each copied piece passes the gate, so the copy hangs after its first piece.
    window().host.afterCopyPiece = [gate](int64_t, int64_t) { gate->pass(); };
    // The checked rows' entry is opened before the first file is touched: a stopped batch
    // leaves its header alone, as No to All does.
    const struct {
        const char* which;
        const char* command;
        std::string logged;
    } moves[] = {{"row", "moveRowAction", ""},
                 {"checked rows", "moveCheckedButton",
                  "Sorrelwick Action:Batch change files directory (09:30:05)\r\n"}};
    const auto asBefore = [&](const std::string& logged) {
        EXPECT_FALSE(app->busyState().busy());
        EXPECT_FALSE(progress().isVisible());
        ASSERT_EQ(rowCount(), 1);
        EXPECT_EQ(path(0), dir("big.bin"));
        EXPECT_EQ(item(0)->text(1), "big.bin");
        EXPECT_TRUE(checked(0));
        EXPECT_TRUE(readWholeFile(dir("big.bin")) == content);
        EXPECT_EQ(log(), logged);
    };
    for (const auto& m : moves) {
        SCOPED_TRACE(m.which);
        check(0);
        boxes->folders = {QString::fromStdString(other->path() + "/" + m.which)};
        boxes->answers = {Button::Yes};
        // Its last argument clicks the progress window's Stop while the copy is held. The fields
        // read below hold what it saw meanwhile: the longest gap between ticks, the status text
        // and the counts.
        HeldFileAction held(
            *gate, progress(), [] {},
            [this] { child<QPushButton>(progress(), "stopButton")->click(); });
        use(m.command, 0);
        EXPECT_FALSE(app->workThreads().allEnded()); // stopped while the copy still hangs
        EXPECT_LT(held.longestGap, 1000);
        EXPECT_EQ(held.status.toStdString(), dir("big.bin"));
        // 25 % of 4 MiB is the 1 MiB held after the first piece.
        EXPECT_EQ(held.counts, "Copied 25 %");
        EXPECT_TRUE(part<QPushButton>("moveCheckedButton")->isEnabled());
        asBefore(m.logged);
    }
    // Released only after both moves. The held copies then go no further, and asBefore still holds
    // with the log the second move left.
    ASSERT_TRUE(release(*gate));
    asBefore(moves[1].logged);
    EXPECT_TRUE(namesIn(other->path()).empty()); // no copy, no folder the moves made
}

TEST_F(LargestActionsTest, CheckedDeleteGoesFromTheLastRowAndLeavesAFailedOneChecked) {
    listFiles({{"f0.dat", 600},
               {"f1.dat", 500},
               {"f2.dat", 400},
               {"f3.dat", 300},
               {"f4.dat", 200},
               {"f5.dat", 100}});
    // Rows 0, 2 and 5 are checked.
    for (const int row : {0, 2, 5}) {
        check(row);
    }
    // f2 grows from 400 to 401 bytes.
    write("f2.dat", std::string(401, 'x')); // changed since the walk: not touched
    boxes->answers = {Button::Yes};
    use("deleteCheckedAction");
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(lastBox().text, "Are you sure to delete the files below ?");
    EXPECT_EQ(lastBox().details.toStdString(),
              dir("f0.dat") + "\n" + dir("f2.dat") + "\n" + dir("f5.dat") + "\n");
    EXPECT_EQ(lastBox().buttons, Dialogs::Buttons::YesNo);
    // Lines run from row 5 up, each led by its row number. Row 2 has no line, since it was left
    // alone.
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Delete (25-06-15)\r\n5Delete: " + dir("f5.dat") +
                         "\r\n0Delete: " + dir("f0.dat") + "\r\n");
    EXPECT_FALSE(fs::exists(dir("f0.dat")));
    EXPECT_FALSE(fs::exists(dir("f5.dat")));
    EXPECT_TRUE(fs::exists(dir("f2.dat")));
    ASSERT_EQ(rowCount(), 4);
    // f0 and f5 are gone, so f2 moves from row 2 to row 1 and stays checked. Row 0 is now f1,
    // which was never checked.
    EXPECT_EQ(path(1), dir("f2.dat"));
    EXPECT_TRUE(checked(1));
    EXPECT_FALSE(checked(0));
}

TEST_F(LargestActionsTest, WithoutCheckedRowsTheCheckedActionsDoNothing) {
    listFiles({{"big.dat", 300}});
    use("deleteCheckedAction");
    use("trashCheckedAction");
    EXPECT_TRUE(boxes->shown.empty());
    boxes->folders.push_back(QString::fromStdString(outside("")));
    use("moveCheckedButton"); // the folder browser first, then nothing
    EXPECT_EQ(boxes->browserTitles.back(), "Please specify a directory");
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_TRUE(fs::exists(dir("big.dat")));
    EXPECT_FALSE(fs::exists(dayFile()));

    // Answered No: nothing at all.
    check(0);
    boxes->answers = {Button::No};
    use("deleteCheckedAction");
    EXPECT_TRUE(fs::exists(dir("big.dat")));
    EXPECT_FALSE(fs::exists(dayFile()));

    // Every file failing still leaves the header.
    fs::remove(dir("big.dat"));
    boxes->answers = {Button::Yes};
    use("deleteCheckedAction");
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Delete (25-06-15)\r\n");
    // The removed file's row stays.
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(LargestActionsTest, CheckedRecycleTrashesFromTheLastRow) {
    listFiles({{"a.dat", 300}, {"b.dat", 200}, {"c.dat", 100}});
    check(0);
    check(2);
    boxes->answers = {Button::Yes};
    use("trashCheckedAction");
    EXPECT_EQ(lastBox().text, "Are you sure to move the files below to Recycle Bin ?");
    EXPECT_EQ(lastBox().details.toStdString(), dir("a.dat") + "\n" + dir("c.dat") + "\n");
    EXPECT_TRUE(fs::exists(trashed("a.dat")));
    EXPECT_TRUE(fs::exists(trashed("c.dat")));
    ASSERT_EQ(rowCount(), 1);
    EXPECT_EQ(path(0), dir("b.dat"));
    // Row 2's line comes before row 0's.
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n" +
                         ("2 Move to Recycle Bin: " + dir("c.dat")) + "\r\n" +
                         ("0 Move to Recycle Bin: " + dir("a.dat")) + "\r\n");
}

TEST_F(LargestActionsTest, CheckedMoveNumbersNamesTakenInTheTargetFolder) {
    listFiles({{"one/x.dat", 300}, {"two/x.dat", 200}, {"three/y.dat", 100}});
    const std::string dest = outside("dest");
    fs::create_directories(dest);
    // A file of the same name already waits in the target, so both moved files get numbers.
    std::ofstream(dest + "/x.dat") << "keep";
    check(0);
    check(1);
    boxes->folders.push_back(QString::fromStdString(dest));
    boxes->answers = {Button::Yes};
    use("moveCheckedButton");
    EXPECT_EQ(lastBox().text.toStdString(),
              "Are you sure to move the files below to " + dest + " ?");
    EXPECT_EQ(readWholeFile(dest + "/x.dat"), "keep");
    // The last row goes first and takes the first free name.
    EXPECT_EQ(fs::file_size(dest + "/1x.dat"), 200u);
    EXPECT_EQ(fs::file_size(dest + "/2x.dat"), 300u);
    ASSERT_EQ(rowCount(), 3);
    // The rows keep their order, each showing the file's new path and still checked; three/y.dat
    // was not checked and stays where it was.
    EXPECT_EQ(path(0), dest + "/2x.dat");
    EXPECT_EQ(path(1), dest + "/1x.dat");
    EXPECT_EQ(item(0)->text(1), "2x.dat");
    EXPECT_TRUE(checked(0));
    EXPECT_TRUE(checked(1));
    EXPECT_EQ(log(), "Sorrelwick Action:Batch change files directory (09:30:05)\r\n" +
                         ("1 Source directory: " + dir("two/x.dat") +
                          "       Object directory:  " + dest + "/1x.dat\r\n") +
                         ("0 Source directory: " + dir("one/x.dat") +
                          "       Object directory:  " + dest + "/2x.dat\r\n"));
}

TEST_F(LargestActionsTest, ALogThatCannotBeWrittenIsToldOnce) {
    listFiles({{"a.dat", 300}, {"b.dat", 200}});
    fs::remove_all(actionLogFolder());
    // A plain file where the log folder belongs keeps the log from being opened.
    std::ofstream(actionLogFolder()) << "a file where the log folder should be";

    // Checked rows: the log is opened first, so nothing is touched.
    check(0);
    boxes->answers = {Button::Yes, Button::Ok};
    use("deleteCheckedAction");
    EXPECT_TRUE(
        lastBox().text.startsWith("The action log cannot be written, so nothing was done:\n"));
    EXPECT_TRUE(fs::exists(dir("a.dat")));
    EXPECT_EQ(rowCount(), 2);

    // A row action: the file is gone and its row with it, and the user hears of the log once.
    boxes->answers = {Button::Yes, Button::Ok};
    use("deleteRowAction", 1);
    // Four boxes in all: the batch's question and its message, then the row's question and its
    // message.
    EXPECT_EQ(boxes->shown.size(), 4u);
    EXPECT_TRUE(lastBox().text.startsWith(
        "The action was done, but the action log could not be written:\n"));
    EXPECT_FALSE(fs::exists(dir("b.dat")));
    EXPECT_EQ(rowCount(), 1);
}

TEST_F(LargestActionsTest, RowActionsNeedASelectedRowAndAnIdleProgram) {
    listFiles({{"a.dat", 300}});
    // No row selected: a right click below the rows brings no menu, and its commands do nothing.
    rightClickAt(fileView()->viewport(), belowTheRows());
    EXPECT_FALSE(part<QMenu>("rowMenu")->isVisible());
    for (const char* command : {"deleteRowAction", "trashRowAction", "moveRowAction"}) {
        // Triggered with no row selected, the commands ask nothing.
        part<QAction>(command)->trigger();
    }
    check(0);
    {
        // While another operation holds the busy state, the row command, the remove-checked button
        // and its menu are all unavailable, and triggering deleteChecked does nothing.
        BusyGuard operation(app->busyState());
        EXPECT_FALSE(part<QAction>("deleteRowAction")->isEnabled());
        use("deleteRowAction", 0);
        EXPECT_FALSE(part<QPushButton>("removeCheckedButton")->isEnabled());
        part<QPushButton>("removeCheckedButton")->click();
        EXPECT_FALSE(part<QMenu>("removeCheckedMenu")->isVisible());
        part<QAction>("deleteCheckedAction")->trigger();
    }
    EXPECT_TRUE(boxes->shown.empty());
    // The one browser title is the scan's; no action reached a folder browser.
    EXPECT_EQ(boxes->browserTitles.size(), 1u); // the scan's
    EXPECT_TRUE(fs::exists(dir("a.dat")));
}

TEST_F(LargestActionsTest, AFileThatCannotBeTrashedStaysWithItsRow) {
    // A file where the trash folder belongs leaves no trash to be had.
    std::ofstream(root / "data" / "Trash") << "not a folder";
    // A name whose bytes are not plain ASCII. The log below writes that byte as the escaped text
    // \xE9.
    const std::string name = "caf\xe9.dat";
    listFiles({{name, 300}});
    boxes->answers = {Button::Yes, Button::Ok};
    use("trashRowAction", 0);
    // The message uses the path as the row's third column shows it.
    EXPECT_EQ(lastBox().text, "Can not move " + item(0)->text(2) + " to recycle bin");
    EXPECT_TRUE(fs::exists(dir(name)));
    EXPECT_EQ(rowCount(), 1);

    check(0);
    boxes->answers = {Button::Yes};
    use("trashCheckedAction");
    EXPECT_TRUE(fs::exists(dir(name)));
    EXPECT_EQ(rowCount(), 1);
    // Still checked after the failed batch, so it can be tried again.
    EXPECT_TRUE(checked(0));
    // Logged as the result list's batch logs it.
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n0 Faile to "
                     "move to Recycle Bin: " +
                         dir("caf\\xE9.dat") + "\r\n");
}

} // namespace

/*
 * Tests the batch actions on checked result rows (delete, move to trash, move to a folder, and
 * rename with a prefix) through the app fixture with scripted dialog answers. Eligible rows are
 * those that are checked and shown, and each gets one Confirm question in row order. Yes acts,
 * Cancel skips, Yes to All acts on the remaining rows without asking, and No to All stops. Each
 * batch logs a header and numbers each row acted on or failed. The tests also check that changed,
 * replaced or relinked files stay, and that a busy app or an unwritable log starts nothing.
 */
#include "core/platform/PathText.h"
#include "gui/results/RenamePrefixDialog.h"
#include "gui/support/FileActionsFixture.h"
#include "gui/support/HeldFileAction.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

// Adds helpers that build four checked rows and the question and log texts that a batch is
// expected to produce.
class BatchActionsTest : public FileActionsFixture {
protected:
    // Checked rows a.txt, b.txt, c.txt, d.txt in folders of their own, one group.
    std::vector<DuplicateRow*> fourChecked() {
        std::vector<DuplicateRow*> rows;
        for (const char* name : {"a", "b", "c", "d"}) {
            rows.push_back(&addFile(std::string(name) + "/x.txt", "same", 1));
        }
        // Rows must be listed before they can be checked.
        listed();
        for (DuplicateRow* rec : rows) {
            check(*rec);
        }
        return rows;
    }
    std::string deleteQuestion(const std::string& relative) const {
        // dir turns a path below the tree into the full path that the question shows.
        return "Are you sure to delete " + dir(relative) + "(Permanently Remove)?";
    }
    // A batch rename's log entry for the files renamed, from and to below the tree.
    std::string renameLog(const std::vector<std::pair<std::string, std::string>>& renamed) const {
        // Files are numbered from 1, with two blanks before each name, and every line ends in
        // CRLF.
        std::string entry = "Sorrelwick Action:Batch Rename File (25-06-15)\r\n";
        for (size_t i = 0; i < renamed.size(); ++i) {
            entry += std::to_string(i + 1) + "  Old Name: " + dir(renamed[i].first) +
                     "  New Name: " + dir(renamed[i].second) + "\r\n";
        }
        return entry;
    }
    // Returns the texts of all boxes shown so far, and fails the test for any box that is not a
    // Confirm question with the four batch buttons and the question icon.
    std::vector<std::string> questions() const {
        std::vector<std::string> shown;
        for (const ScriptedDialogs::Box& box : boxes->shown) {
            EXPECT_EQ(box.title, "Confirm");
            EXPECT_EQ(box.buttons, Dialogs::Buttons::YesCancelNoToAllYesToAll);
            EXPECT_EQ(box.icon, Dialogs::Icon::Question);
            shown.push_back(box.text.toStdString());
        }
        return shown;
    }
};

TEST_F(BatchActionsTest, DeleteAsksEachCheckedShownRowAndSkipsCancelled) {
    std::vector<DuplicateRow*> rows = fourChecked();
    DuplicateRow& unchecked = addFile("e/x.txt", "same", 1);
    listed(); // resets every state: check again
    for (DuplicateRow* rec : rows) {
        check(*rec);
    }
    rows[3]->listRow = -1; // hidden by the filter
    // Three answers for three questions: d is hidden and e is unchecked, so neither is asked
    // about.
    boxes->answers = {Button::Yes, Button::Cancel, Button::Yes};
    app->resultActions().deleteChecked();
    EXPECT_EQ(questions(),
              (std::vector<std::string>{deleteQuestion("a/x.txt"), deleteQuestion("b/x.txt"),
                                        deleteQuestion("c/x.txt")}));
    EXPECT_FALSE(exists(dir("a/x.txt")));
    EXPECT_TRUE(exists(dir("b/x.txt")));
    EXPECT_FALSE(exists(dir("c/x.txt")));
    EXPECT_TRUE(exists(dir("d/x.txt")));
    EXPECT_TRUE(exists(dir("e/x.txt")));
    // Rows acted on keep checked() true under their new state, while the cancelled b stays
    // Checked.
    const RowState states[] = {RowState::Deleted, RowState::Checked, RowState::Deleted,
                               RowState::Checked};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]->state, states[i]) << i;
        EXPECT_TRUE(rows[i]->checked()) << i;
    }
    EXPECT_EQ(unchecked.state, RowState::Unchecked);
    // Only deleted rows are logged, numbered 1 and 2; the cancelled b takes no number.
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Delete (25-06-15)\r\n1 Delete: " + dir("a/x.txt") +
                         "\r\n2 Delete: " + dir("c/x.txt") + "\r\n");
}

TEST_F(BatchActionsTest, AFilterChangedDuringTheBatchAddsNoRow) {
    std::vector<DuplicateRow*> rows = fourChecked();
    rows[3]->listRow = -1; // hidden by the filter when the batch starts
    // whileShown runs while the first question is up, so the filter changes partway through the
    // batch.
    boxes->whileShown = [this] { app->results().showAllRows(); }; // the filter is emptied
    boxes->answers = {Button::YesToAll};
    app->resultActions().deleteChecked();
    // The eligible rows are fixed when the batch starts: showing d again adds no question, and Yes
    // to All reaches only a to c.
    EXPECT_EQ(boxes->shown.size(), 1u);
    EXPECT_FALSE(exists(dir("c/x.txt")));
    EXPECT_TRUE(exists(dir("d/x.txt")));
    EXPECT_EQ(rows[3]->state, RowState::Checked);
}

TEST_F(BatchActionsTest, YesToAllAtTheSecondRowActsOnTheRestWithoutAsking) {
    std::vector<DuplicateRow*> rows = fourChecked();
    boxes->answers = {Button::Yes, Button::YesToAll};
    app->resultActions().deleteChecked();
    // Yes to All at the second question deletes c and d without asking.
    EXPECT_EQ(questions().size(), 2u);
    for (DuplicateRow* rec : rows) {
        EXPECT_EQ(rec->state, RowState::Deleted);
        EXPECT_FALSE(exists(rec->fullPath()));
    }
    // A later batch asks again.
    DuplicateRow& more = addFile("f/x.txt", "same", 1);
    // A row added after listing needs a list position before it counts as shown.
    more.listRow = 4;
    check(more);
    boxes->answers = {Button::Cancel};
    app->resultActions().deleteChecked();
    // Yes to All does not carry over to a new batch, which asks again; Cancel leaves only that
    // batch's header in the log.
    EXPECT_EQ(questions().size(), 3u);
    EXPECT_EQ(questions().back(), deleteQuestion("f/x.txt"));
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Delete (25-06-15)\r\n"
                     "1 Delete: " +
                         dir("a/x.txt") + "\r\n2 Delete: " + dir("b/x.txt") +
                         "\r\n3 Delete: " + dir("c/x.txt") + "\r\n4 Delete: " + dir("d/x.txt") +
                         "\r\nSorrelwick Action:Batch Delete (25-06-15)\r\n");
}

// Each delete is over in far less than a millisecond, so none waits in the event loop; the
// windows still get their turns while the thousands go.
TEST_F(BatchActionsTest, ABatchOfManyQuickFilesLetsTheWindowsRun) {
    std::vector<DuplicateRow*> rows;
    for (int i = 0; i < 3000; ++i) {
        rows.push_back(&addFile("f/" + std::to_string(i) + ".txt", "same", 1));
    }
    listed();
    for (DuplicateRow* rec : rows) {
        check(*rec);
    }
    boxes->answers = {Button::YesToAll};
    int ticks = 0;
    QTimer ticker;
    // A 1 ms timer counts how often the event loop gets to run while deleteChecked works through
    // 3000 rows.
    ticker.setInterval(1);
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start();
    app->resultActions().deleteChecked();
    ticker.stop();
    // Two or more ticks show that the batch handed control back to the event loop more than once.
    EXPECT_GE(ticks, 2);
    for (DuplicateRow* rec : rows) {
        EXPECT_EQ(rec->state, RowState::Deleted);
    }
}

TEST_F(BatchActionsTest, NoToAllStopsAtOnceAndTheHeaderAloneIsLogged) {
    std::vector<DuplicateRow*> rows = fourChecked();
    boxes->answers = {Button::NoToAll};
    app->resultActions().deleteChecked();
    EXPECT_EQ(questions().size(), 1u);
    for (DuplicateRow* rec : rows) {
        EXPECT_EQ(rec->state, RowState::Checked);
        EXPECT_TRUE(exists(rec->fullPath()));
    }
    // No to All at the first question stops before any row is touched, yet the header is still
    // written.
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Delete (25-06-15)\r\n");
}

TEST_F(BatchActionsTest, WithoutEligibleRowsNothingIsAskedAndOnlyTheHeaderLogged) {
    std::vector<DuplicateRow*> rows = fourChecked();
    for (DuplicateRow* rec : rows) {
        rec->listRow = -1;
    }
    // With every checked row hidden there is nothing to ask, and still the header is logged.
    app->resultActions().moveCheckedToTrash();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n");
    // With logFileResolve off, a batch writes no log at all, not even a header, so the day file
    // removed here is not created again.
    app->settings().change([&](StoredSettings& s) { s.flags.logFileResolve = false; });
    fs::remove(dayFile());
    app->resultActions().deleteChecked();
    EXPECT_FALSE(exists(dayFile()));
}

TEST_F(BatchActionsTest, AFileChangedSinceTheScanIsNotDeleted) {
    std::vector<DuplicateRow*> rows = fourChecked();
    // The new content has a different size, which marks b as changed.
    write("b/x.txt", "changed since");
    rewriteInPlace(dir("c/x.txt")); // same size and time
    boxes->answers = {Button::YesToAll};
    app->resultActions().deleteChecked();
    EXPECT_EQ(rows[1]->state, RowState::Checked);
    EXPECT_EQ(rows[2]->state, RowState::Checked);
    EXPECT_EQ(readWholeFile(dir("b/x.txt")), "changed since");
    // c is left alone even though its size and time match, so the check covers more than those two
    // values.
    EXPECT_EQ(readWholeFile(dir("c/x.txt")), otherBytes("same"));
    // Numbers follow the rows acted on, so d is 2.
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Delete (25-06-15)\r\n1 Delete: " + dir("a/x.txt") +
                         "\r\n2 Delete: " + dir("d/x.txt") + "\r\n");
}

TEST_F(BatchActionsTest, RecycleTrashesAndNumbersFailuresWithTheRest) {
    std::vector<DuplicateRow*> rows = fourChecked();
    // b is gone before the batch starts, so its move to the trash fails.
    fs::remove(dir("b/x.txt"));
    // Yes at a, then Yes to All covers b, c and d.
    boxes->answers = {Button::Yes, Button::YesToAll};
    app->resultActions().moveCheckedToTrash();
    EXPECT_EQ(questions().front(), "Are you sure to move " + dir("a/x.txt") + " to Recycle Bin?");
    EXPECT_EQ(rows[0]->state, RowState::MovedToTrash);
    EXPECT_EQ(rows[1]->state, RowState::Checked);
    EXPECT_EQ(rows[2]->state, RowState::MovedToTrash);
    EXPECT_EQ(readWholeFile(trashed("x.txt")), "same");
    // All three moved files are named x.txt, yet the trash holds three distinct entries and three
    // info records.
    for (const char* part : {"files", "info"}) {
        EXPECT_EQ(std::distance(fs::directory_iterator(root / "data" / "Trash" / part),
                                fs::directory_iterator()),
                  3)
            << part;
    }
    // A failure takes its number in sequence like the others, with its own wording.
    EXPECT_EQ(log(), "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n"
                     "1 Move to Recycle Bin: " +
                         dir("a/x.txt") + "\r\n2 Faile to move to Recycle Bin: " + dir("b/x.txt") +
                         "\r\n3 Move to Recycle Bin: " + dir("c/x.txt") +
                         "\r\n4 Move to Recycle Bin: " + dir("d/x.txt") + "\r\n");
}

TEST_F(BatchActionsTest, RecycleNeverDeletesWhenNoTrashCanBeUsed) {
    std::vector<DuplicateRow*> rows = fourChecked();
    // Logging is off, so only the files and rows tell what happened.
    app->settings().change([&](StoredSettings& s) { s.flags.logFileResolve = false; });
    std::ofstream((root / "blocked").string()) << "";
    // A file stands where the data folder would go, so no trash can be made; every row must keep
    // its file whole.
    setenv("XDG_DATA_HOME", (root / "blocked" / "data").c_str(), 1);
    boxes->answers = {Button::YesToAll};
    app->resultActions().moveCheckedToTrash();
    for (DuplicateRow* rec : rows) {
        EXPECT_EQ(rec->state, RowState::Checked);
        EXPECT_EQ(readWholeFile(rec->fullPath()), "same");
    }
}

TEST_F(BatchActionsTest, MoveNumbersTakenNamesAndTheRowsShowThem) {
    std::vector<DuplicateRow*> rows;
    // Three files named a.mp3 in different folders, each with distinct content so they can be told
    // apart after the move.
    for (const char* folder : {"one", "two", "three"}) {
        rows.push_back(&addFile(std::string(folder) + "/a.mp3", folder, 1));
    }
    listed();
    for (DuplicateRow* rec : rows) {
        check(*rec);
    }
    const std::string keep = (root / "keep").string();
    // Without the folder structure, every file goes straight into keep.
    app->settings().change([&](StoredSettings& s) { s.flags.moveWithFolderStructure = false; });
    boxes->answers = {Button::Yes, Button::Yes, Button::Yes};
    app->resultActions().moveCheckedToFolder(keep);
    // Every question names keep/a.mp3, even though the second and third files end up stored under
    // numbered names.
    for (const std::string& question : questions()) {
        EXPECT_TRUE(question.ends_with(" to " + keep + "/a.mp3 ?")) << question;
    }
    // A taken name gets a number in front that counts up: a.mp3, 1a.mp3, 2a.mp3.
    const char* names[] = {"a.mp3", "1a.mp3", "2a.mp3"};
    const char* contents[] = {"one", "two", "three"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(rows[i]->name(), names[i]);
        EXPECT_EQ(rows[i]->path(), keep + "/");
        EXPECT_EQ(rows[i]->state, RowState::MovedToFolder);
        EXPECT_EQ(readWholeFile(keep + "/" + names[i]), contents[i]);
    }
    // The log records each numbered name that a file was actually stored under.
    EXPECT_EQ(log(), "Sorrelwick Action:Batch change files directory (09:30:05)\r\n"
                     "1 Source directory: " +
                         dir("one/a.mp3") + "       Object directory:  " + keep +
                         "/a.mp3\r\n2 Source directory: " + dir("two/a.mp3") +
                         "       Object directory:  " + keep + "/1a.mp3\r\n3 Source directory: " +
                         dir("three/a.mp3") + "       Object directory:  " + keep + "/2a.mp3\r\n");
}

// Yes to All on three files for another file system: the first, small, arrives; the copy of the
// second, 4 MiB, hangs after its first piece, and Stop ends the batch there. The second keeps
// its file and row, the third is neither asked about nor touched, the log holds the first.
TEST_F(BatchActionsTest, StopDuringAMoveToAnotherFileSystemEndsTheBatchWithWhatWasDone) {
    const std::unique_ptr<TempFolder> other = otherFileSystemFolder("ferrowind-batch");
    if (!other) {
        GTEST_SKIP() << "no second file system at hand (/dev/shm)";
    }
    // 4 MiB of random bytes, above the 1 MiB threshold below, so only this file's copy is held.
    const std::string big = randomBytes(4 << 20, 4);
    DuplicateRow& small = addFile("a/small.bin", "small", 1);
    DuplicateRow& held = addFile("b/big.bin", big, 1);
    DuplicateRow& last = addFile("c/last.bin", "last", 1);
    listed();
    for (DuplicateRow* rec : {&small, &held, &last}) {
        check(*rec);
    }
    const std::shared_ptr<Gate> gate = newGate();
    // Copies larger than 1 MiB stop at the gate after their first piece until the gate is
    // released.
    holdCopiesLargerThan(1 << 20, gate);
    app->settings().change([&](StoredSettings& s) { s.flags.moveWithFolderStructure = false; });
    boxes->answers = {Button::YesToAll};
    const std::string keep = other->path() + "/keep";
    // Runs while the copy is held and presses Stop through its second callback; the test
    // afterwards reads its longestGap and status.
    HeldFileAction watch(
        *gate, progress(), [] {}, [this] { pressStop(); });
    app->resultActions().moveCheckedToFolder(keep);

    EXPECT_FALSE(app->workThreads().allEnded()); // stopped while the copy still hangs
    EXPECT_LT(watch.longestGap, 1000);
    EXPECT_EQ(watch.status.toStdString(), dir("b/big.bin"));
    const std::string logged = "Sorrelwick Action:Batch change files directory (09:30:05)\r\n"
                               "1 Source directory: " +
                               dir("a/small.bin") + "       Object directory:  " + keep +
                               "/small.bin\r\n";
    // Checked both before and after the gate opens, so the hung copy finishing later changes
    // nothing that was left.
    const auto asLeft = [&] {
        EXPECT_FALSE(app->busyState().busy());
        EXPECT_FALSE(progress().isVisible());
        EXPECT_EQ(questions().size(), 1u);
        EXPECT_EQ(small.state, RowState::MovedToFolder);
        EXPECT_EQ(readWholeFile(keep + "/small.bin"), "small");
        EXPECT_EQ(held.state, RowState::Checked);
        EXPECT_EQ(held.fullPath(), dir("b/big.bin"));
        EXPECT_TRUE(readWholeFile(dir("b/big.bin")) == big);
        EXPECT_EQ(last.state, RowState::Checked);
        EXPECT_EQ(readWholeFile(dir("c/last.bin")), "last");
        EXPECT_EQ(log(), logged);
    };
    asLeft();
    ASSERT_TRUE(release(*gate));
    asLeft();
    // Once released, keep holds only small.bin: the interrupted copy leaves no partial big.bin.
    EXPECT_EQ(namesIn(keep), std::vector<std::string>{"small.bin"});
}

// tree/<batch>/v.txt is checked; while "Are you sure" is up, its folder is swapped for a link to
// a folder outside the tree whose v.txt has the same size and time. A batch tells of no single
// file: the file keeps its row as it was, and only a failed move to the trash is logged.
TEST_F(BatchActionsTest, AFolderSwappedForALinkWhileAskedLeadsNoBatchOutOfTheTree) {
    const std::string keep = (root / "keep").string();
    ResultActions& actions = app->resultActions();
    const struct {
        std::string folder;
        std::function<void()> run;
        std::string logged;
    } batches[] = {
        {"delete", [&] { actions.deleteChecked(); },
         "Sorrelwick Action:Batch Delete (25-06-15)\r\n"},
        {"trash", [&] { actions.moveCheckedToTrash(); },
         "Sorrelwick Action:Batch Move files to Recycle Bin (25-06-15)\r\n1 Faile to move to "
         "Recycle Bin: " +
             dir("trash/v.txt") + "\r\n"},
        {"move", [&] { actions.moveCheckedToFolder(keep); },
         "Sorrelwick Action:Batch change files directory (09:30:05)\r\n"}};
    std::vector<DuplicateRow*> rows;
    for (const auto& batch : batches) {
        // One file per batch kind, in folders named delete, trash and move.
        rows.push_back(&addFile(batch.folder + "/v.txt", "listed"));
    }
    listed();
    app->settings().change([&](StoredSettings& s) { s.flags.moveWithFolderStructure = false; });
    for (size_t i = 0; i < std::size(batches); ++i) {
        SCOPED_TRACE(batches[i].folder);
        // Only this pass's row is checked; the previous pass set its own row to Unchecked at the
        // end.
        check(*rows[i]);
        boxes->shown.clear();
        fs::remove(dayFile());
        boxes->answers = {Button::YesToAll};
        swapFolderWhenAsked(batches[i].folder, "v.txt");
        batches[i].run();
        EXPECT_EQ(questions().size(), 1u);
        // Neither the file in the tree nor the look-alike behind the link may change.
        expectBothUntouched(batches[i].folder, "v.txt", "listed");
        EXPECT_EQ(rows[i]->state, RowState::Checked);
        EXPECT_EQ(rows[i]->fullPath(), dir(batches[i].folder + "/v.txt"));
        EXPECT_EQ(log(), batches[i].logged);
        rows[i]->state = RowState::Unchecked; // out of the next batch
    }
    // No pass may create the keep folder or leave anything in the trash.
    EXPECT_FALSE(exists(keep));
    EXPECT_TRUE(namesIn(root / "data" / "Trash" / "files").empty());
}

TEST_F(BatchActionsTest, RenameLeavesAFileReplacedSinceTheScanAlone) {
    std::vector<DuplicateRow*> rows = fourChecked();
    // b is replaced by a file that looks the same, so rename must leave it under its old name.
    replaceWithLookAlike(dir("b/x.txt"));
    boxes->answers = {Button::YesToAll};
    app->resultActions().renameChecked("Copy_");
    EXPECT_EQ(namesIn(dir("b")), std::vector<std::string>{"x.txt"});
    EXPECT_EQ(readWholeFile(dir("b/x.txt")), otherBytes("same"));
    EXPECT_EQ(rows[1]->name(), "x.txt");
    EXPECT_EQ(rows[1]->state, RowState::Checked);
    // Numbers follow the rows renamed, so d takes 3.
    EXPECT_EQ(log(), renameLog({{"a/x.txt", "a/Copy_x.txt"},
                                {"c/x.txt", "c/Copy_x.txt"},
                                {"d/x.txt", "d/Copy_x.txt"}}));
}

// <case>/a/x.txt and <case>/b/y.txt are checked. A file that lies in the folder its move would
// put it in, however that folder is named, is left as it is: no question, no log line, its row
// checked as it was. The other file is moved.
TEST_F(BatchActionsTest, MoveIntoTheFolderAFileLiesInLeavesThatFileAndItsRowAsTheyAre) {
    // The chosen folder names a differently in each case: plainly, with a trailing slash, through
    // b/.., or through the toA link.
    const struct {
        std::string folder;
        std::string chosen;
        bool withStructure;
        bool movesY;
    } cases[] = {
        {"plain", dir("plain/a"), false, true},
        {"slash", dir("slash/a/"), false, true},
        {"detour", dir("detour/b/../a"), false, true},
        {"link", dir("link/toA"), false, true},
        // "/" with the structure rebuilds each file's own folder.
        {"structure", "/", true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        DuplicateRow& x = addFile(c.folder + "/a/x.txt", "x");
        DuplicateRow& y = addFile(c.folder + "/b/y.txt", "y");
        // toA links to a and is the chosen folder in the link case.
        fs::create_directory_symlink(dir(c.folder + "/a"), dir(c.folder + "/toA"));
        listed();
        check(x);
        check(y);
        app->settings().change(
            [&](StoredSettings& s) { s.flags.moveWithFolderStructure = c.withStructure; });
        boxes->shown.clear();
        fs::remove(dayFile());
        // withTrailingSlash keeps the expected path right whether or not the chosen folder ends in
        // a slash.
        const std::string yMoved = withTrailingSlash(c.chosen) + "y.txt";
        // No answer is scripted when y should stay, since no question is expected then.
        if (c.movesY) {
            boxes->answers = {Button::Yes};
        }
        app->resultActions().moveCheckedToFolder(c.chosen);

        EXPECT_EQ(questions(), c.movesY ? std::vector<std::string>{"Are you sure to move " +
                                                                   dir(c.folder + "/b/y.txt") +
                                                                   " to " + yMoved + " ?"}
                                        : std::vector<std::string>{});
        EXPECT_EQ(namesIn(dir(c.folder + "/a")), c.movesY
                                                     ? (std::vector<std::string>{"x.txt", "y.txt"})
                                                     : std::vector<std::string>{"x.txt"});
        EXPECT_EQ(readWholeFile(dir(c.folder + "/a/x.txt")), "x");
        EXPECT_EQ(x.state, RowState::Checked);
        EXPECT_EQ(x.fullPath(), dir(c.folder + "/a/x.txt"));
        // The name and folder columns still show x where it lies.
        EXPECT_EQ(shownText(x, 1), "x.txt");
        EXPECT_EQ(shownText(x, 2), QString::fromStdString(dir(c.folder + "/a/")));
        EXPECT_EQ(y.state, c.movesY ? RowState::MovedToFolder : RowState::Checked);
        EXPECT_EQ(y.fullPath(), c.movesY ? yMoved : dir(c.folder + "/b/y.txt"));
        EXPECT_EQ(readWholeFile(y.fullPath()), "y");
        const std::string header = "Sorrelwick Action:Batch change files directory (09:30:05)\r\n";
        EXPECT_EQ(log(), c.movesY ? header + "1 Source directory: " + dir(c.folder + "/b/y.txt") +
                                        "       Object directory:  " + yMoved + "\r\n"
                                  : header);
        x.state = RowState::Unchecked; // out of the next batch
        y.state = RowState::Unchecked;
    }
}

// On this file system and on another, where a move copies the file to a new inode.
TEST_F(BatchActionsTest, AMovedRowShowsItsNumberedNameAndItsRecordLeadsToTheFileThere) {
    app->settings().change([&](StoredSettings& s) { s.flags.moveWithFolderStructure = false; });
    for (const std::string& keep : moveTargets()) {
        SCOPED_TRACE(keep);
        DuplicateRow& rec = addFile("a/x.txt", "mine");
        listed();
        check(rec);
        fs::create_directories(keep);
        // A file of the same name already exists there, so the moved file becomes 1x.txt.
        std::ofstream(keep + "/x.txt") << "theirs";
        boxes->answers = {Button::YesToAll};
        app->resultActions().moveCheckedToFolder(keep);
        EXPECT_EQ(shownText(rec, 1), "1x.txt");
        EXPECT_EQ(shownText(rec, 2), QString::fromStdString(keep + "/"));

        // The window acts on a row only once; what the row keeps still finds the file.
        boxes->answers = {Button::Yes};
        // Deleting the moved row removes 1x.txt, even where the move copied it to a new inode, and
        // leaves the other x.txt alone.
        app->resultActions().deleteRow(&rec);
        EXPECT_EQ(rec.state, RowState::Deleted);
        EXPECT_EQ(namesIn(keep), std::vector<std::string>{"x.txt"});
        EXPECT_EQ(readWholeFile(keep + "/x.txt"), "theirs");
        boxes->shown.clear();
    }
}

TEST_F(BatchActionsTest, MoveWithTheStructureRebuildsEachRowsFolder) {
    DuplicateRow& rec = addFile("Music/Old/a.mp3", "song");
    listed();
    check(rec);
    const std::string keep = (root / "keep").string();
    app->settings().change([&](StoredSettings& s) { s.flags.moveWithFolderStructure = true; });
    boxes->answers = {Button::Yes};
    // With the structure on, the row's full folder is rebuilt below keep without a doubled slash:
    // for example, keep /r/keep and folder /t/Music/Old/ give /r/keep/t/Music/Old/.
    app->resultActions().moveCheckedToFolder(keep + "/");
    const std::string folder = keep + dir("Music/Old/");
    EXPECT_EQ(questions().front(),
              "Are you sure to move " + dir("Music/Old/a.mp3") + " to " + folder + "a.mp3 ?");
    EXPECT_EQ(rec.path(), folder);
    EXPECT_EQ(readWholeFile(folder + "a.mp3"), "song");
}

TEST_F(BatchActionsTest, RenamePutsThePrefixBeforeTheNameAndAsksWhenTaken) {
    std::vector<DuplicateRow*> rows = fourChecked();
    // Copy_x.txt is already taken in b and in c, so each of those files is prompted for a new
    // name.
    write("b/Copy_x.txt", "taken");
    write("c/Copy_x.txt", "taken");
    // Yes to All for the batch, then Ok to dismiss the message that refuses ".".
    boxes->answers = {Button::YesToAll, Button::Ok};
    // For b, the taken name is typed again, then ".", then the free whole.txt; nullopt cancels c's
    // prompt.
    boxes->inputs = {QString("Copy_x.txt"), QString("."), QString("whole.txt"), std::nullopt};
    app->resultActions().renameChecked("Copy_");
    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[0].text.toStdString(),
              "Are you sure to rename " + dir("a/x.txt") + " to Copy_x.txt ?");
    EXPECT_EQ(boxes->shown[1].text, "Please enter a file name: it must not be empty, \".\" or "
                                    "\"..\", and must not contain \"/\".");
    const QString prompt = " 'x.txt' already exits in folder, please input a new file name";
    // Three prompts for b and one for c; each is filled with what was typed last, starting from
    // the taken name.
    ASSERT_EQ(boxes->prompts.size(), 4u);
    const QString values[] = {"Copy_x.txt", "Copy_x.txt", ".", "Copy_x.txt"};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(boxes->prompts[i].title, "");
        EXPECT_EQ(boxes->prompts[i].prompt, prompt);
        EXPECT_EQ(boxes->prompts[i].text, values[i]);
    }
    const char* names[] = {"Copy_x.txt", "whole.txt", "x.txt", "Copy_x.txt"};
    const RowState states[] = {RowState::Renamed, RowState::Renamed, RowState::Checked,
                               RowState::Renamed};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(rows[i]->name(), names[i]) << i;
        EXPECT_EQ(rows[i]->state, states[i]) << i;
    }
    // The file that already held b's taken name keeps its own content.
    EXPECT_EQ(readWholeFile(dir("b/Copy_x.txt")), "taken");
    EXPECT_EQ(readWholeFile(dir("b/whole.txt")), "same");
    EXPECT_EQ(log(), renameLog({{"a/x.txt", "a/Copy_x.txt"},
                                {"b/x.txt", "b/whole.txt"},
                                {"d/x.txt", "d/Copy_x.txt"}}));
}

TEST_F(BatchActionsTest, RenameDialogChecksThePrefixAndKeepsTheLastOne) {
    std::vector<DuplicateRow*> rows = fourChecked();
    // The dialog exists before it is shown and is found by its object name.
    RenamePrefixDialog& dialog = find<RenamePrefixDialog>("renamePrefixDialog");
    QLineEdit* prefixEdit = child<QLineEdit>(dialog, "prefixEdit");
    QPushButton* okButton = child<QPushButton>(dialog, "okButton");
    QPushButton* cancelButton = child<QPushButton>(dialog, "cancelButton");
    EXPECT_EQ(child<QLabel>(dialog, "prefixLabel")->text(), "New File Name:");
    EXPECT_EQ(child<QLabel>(dialog, "oldNameLabel")->text(), "+ Old File Name");
    EXPECT_EQ(prefixEdit->text(), "Copy_");
    EXPECT_EQ(okButton->text(), "OK");
    EXPECT_EQ(cancelButton->text(), "Cancel");
    EXPECT_FALSE(dialog.isModal());

    dialog.show();
    // Each refused prefix shows one message and leaves the dialog open.
    const std::pair<QString, QString> refused[] = {{"", "Enter new Name"},
                                                   {"old/", "The prefix must not contain \"/\"."}};
    for (const auto& [prefix, message] : refused) {
        boxes->shown.clear();
        prefixEdit->setText(prefix);
        boxes->answers = {Button::Ok};
        okButton->click();
        ASSERT_EQ(boxes->shown.size(), 1u);
        EXPECT_EQ(boxes->shown[0].text, message);
        EXPECT_TRUE(dialog.isVisible());
    }

    // Blanks are a prefix as typed.
    boxes->shown.clear();
    prefixEdit->setText("  ");
    // No to All ends the batch at its first question, so nothing is renamed.
    boxes->answers = {Button::NoToAll};
    okButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(questions(), std::vector<std::string>{"Are you sure to rename " + dir("a/x.txt") +
                                                    " to   x.txt ?"});
    dialog.show();
    // Reopening the dialog shows the last prefix accepted, blanks included.
    EXPECT_EQ(prefixEdit->text(), "  ");
    // Cancel closes the dialog without starting a batch.
    cancelButton->click();
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(rows[0]->state, RowState::Checked);
}

TEST_F(BatchActionsTest, ABatchWhoseLogCannotBeOpenedTouchesNothing) {
    std::vector<DuplicateRow*> rows = fourChecked();
    fs::remove_all(actionLogFolder());
    // A plain file stands where the log folder should be, so the day file cannot be opened.
    std::ofstream(actionLogFolder()) << "not a folder";
    boxes->answers = {Button::Ok};
    app->resultActions().deleteChecked();
    ASSERT_EQ(boxes->shown.size(), 1u);
    // The only box is an Ok message giving the path and error; no Confirm question is asked and no
    // file is touched.
    EXPECT_EQ(boxes->shown[0].text.toStdString(),
              "The action log cannot be written, so nothing was done:\n" + dayFile() +
                  ": Not a directory");
    for (DuplicateRow* rec : rows) {
        EXPECT_EQ(rec->state, RowState::Checked);
        EXPECT_TRUE(exists(rec->fullPath()));
    }
}

TEST_F(BatchActionsTest, NoBatchStartsWhileAnotherOperationRuns) {
    std::vector<DuplicateRow*> rows = fourChecked();
    {
        // BusyGuard marks the app busy for this block, so every batch entry point returns without
        // acting.
        BusyGuard running(app->busyState());
        app->resultActions().deleteChecked();
        app->resultActions().moveCheckedToTrash();
        app->resultActions().moveCheckedToFolder((root / "keep").string());
        app->resultActions().renameChecked("Copy_");
        QPushButton* ok =
            child<QPushButton>(find<RenamePrefixDialog>("renamePrefixDialog"), "okButton");
        // The rename dialog's OK button is disabled while the app is busy, so clicking it starts
        // nothing.
        EXPECT_FALSE(ok->isEnabled());
        ok->click();
    }
    EXPECT_TRUE(boxes->shown.empty());
    for (DuplicateRow* rec : rows) {
        EXPECT_EQ(rec->state, RowState::Checked);
    }
}

} // namespace

/*
 * Exercises the row menu's file actions end to end against real files in a temporary tree. A test
 * adds and lists a row, selects it and triggers an action, while the fixture's dialogs take
 * answers, typed inputs and chosen folders from lists the test fills, and record every box, prompt
 * and browser title shown. Each test then checks the disk, the row's state, name and path, and the
 * day's action log. Several tests change the file or its folder between listing and acting, hold
 * or break a copy to another file system, or keep the app busy, and expect nothing done and
 * everything left as it was.
 */
#include "gui/main/MainWindow.h"
#include "gui/platform/Artwork.h"
#include "gui/support/FileActionsFixture.h"
#include "gui/support/HeldFileAction.h"

#include <QAction>
#include <QMenu>
#include <fstream>
#include <functional>

namespace {

namespace fs = std::filesystem;

class RowActionsTest : public FileActionsFixture {};

// Captions are compared character for character, trailing blanks included, and each icon pixel by
// pixel with the state pictures.
TEST_F(RowActionsTest, MenuItemsCaptionsAndIcons) {
    DuplicateRow& rec = addFile("a.txt", "x");
    listed();
    rightClick(rec);
    QMenu* rowMenu = child<QMenu>(window(), "rowMenu");
    ASSERT_TRUE(rowMenu->isVisible());
    rowMenu->hide();
    // Pictures: 2 recycle bin, 3 page with pencil, 4 open folder, 5 closed folder, 6 red cross.
    struct Item {
        const char* name;
        const char* caption;
        size_t picture;
    };
    const Item items[] = {
        {"showInFolderAction", "Open Folder", 4},
        {"deleteAction", "Delete(Permanently Remove)", 6},
        {"moveToTrashAction", "Move to Recycle Bin", 2},
        {"renameAction", "Rename ", 3},
        {"moveToFolderAction", "Move to Folder ", 5},
        {"moveWithStructureAction", "Move to Folder(With File Directory Structure)", 5}};
    // Actions are checked by position, so reordering the menu breaks this loop.
    ASSERT_EQ(rowMenu->actions().size(), 6);
    for (size_t i = 0; i < std::size(items); ++i) {
        const Item& item = items[i];
        const QAction* action = rowMenu->actions()[int(i)];
        EXPECT_EQ(action->objectName(), item.name);
        EXPECT_EQ(action->text(), item.caption);
        EXPECT_TRUE(action->isEnabled()) << item.name;
        EXPECT_EQ(action->icon().pixmap(16, 16).toImage(), stateImage(item.picture).toImage())
            << item.name;
    }
    // openFolderAction is not in rowMenu, yet it carries the same open-folder picture as
    // showInFolderAction.
    EXPECT_EQ(rowAction("openFolderAction")->icon().pixmap(16, 16).toImage(),
              stateImage(4).toImage());
}

TEST_F(RowActionsTest, DeleteAnsweredYesRemovesTheFileForGoodAndLogsIt) {
    DuplicateRow& keep = addFile("a/x.txt", "same", 1);
    DuplicateRow& rec = addFile("b/x.txt", "same", 1);
    listed();
    select(rec);
    // The Cancel must leave the file, the row and the log untouched; only the later Yes removes
    // the file outright, with no Trash folder made.
    boxes->answers = {Button::Cancel};
    rowAction("deleteAction")->trigger();
    EXPECT_TRUE(exists(dir("b/x.txt")));
    EXPECT_EQ(rec.state, RowState::Unchecked);
    EXPECT_FALSE(exists(dayFile()));

    boxes->answers = {Button::Yes};
    rowAction("deleteAction")->trigger();
    const std::string full = dir("b/x.txt");
    ASSERT_EQ(boxes->shown.size(), 2u);
    // shown[1] is the second confirmation; its text puts the full path straight before
    // "(Permanently Remove)?".
    EXPECT_EQ(boxes->shown[1].title, "Confirm");
    EXPECT_EQ(boxes->shown[1].text,
              QString::fromStdString("Are you sure to delete " + full + "(Permanently Remove)?"));
    EXPECT_EQ(boxes->shown[1].buttons, Dialogs::Buttons::YesCancel);
    EXPECT_EQ(boxes->shown[1].icon, Dialogs::Icon::Question);
    EXPECT_FALSE(exists(full));
    EXPECT_FALSE(exists(root / "data" / "Trash"));
    EXPECT_EQ(rec.state, RowState::Deleted);
    // A Deleted row counts as checked, while the other copy in the group keeps its state.
    EXPECT_TRUE(rec.checked());
    EXPECT_EQ(keep.state, RowState::Unchecked);
    // Each action writes two CRLF lines: a header ending with the time in parentheses, then a
    // numbered entry with the path.
    EXPECT_EQ(log(), "Sorrelwick Action:Delete File :  " + full + "(09:30:05)\r\n" +
                         "1 Delete File: " + full + "\r\n");
    // Acted on: no second time.
    rowAction("deleteAction")->trigger();
    // No box appears at all, so the action stops before it asks.
    EXPECT_EQ(boxes->shown.size(), 2u);
}

TEST_F(RowActionsTest, AFileChangedOrGoneSinceTheScanIsLeftAlone) {
    DuplicateRow& changed = addFile("a.txt", "short");
    DuplicateRow& gone = addFile("b.txt", "short");
    DuplicateRow& rewritten = addFile("c.txt", "short");
    listed();
    // The file differs from what was listed in three ways: larger, removed, or rewritten in place,
    // which is reported as changed rather than resized. Delete and trash must both refuse each one
    // after the Yes.
    write("a.txt", "grown longer");
    fs::remove(dir("b.txt"));
    rewriteInPlace(dir("c.txt"));
    const std::pair<DuplicateRow*, std::string> cases[] = {
        {&changed, dir("a.txt") + ": its size has changed since it was listed."},
        {&gone, dir("b.txt") + ": it no longer exists."},
        {&rewritten, dir("c.txt") + ": it has been changed since it was listed."}};
    for (const auto& [rec, reason] : cases) {
        for (QAction* action : {rowAction("deleteAction"), rowAction("moveToTrashAction")}) {
            // Clearing shown each round makes shown[1] the refusal that follows the confirmation.
            boxes->shown.clear();
            boxes->answers = {Button::Yes, Button::Ok};
            select(*rec);
            action->trigger();
            ASSERT_EQ(boxes->shown.size(), 2u);
            EXPECT_EQ(boxes->shown[1].text,
                      QString::fromStdString("Nothing was done to " + reason));
            EXPECT_EQ(boxes->shown[1].buttons, Dialogs::Buttons::Ok);
            EXPECT_EQ(rec->state, RowState::Unchecked);
        }
    }
    // The files still hold what the test left in them, so neither action touched them, and no log
    // was written.
    EXPECT_EQ(readWholeFile(dir("a.txt")), "grown longer");
    EXPECT_EQ(readWholeFile(dir("c.txt")), otherBytes("short"));
    EXPECT_FALSE(exists(dayFile()));
}

TEST_F(RowActionsTest, RecycleSendsTheFileToTheTrash) {
    DuplicateRow& rec = addFile("a.txt", "content");
    listed();
    select(rec);
    boxes->answers = {Button::Yes};
    rowAction("moveToTrashAction")->trigger();
    const std::string full = dir("a.txt");
    EXPECT_EQ(boxes->shown[0].text,
              QString::fromStdString("Are you sure to move " + full + " to Recycle Bin?"));
    EXPECT_FALSE(exists(full));
    EXPECT_EQ(readWholeFile(trashed("a.txt")), "content");
    // The trash uses the freedesktop layout under root/data: the file goes to files, and a
    // .trashinfo entry goes to info.
    EXPECT_TRUE(exists(root / "data" / "Trash" / "info" / "a.txt.trashinfo"));
    EXPECT_EQ(rec.state, RowState::MovedToTrash);
    // Unlike delete's entry, this one has no number before the action name.
    EXPECT_EQ(log(), "Sorrelwick Action: Move to Recycle Bin :  " + full + "(09:30:05)\r\n" +
                         " Move to Recycle Bin: " + full + "\r\n");
}

TEST_F(RowActionsTest, AFileThatCannotBeTrashedStaysWithItsRow) {
    DuplicateRow& rec = addFile("a.txt", "content");
    listed();
    app->settings().change([&](StoredSettings& s) { s.flags.logFileResolve = false; });
    // No trash can be made where the data folder should be.
    std::ofstream((root / "blocked").string()) << "";
    // A regular file named blocked stands where the data folder's parent must be, so no Trash can
    // be created under it.
    setenv("XDG_DATA_HOME", (root / "blocked" / "data").c_str(), 1);
    select(rec);
    boxes->answers = {Button::Yes, Button::Ok};
    rowAction("moveToTrashAction")->trigger();
    ASSERT_EQ(boxes->shown.size(), 2u);
    // Only the start is fixed, because the reason after the colon comes from the system error.
    EXPECT_TRUE(boxes->shown[1].text.startsWith(
        QString::fromStdString("Could not move " + dir("a.txt") + " to the Recycle Bin: ")))
        << boxes->shown[1].text.toStdString();
    EXPECT_EQ(readWholeFile(dir("a.txt")), "content");
    EXPECT_EQ(rec.state, RowState::Unchecked);
}

TEST_F(RowActionsTest, RenameAsksAgainWhileTheNameIsTakenOrUnusable) {
    DuplicateRow& rec = addFile("a.txt", "mine");
    write("b.txt", "theirs");
    listed();
    select(rec);
    // Inputs are used in order: a.txt is the file's own name and b.txt is taken, while "", ".."
    // and "x/y" are unusable and each brings one box answered Ok before the next prompt; c.txt is
    // free and is used.
    boxes->inputs = {QString("a.txt"), QString("b.txt"), QString(""),
                     QString(".."),    QString("x/y"),   QString("c.txt")};
    boxes->answers = {Button::Ok, Button::Ok, Button::Ok};
    rowAction("renameAction")->trigger();

    // Every repeat prompt uses this text with the original name, whatever was typed; only the
    // first prompt has a title.
    const QString taken = " 'a.txt' already exits in folder, please input a new file name";
    ASSERT_EQ(boxes->prompts.size(), 6u);
    EXPECT_EQ(boxes->prompts[0].title, "Rename filea.txt");
    EXPECT_EQ(boxes->prompts[0].prompt, "Please input new name");
    EXPECT_EQ(boxes->prompts[0].text, "a.txt");
    // Each repeat prompt is prefilled with what was typed just before it, values[i - 1].
    const QString values[] = {"a.txt", "b.txt", "", "..", "x/y"};
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(boxes->prompts[size_t(i)].title, "");
        EXPECT_EQ(boxes->prompts[size_t(i)].prompt, taken);
        EXPECT_EQ(boxes->prompts[size_t(i)].text, values[i - 1]);
    }
    ASSERT_EQ(boxes->shown.size(), 3u);
    for (const auto& box : boxes->shown) {
        EXPECT_EQ(box.text, "Please enter a file name: it must not be empty, \".\" or \"..\", "
                            "and must not contain \"/\".");
    }
    // The file is renamed, not copied: c.txt holds the old contents, b.txt is untouched and a.txt
    // is gone.
    EXPECT_EQ(readWholeFile(dir("c.txt")), "mine");
    EXPECT_EQ(readWholeFile(dir("b.txt")), "theirs");
    EXPECT_FALSE(exists(dir("a.txt")));
    EXPECT_EQ(rec.name(), "c.txt");
    EXPECT_EQ(rec.state, RowState::Renamed);
    EXPECT_TRUE(rec.checked());
    EXPECT_EQ(log(), "Sorrelwick Action:Rename File " + dir("a.txt") +
                         "New Name: c.txt(09:30:05)\r\n1 Rename File: " + dir("a.txt") +
                         "   New Name: c.txt\r\n");
}

TEST_F(RowActionsTest, ANameThatIsNoValidTextLeftAsShownIsStillTaken) {
    DuplicateRow& rec = addFile("odd\xffname.jpg", "mine");
    listed();
    select(rec);
    // fromUtf8 turns the \xff byte into U+FFFD; typed back unchanged, that text must still map to
    // the existing file's bytes, so the name counts as taken and the nullopt cancels the second
    // prompt.
    const QString shown = QString::fromUtf8("odd\xffname.jpg");
    boxes->inputs = {shown, std::nullopt};
    rowAction("renameAction")->trigger();
    ASSERT_EQ(boxes->prompts.size(), 2u); // the name is asked again: that file exists
    EXPECT_TRUE(exists(dir("odd\xffname.jpg")));
    EXPECT_EQ(rec.state, RowState::Unchecked);
    EXPECT_EQ(rec.name(), "odd\xffname.jpg");
}

TEST_F(RowActionsTest, RenameCancelledAtEitherPromptChangesNothing) {
    DuplicateRow& rec = addFile("a.txt", "mine");
    listed();
    select(rec);
    boxes->inputs = {std::nullopt, QString("a.txt"), std::nullopt};
    // The first trigger is cancelled at its first prompt; the second gets the same name, is asked
    // again and is cancelled there, so there are three prompts in all and no log.
    rowAction("renameAction")->trigger();
    rowAction("renameAction")->trigger();
    EXPECT_EQ(boxes->prompts.size(), 3u);
    EXPECT_TRUE(exists(dir("a.txt")));
    EXPECT_EQ(rec.state, RowState::Unchecked);
    EXPECT_EQ(rec.name(), "a.txt");
    EXPECT_FALSE(exists(dayFile()));
}

TEST_F(RowActionsTest, MoveMakesTheFoldersAndKeepsTheStructureWhenAsked) {
    DuplicateRow& plain = addFile("Music/Old/a.mp3", "one", 1);
    DuplicateRow& kept = addFile("Music/New/a.mp3", "one", 1);
    listed();
    const std::string keep = (root / "keep").string();

    select(plain);
    boxes->folders = {QString::fromStdString(keep)};
    boxes->answers = {Button::Yes};
    // A plain move puts the file straight into the chosen folder and stores the row's path with a
    // trailing slash; the structure flag stays false.
    rowAction("moveToFolderAction")->trigger();
    EXPECT_EQ(boxes->browserTitles.back(), "Please specify a directory");
    EXPECT_EQ(boxes->shown.back().text,
              QString::fromStdString("Are you sure to move " + dir("Music/Old/a.mp3") + " to " +
                                     keep + "/a.mp3 ?"));
    EXPECT_EQ(readWholeFile(keep + "/a.mp3"), "one");
    EXPECT_FALSE(exists(dir("Music/Old/a.mp3")));
    EXPECT_EQ(plain.path(), keep + "/");
    EXPECT_EQ(plain.state, RowState::MovedToFolder);
    EXPECT_FALSE(app->settings().values().flags.moveWithFolderStructure);

    // With the structure, the row's whole folder path is rebuilt below the chosen folder.
    select(kept);
    // The chosen folder ends in a slash, yet the rebuilt path below joins it to the row's folder
    // without doubling the slash.
    boxes->folders = {QString::fromStdString(keep + "/")};
    boxes->answers = {Button::Yes};
    rowAction("moveWithStructureAction")->trigger();
    // dir returns an absolute path, so appending it to keep repeats the whole folder chain below
    // keep.
    const std::string rebuilt = keep + dir("Music/New/");
    EXPECT_EQ(readWholeFile(rebuilt + "a.mp3"), "one");
    EXPECT_EQ(kept.path(), rebuilt);
    EXPECT_EQ(kept.state, RowState::MovedToFolder);
    // Using the structure action stores the flag in the settings.
    EXPECT_TRUE(app->settings().values().flags.moveWithFolderStructure);
    EXPECT_EQ(log(), "Sorrelwick Action:Change file directory  Source Directory: " +
                         dir("Music/Old/a.mp3") + "  Object Directory: " + keep +
                         "/a.mp3(09:30:05)\r\n1 Change file directory:   Source Directory:  " +
                         dir("Music/Old/a.mp3") + " Object Directory:  " + keep + "/a.mp3\r\n" +
                         "Sorrelwick Action:Change file directory  Source Directory: " +
                         dir("Music/New/a.mp3") + "  Object Directory: " + rebuilt +
                         "a.mp3(09:30:05)\r\n1 Change file directory:   Source Directory:  " +
                         dir("Music/New/a.mp3") + " Object Directory:  " + rebuilt + "a.mp3\r\n");

    // The moved row's menu opens the folder it was moved to.
    rowAction("openFolderAction")->trigger();
    // openFolderAction acts on the selected row, so it opens the folder of the last move.
    EXPECT_EQ(desktop->openedPaths, std::vector<std::string>{rebuilt});
}

TEST_F(RowActionsTest, AChosenFolderWhoseNameIsNoValidTextIsTheOneUsed) {
    DuplicateRow& rec = addFile("a.mp3", "one");
    listed();
    // \xe9 alone is not valid UTF-8, so this folder name cannot round-trip through QString.
    const std::string keep = (root / "caf\xe9").string();
    fs::create_directories(keep);
    select(rec);
    // The browser shows the odd byte as U+FFFD.
    boxes->folders = {QString::fromUtf8(keep.data(), static_cast<qsizetype>(keep.size()))};
    boxes->answers = {Button::Yes};
    rowAction("moveToFolderAction")->trigger();
    EXPECT_EQ(readWholeFile(keep + "/a.mp3"), "one");
    EXPECT_EQ(rec.path(), keep + "/");
    EXPECT_FALSE(fs::exists(root / "caf\xef\xbf\xbd")); // no folder made from the shown name
}

TEST_F(RowActionsTest, MoveOntoATakenNameAsksForAnotherAndCancelKeepsAll) {
    DuplicateRow& rec = addFile("a.mp3", "mine");
    listed();
    const std::string keep = (root / "keep ").string(); // a trailing blank is part of the name
    fs::create_directories(keep);
    std::ofstream(keep + "/a.mp3") << "theirs";
    // The prompt adds a slash after the folder's trailing blank and has a CRLF inside the message.
    const QString prompt = QString::fromStdString("File a.mp3 already exists in '" + keep +
                                                  "/'.\r\n Enter a new file name to continue, "
                                                  "Click Cancel to cancel moving");
    select(rec);
    boxes->folders = {QString::fromStdString(keep), QString::fromStdString(keep)};
    boxes->answers = {Button::Yes, Button::Yes};
    boxes->inputs = {std::nullopt, QString("a.mp3"), QString("b.mp3")};
    rowAction("moveToFolderAction")->trigger();
    EXPECT_EQ(rec.state, RowState::Unchecked);
    EXPECT_TRUE(exists(dir("a.mp3")));

    rowAction("moveToFolderAction")->trigger();
    ASSERT_EQ(boxes->prompts.size(), 3u);
    for (const auto& p : boxes->prompts) {
        EXPECT_EQ(p.title, "");
        EXPECT_EQ(p.prompt, prompt);
    }
    // The third prompt is prefilled with the name typed into the second.
    EXPECT_EQ(boxes->prompts[2].text, "a.mp3");
    EXPECT_EQ(readWholeFile(keep + "/a.mp3"), "theirs");
    EXPECT_EQ(readWholeFile(keep + "/b.mp3"), "mine");
    EXPECT_EQ(rec.name(), "b.mp3");
    EXPECT_EQ(rec.path(), keep + "/");
    EXPECT_EQ(rec.state, RowState::MovedToFolder);
}

TEST_F(RowActionsTest, CancelledFolderBrowserMovesNothingButSetsTheStructureFlag) {
    DuplicateRow& rec = addFile("a.mp3", "mine");
    listed();
    select(rec);
    boxes->folders = {std::nullopt};
    // The flag is set even though the browser is cancelled, and no confirmation box follows.
    rowAction("moveWithStructureAction")->trigger();
    EXPECT_TRUE(app->settings().values().flags.moveWithFolderStructure);
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(rec.state, RowState::Unchecked);
}

TEST_F(RowActionsTest, MoveToAnotherFileSystem) {
    const std::unique_ptr<TempFolder> other = otherFileSystemFolder("ferrowind-rows");
    // otherFileSystemFolder gives null when no second file system is available, and the test is
    // then skipped.
    if (!other) {
        GTEST_SKIP() << "no second file system at hand (/dev/shm)";
    }
    // randomBytes with the same count and seed is used again below to compare the copy byte for
    // byte.
    DuplicateRow& rec = addFile("a.mp3", randomBytes(100000, 1));
    listed();
    select(rec);
    boxes->folders = {QString::fromStdString(other->path())};
    boxes->answers = {Button::Yes};
    rowAction("moveToFolderAction")->trigger();
    EXPECT_EQ(readWholeFile(other->path() + "/a.mp3"), randomBytes(100000, 1));
    EXPECT_FALSE(exists(dir("a.mp3")));
    EXPECT_EQ(rec.state, RowState::MovedToFolder);
}

// A 4 MiB file moved to another file system, its copy held after the first piece as a disk
// that hangs would hold it: the windows go on, the progress window shows the file and how far
// the copy is, and Stop ends the move at once. When the copy comes back, it goes no further.
TEST_F(RowActionsTest, AMoveToAnotherFileSystemStoppedMidCopyLeavesAllAsItWas) {
    const std::unique_ptr<TempFolder> other = otherFileSystemFolder("ferrowind-rows");
    if (!other) {
        GTEST_SKIP() << "no second file system at hand (/dev/shm)";
    }
    const std::string content = randomBytes(4 << 20, 2);
    DuplicateRow& rec = addFile("a.bin", content);
    listed();
    select(rec);
    const std::shared_ptr<Gate> gate = newGate();
    // A limit of 0 holds any copy, so the 4 MiB file waits at the gate.
    holdCopiesLargerThan(0, gate);
    boxes->folders = {QString::fromStdString(other->path() + "/new/deeper")};
    boxes->answers = {Button::Yes};
    HeldFileAction held(
        *gate, progress(), [] {}, [this] { pressStop(); });
    rowAction("moveToFolderAction")->trigger();

    EXPECT_FALSE(app->workThreads().allEnded()); // stopped while the copy still hangs
    EXPECT_LT(held.longestGap, 1000);
    EXPECT_EQ(held.status.toStdString(), dir("a.bin"));
    // The first piece is a quarter of the file: 1 MiB of 4 MiB gives 25 %.
    EXPECT_EQ(held.counts, "Copied 25 %");
    EXPECT_EQ(held.percent, 25);
    // This is checked once after Stop and again after the gate opens, so the released copy must
    // not finish the move, make folders or write a log.
    const auto asBefore = [&] {
        EXPECT_FALSE(app->busyState().busy());
        EXPECT_FALSE(progress().isVisible());
        EXPECT_TRUE(rowAction("moveToFolderAction")->isEnabled());
        EXPECT_EQ(rec.state, RowState::Unchecked);
        EXPECT_EQ(rec.fullPath(), dir("a.bin"));
        EXPECT_EQ(shownText(rec, 2), QString::fromStdString(dir("")));
        EXPECT_TRUE(readWholeFile(dir("a.bin")) == content);
        EXPECT_FALSE(exists(dayFile()));
    };
    asBefore();
    ASSERT_TRUE(release(*gate));
    asBefore();
    // Not even the new/deeper folders the move asked for are left behind.
    EXPECT_TRUE(namesIn(other->path()).empty()); // no copy, no folder the move made
}

// Out of memory in the middle of a copy: the move ends there, says why, and leaves all as it was.
TEST_F(RowActionsTest, AMoveThatCannotGoOnSaysWhyAndLeavesAllAsItWas) {
    const std::unique_ptr<TempFolder> other = otherFileSystemFolder("ferrowind-rows");
    if (!other) {
        GTEST_SKIP() << "no second file system at hand (/dev/shm)";
    }
    const std::string content = randomBytes(4 << 20, 6);
    DuplicateRow& rec = addFile("a.bin", content);
    listed();
    select(rec);
    // The hook runs after each copied piece; throwing bad_alloc from it makes the copy run out of
    // memory halfway.
    app->resultActions().host.afterCopyPiece = [](int64_t, int64_t) { throw std::bad_alloc(); };
    const std::string keep = other->path() + "/new";
    boxes->folders = {QString::fromStdString(keep)};
    boxes->answers = {Button::Yes, Button::Ok};
    rowAction("moveToFolderAction")->trigger();
    ASSERT_EQ(boxes->shown.size(), 2u);
    // The message names the source and the target file path, then the reason.
    EXPECT_EQ(boxes->shown[1].text.toStdString(), "Could not move " + dir("a.bin") + " to " + keep +
                                                      "/a.bin: there is not enough memory.");
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_EQ(rec.state, RowState::Unchecked);
    EXPECT_TRUE(readWholeFile(dir("a.bin")) == content);
    EXPECT_TRUE(namesIn(other->path()).empty());
    EXPECT_FALSE(exists(dayFile()));
}

// The exit asked for and confirmed while a copy hangs ends the move as Stop does; the program
// goes once the action has unwound.
TEST_F(RowActionsTest, AnExitDuringALongCopyEndsItAsStopDoes) {
    const std::unique_ptr<TempFolder> other = otherFileSystemFolder("ferrowind-rows");
    if (!other) {
        GTEST_SKIP() << "no second file system at hand (/dev/shm)";
    }
    const std::string content = randomBytes(4 << 20, 3);
    DuplicateRow& rec = addFile("a.bin", content);
    listed();
    select(rec);
    const std::shared_ptr<Gate> gate = newGate();
    holdCopiesLargerThan(0, gate);
    boxes->folders = {QString::fromStdString(other->path())};
    boxes->answers = {Button::Yes, Button::Yes}; // the move, the exit
    HeldFileAction held(
        *gate, progress(), [] {}, [this] { app->mainWindow()->close(); });
    rowAction("moveToFolderAction")->trigger();

    EXPECT_EQ(boxes->shown.back().text, "Are you sure to exit? ");
    EXPECT_FALSE(app->workThreads().allEnded());
    EXPECT_EQ(rec.state, RowState::Unchecked);
    // The window goes only once the action has unwound; processUntil runs events until the window
    // is hidden.
    EXPECT_TRUE(processUntil([this] { return !app->mainWindow()->isVisible(); }));
    // The gate opens only after the exit, and the copy must still leave no trace.
    ASSERT_TRUE(release(*gate));
    EXPECT_TRUE(readWholeFile(dir("a.bin")) == content);
    EXPECT_TRUE(namesIn(other->path()).empty());
    EXPECT_EQ(rec.state, RowState::Unchecked);
    EXPECT_FALSE(exists(dayFile()));
}

// tree/<action>/v.txt is listed; while "Are you sure" is up, its folder is swapped for a link to
// a folder outside the tree whose v.txt has the same size and time.
TEST_F(RowActionsTest, AFolderSwappedForALinkWhileAskedLeadsNoActionOutOfTheTree) {
    const std::string keep = (root / "keep").string();
    // The actions are fetched once, so the same QAction objects serve every round.
    const std::pair<std::string, QAction*> actions[] = {{"delete", rowAction("deleteAction")},
                                                        {"trash", rowAction("moveToTrashAction")},
                                                        {"move", rowAction("moveToFolderAction")}};
    std::vector<DuplicateRow*> rows;
    for (const auto& [folder, action] : actions) {
        rows.push_back(&addFile(folder + "/v.txt", "listed"));
    }
    listed();
    for (size_t i = 0; i < std::size(actions); ++i) {
        const auto& [folder, action] = actions[i];
        SCOPED_TRACE(folder);
        boxes->shown.clear();
        boxes->folders = {QString::fromStdString(keep)}; // the move's
        boxes->answers = {Button::Yes, Button::Ok};
        // Arranges for the folder to be replaced, while the confirmation is up, by a link to an
        // outside folder whose v.txt has the same size and time, so a check of size and time alone
        // would pass.
        swapFolderWhenAsked(folder, "v.txt");
        select(*rows[i]);
        action->trigger();
        const std::string path = dir(folder + "/v.txt");
        ASSERT_EQ(boxes->shown.size(), 2u);
        EXPECT_EQ(boxes->shown[1].text.toStdString(),
                  "Nothing was done to " + path +
                      ": a folder on its path has been replaced since it was listed.");
        // Both the listed file and the one outside the tree must be intact.
        expectBothUntouched(folder, "v.txt", "listed");
        EXPECT_EQ(rows[i]->state, RowState::Unchecked);
        EXPECT_EQ(rows[i]->fullPath(), path);
    }
    // The move's target folder was never made, and nothing reached the trash.
    EXPECT_FALSE(exists(keep));
    EXPECT_TRUE(namesIn(root / "data" / "Trash" / "files").empty());
    EXPECT_FALSE(exists(dayFile()));
}

TEST_F(RowActionsTest, RenameLeavesAFileReplacedSinceTheScanAlone) {
    DuplicateRow& rec = addFile("a.txt", "mine");
    listed();
    // replaceWithLookAlike puts another file where a.txt was; rename asks for a name first, and
    // the single box is the refusal.
    replaceWithLookAlike(dir("a.txt"));
    select(rec);
    boxes->inputs = {QString("b.txt")};
    boxes->answers = {Button::Ok};
    rowAction("renameAction")->trigger();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text.toStdString(),
              "Nothing was done to " + dir("a.txt") +
                  ": another file has taken its place since it was listed.");
    // The look-alike keeps its own bytes, and b.txt never appears.
    EXPECT_EQ(readWholeFile(dir("a.txt")), otherBytes("mine"));
    EXPECT_FALSE(exists(dir("b.txt")));
    EXPECT_EQ(rec.name(), "a.txt");
    EXPECT_EQ(rec.state, RowState::Unchecked);
    EXPECT_FALSE(exists(dayFile()));
}

// On this file system and on another, where a move copies the file to a new inode.
TEST_F(RowActionsTest, AMovedRowShowsItsNewPlaceAndItsRecordLeadsToTheFileThere) {
    // Each target gets a fresh row, so a row already acted on in one round does not carry over to
    // the next.
    for (const std::string& keep : moveTargets()) {
        SCOPED_TRACE(keep);
        DuplicateRow& rec = addFile("a.mp3", "mine");
        listed();
        fs::create_directories(keep);
        std::ofstream(keep + "/a.mp3") << "theirs";
        select(rec);
        boxes->folders = {QString::fromStdString(keep)};
        boxes->answers = {Button::Yes};
        boxes->inputs = {QString("b.mp3")}; // the name is taken there
        rowAction("moveToFolderAction")->trigger();
        EXPECT_EQ(shownText(rec, 1), "b.mp3");
        EXPECT_EQ(shownText(rec, 2), QString::fromStdString(keep + "/"));

        // The window acts on a row only once; what the row keeps still finds the file.
        boxes->inputs = {QString("c.mp3")};
        // renameRow is called directly, because the menu would no longer act on a moved row; it
        // renames the file in its new place and adds no box, so shown holds only the move's
        // confirmation.
        app->resultActions().renameRow(&rec);
        EXPECT_EQ(boxes->shown.size(), 1u);
        // c.mp3 holds the moved bytes, and the file that was there first, a.mp3, is left alone.
        EXPECT_EQ(namesIn(keep), (std::vector<std::string>{"a.mp3", "c.mp3"}));
        EXPECT_EQ(readWholeFile(keep + "/c.mp3"), "mine");
        EXPECT_EQ(shownText(rec, 1), "c.mp3");
        // Clears the boxes so the next round counts from zero.
        boxes->shown.clear();
    }
}

TEST_F(RowActionsTest, ALogThatCannotBeWrittenIsToldOnceAndTheActionStands) {
    const std::string elsewhere = (root / "elsewhere").string();
    // The log folder is made unusable in two ways; in both, the delete still happens and exactly
    // one box reports "Not a directory".
    const std::pair<const char*, std::function<void()>> cases[] = {
        {"a file", [] { std::ofstream(actionLogFolder()) << "not a folder"; }},
        {"a link to a folder",
         [&] {
             fs::create_directories(elsewhere);
             fs::create_directory_symlink(elsewhere, actionLogFolder());
         }},
    };
    for (const auto& [what, make] : cases) {
        SCOPED_TRACE(what);
        boxes->shown.clear();
        DuplicateRow& rec = addFile("a.txt", "x");
        listed();
        // remove_all deletes the previous round's file or link itself, not the folder the link
        // points to.
        fs::remove_all(actionLogFolder());
        make();
        select(rec);
        boxes->answers = {Button::Yes, Button::Ok};
        rowAction("deleteAction")->trigger();
        EXPECT_FALSE(exists(dir("a.txt")));
        EXPECT_EQ(rec.state, RowState::Deleted);
        ASSERT_EQ(boxes->shown.size(), 2u);
        EXPECT_EQ(boxes->shown[1].text,
                  QString::fromStdString("The action was done, but the action log could not be "
                                         "written:\n" +
                                         dayFile() + ": Not a directory"));
        // Nothing is written through the link into the folder it points to.
        EXPECT_EQ(namesIn(elsewhere), std::vector<std::string>{});
    }
}

TEST_F(RowActionsTest, ControlCharactersInNamesAreEscapedInTheLog) {
    // The name carries a line break, a fake log header and a carriage return; written as \x0A and
    // \x0D, they cannot start a new log line.
    DuplicateRow& rec = addFile("a\nSorrelwick Action:x(1)\r.txt", "x");
    listed();
    select(rec);
    boxes->answers = {Button::Yes};
    rowAction("deleteAction")->trigger();
    const std::string shown = dir("a\\x0ASorrelwick Action:x(1)\\x0D.txt");
    EXPECT_EQ(log(), "Sorrelwick Action:Delete File :  " + shown + "(09:30:05)\r\n" +
                         "1 Delete File: " + shown + "\r\n");
}

TEST_F(RowActionsTest, NothingStartsWhileAnotherOperationRuns) {
    DuplicateRow& rec = addFile("a.txt", "x");
    listed();
    select(rec);
    // While the BusyGuard holds the busy state, none of the five actions shows a box, a prompt or
    // a folder browser, and the file remains.
    BusyGuard running(app->busyState());
    for (const char* action : {"deleteAction", "moveToTrashAction", "renameAction",
                               "moveToFolderAction", "moveWithStructureAction"}) {
        rowAction(action)->trigger();
    }
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_TRUE(boxes->prompts.empty());
    EXPECT_TRUE(boxes->browserTitles.empty());
    EXPECT_TRUE(exists(dir("a.txt")));
}

} // namespace

/*
 * Checks the messages shown when a file action on a listed file fails or is refused. The first
 * test calls fileActionNoticeText directly for each kind of notice and each of the two file lists.
 * The other tests run real actions through the fixture's rows and the largest files window, with
 * confirmations and folder choices queued in boxes, and read the message boxes that are shown.
 */
#include "gui/results/FileActionWindowHost.h"
#include "gui/support/FileActionsFixture.h"
#include "gui/tools/LargestFilesWindow.h"

#include <QAction>
#include <QPushButton>
#include <QTreeWidget>
#include <fstream>

namespace {

// Builds a notice for a file in /d whose name holds a line break, with the reason Permission
// denied; the line break checks how names are rendered.
FileActionNotice notice(FileActionNotice::Kind kind, FileAction action,
                        const MoveTarget& target = {}) {
    return {kind, {action, {"/d", "a\nb.txt", {}, 0, 0}, target}, "Permission denied"};
}

// The same failure reads the same in both lists, except where a list's own texts name it.
TEST(FileActionNoticeTexts, BothListsSayTheSameWhereTheirOwnTextsSayNothing) {
    using Kind = FileActionNotice::Kind;
    // Each case gives a notice with its expected text in the results list and in the largest files
    // list.
    const struct {
        FileActionNotice notice;
        QString results;
        QString largestFiles;
    } cases[] = {
        {notice(Kind::Failed, FileAction::Delete),
         "Could not delete /d/a<U+000A>b.txt: Permission denied.",
         "Can not delete file /d/a<U+000A>b.txt"},
        {notice(Kind::Failed, FileAction::Trash),
         "Could not move /d/a<U+000A>b.txt to the Recycle Bin: Permission denied.",
         "Can not move /d/a<U+000A>b.txt to recycle bin"},
        {notice(Kind::Failed, FileAction::Move, {"/k", "", "1a.txt"}),
         "Could not move /d/a<U+000A>b.txt to /k/1a.txt: Permission denied.",
         "Could not move /d/a<U+000A>b.txt to /k/1a.txt: Permission denied."},
        {notice(Kind::Failed, FileAction::Rename, {"", "", "c.txt"}),
         "Could not rename /d/a<U+000A>b.txt to c.txt: Permission denied.",
         "Could not rename /d/a<U+000A>b.txt to c.txt: Permission denied."},
        {notice(Kind::LeftAlone, FileAction::Trash),
         "Nothing was done to /d/a<U+000A>b.txt: Permission denied.",
         "Nothing was done to /d/a<U+000A>b.txt: Permission denied."},
        {notice(Kind::NotLogged, FileAction::Delete),
         "The action was done, but the action log could not be written:\nPermission denied",
         "The action was done, but the action log could not be written:\nPermission denied"},
        {notice(Kind::NotStarted, FileAction::Delete),
         "The action log cannot be written, so nothing was done:\nPermission denied",
         "The action log cannot be written, so nothing was done:\nPermission denied"},
    };
    // The two lists differ only for a failed Delete or Trash, where the largest files list uses
    // its own texts without the reason.
    for (const auto& c : cases) {
        EXPECT_EQ(fileActionNoticeText(c.notice, FileList::Results), c.results);
        EXPECT_EQ(fileActionNoticeText(c.notice, FileList::LargestFiles), c.largestFiles);
    }
}

class FileActionNoticesTest : public FileActionsFixture {};

TEST_F(FileActionNoticesTest, AMoveThatFailsIsToldAlikeInBothListsAndTheRowStays) {
    // A file where the target folder should be: no folder can be made there.
    const std::string blocked = (root / "blocked").string();
    // A regular file stands where the target folder would be made, so the move fails with Not a
    // directory.
    std::ofstream(blocked) << "a file";
    DuplicateRow& rec = addFile("r/x.dat", std::string(300, 'r'));
    listed();
    select(rec);
    boxes->folders = {QString::fromStdString(blocked)};
    // Yes confirms the move; Ok dismisses the failure message.
    boxes->answers = {Button::Yes, Button::Ok};
    rowAction("moveToFolderAction")->trigger();
    EXPECT_EQ(boxes->shown.back().text,
              QString::fromStdString("Could not move " + dir("r/x.dat") + " to " + blocked +
                                     "/x.dat: Not a directory."));
    // The failed row keeps its state and its folder.
    EXPECT_EQ(rec.state, RowState::Unchecked);
    EXPECT_EQ(rec.path(), dir("r/"));

    child<QAction>(*app->mainWindow(), "largestFilesAction")->trigger();
    auto& largest = find<LargestFilesWindow>("largestFilesWindow");
    QTreeWidget* fileView = child<QTreeWidget>(largest, "fileView");
    // The first folder choice is the folder to scan, the second is the move target.
    boxes->folders = {QString::fromStdString(dir("r")), QString::fromStdString(blocked)};
    child<QPushButton>(largest, "scanButton")->click();
    // Waits for the scan to finish before its rows are read.
    ASSERT_TRUE(waitUntilIdle());
    ASSERT_EQ(fileView->topLevelItemCount(), 1);
    fileView->setCurrentItem(fileView->topLevelItem(0));
    boxes->answers = {Button::Yes, Button::Ok};
    child<QAction>(largest, "moveRowAction")->trigger();
    EXPECT_EQ(boxes->shown.back().text,
              QString::fromStdString("Could not move " + dir("r/x.dat") + " to " + blocked +
                                     "/x.dat: Not a directory."));
    EXPECT_EQ(LargestFilesWindow::rowPath(fileView->topLevelItem(0)), dir("r/x.dat"));
    // No day file exists after both failed moves.
    EXPECT_FALSE(exists(dayFile()));
}

TEST_F(FileActionNoticesTest, ARenameLooksAtTheFileAgainFirst) {
    DuplicateRow& rec = addFile("a.txt", "short");
    listed();
    // The content grows from 5 to 12 bytes after listing, so the recorded size no longer matches.
    write("a.txt", "grown longer");
    select(rec);
    // b.txt is the typed new name; Ok dismisses the message.
    boxes->inputs = {QString("b.txt")};
    boxes->answers = {Button::Ok};
    rowAction("renameAction")->trigger();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text,
              QString::fromStdString("Nothing was done to " + dir("a.txt") +
                                     ": its size has changed since it was listed."));
    EXPECT_TRUE(exists(dir("a.txt")));
    EXPECT_FALSE(exists(dir("b.txt")));
    // The row is unchanged and keeps its old name.
    EXPECT_EQ(rec.state, RowState::Unchecked);
    EXPECT_EQ(rec.name(), "a.txt");
}

} // namespace

/*
 * Drives the Resolve Duplicates menus through their actions and checks what each item does to the
 * listed rows. The fixture writes real files and lists them as duplicate rows. Message box
 * answers, folder choices and typed inputs are queued in boxes before each trigger(), so every
 * rule or batch runs without a user. groupOfThree gives one group with known modification times,
 * which lets the selection rules be checked by row order. The last test opens the menus from the
 * main window's buttons and checks where they appear next to the cursor and when they are refused.
 */
#include "gui/results/BatchMenus.h"

#include "gui/main/MainWindow.h"
#include "gui/platform/Artwork.h"
#include "gui/results/RenamePrefixDialog.h"
#include "gui/support/FileActionsFixture.h"
#include "support/EnumPrinting.h"

#include <QAction>
#include <QCursor>
#include <QMenu>
#include <QPushButton>
#include <ctime>
#include <sys/time.h>

namespace {

namespace fs = std::filesystem;

class BatchMenusTest : public FileActionsFixture {
protected:
    // Looks the menus object up by its object name on each call; menu() and item() then search its
    // children by object name.
    BatchMenus& batchMenus() { return find<BatchMenus>("batchMenus"); }
    QMenu* menu(const char* name) { return child<QMenu>(batchMenus(), name); }
    QAction* item(const char* name) { return child<QAction>(batchMenus(), name); }
    QPushButton* mainButton(const char* name) {
        return child<QPushButton>(*app->mainWindow(), name);
    }

    // A group of three files modified in the order 10:00, 09:00, 11:00 of one day.
    std::vector<DuplicateRow*> groupOfThree() {
        std::vector<DuplicateRow*> rows;
        // Hours in row order: row 1 is the oldest and row 2 the newest, which the selection tests
        // rely on.
        const int hours[] = {10, 9, 11};
        for (int i = 0; i < 3; ++i) {
            // Each copy lives in its own folder 0, 1 or 2, under the same name and with the same
            // content.
            const std::string file = std::to_string(i) + "/x.mp3";
            write(file, "same");
            std::tm tm{};
            // tm_year counts from 1900 and tm_mon from 0; all three files share one day and differ
            // only in the hour.
            tm.tm_year = 124;
            tm.tm_mon = 4;
            tm.tm_mday = 1;
            tm.tm_hour = hours[i];
            // -1 lets mktime work out daylight saving itself, so the hour stays the local clock
            // hour given.
            tm.tm_isdst = -1;
            // Access and modification times are both set to the same instant.
            const timeval times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
            EXPECT_EQ(utimes(dir(file).c_str(), times), 0);
            rows.push_back(&addListed(file, 1));
        }
        // Called once, after all three rows have been added.
        listed();
        return rows;
    }
    // Returns each row's check in row order, and expects every row to be untouched by any file
    // action, so a rule that changed a row's state fails here.
    static std::vector<bool> checks(const std::vector<DuplicateRow*>& rows) {
        std::vector<bool> checked;
        for (const DuplicateRow* rec : rows) {
            EXPECT_TRUE(isUntouched(rec->state)) << rec->name();
            checked.push_back(rec->checked());
        }
        return checked;
    }
};

TEST_F(BatchMenusTest, TheMenusItemsCaptionsAndIcons) {
    EXPECT_EQ(batchMenus().windowTitle(), "Resolve Duplicates");
    EXPECT_FALSE(batchMenus().isVisible());
    // The picture of each item, -1 for none: 2 recycle bin, 3 page with pencil, 5 closed
    // folder, 6 red cross.
    struct Item {
        const char* name;
        const char* caption;
        int picture;
    };
    // Captions are compared exactly, trailing spaces included, and the items must appear in this
    // order.
    const Item select[] = {{"checkAllButFirstAction", "All,Except First One of Each Group", -1},
                           {"checkOldestAction", "Oldest One of Each Group", -1},
                           {"checkNewestAction", "Newest One of Each Group", -1},
                           {"invertChecksAction", "Inverse", -1},
                           {"checkAllAction", "All", -1},
                           {"uncheckAllAction", "Unselect All", -1}};
    const Item resolve[] = {
        {"moveToTrashAction", "Move to Recycle Bin", 2},
        {"deleteAction", "Delete(Permanently Remove)", 6},
        {"moveToFolderAction", "Move to Folder ", 5},
        {"moveWithStructureAction", "Move to Folder (With Files Directory Structure)", 5},
        {"renameAction", "Rename ", 3}};
    const std::pair<QMenu*, std::vector<Item>> menus[] = {
        {menu("checkMenu"), {std::begin(select), std::end(select)}},
        {menu("resolveMenu"), {std::begin(resolve), std::end(resolve)}}};
    for (const auto& [menu, items] : menus) {
        ASSERT_EQ(menu->actions().size(), qsizetype(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            const QAction* action = menu->actions()[qsizetype(i)];
            EXPECT_EQ(action->objectName(), items[i].name);
            EXPECT_EQ(action->text(), items[i].caption);
            const QIcon icon = action->icon();
            if (items[i].picture < 0) {
                EXPECT_TRUE(icon.isNull()) << items[i].name;
            } else {
                // Compared as 16-by-16 images, since QIcon has no equality of its own.
                const QPixmap picture = stateImage(static_cast<int>(items[i].picture));
                EXPECT_EQ(icon.pixmap(16, 16).toImage(), picture.toImage()) << items[i].name;
            }
        }
    }
    // Opening the resolve menu enables its items again.
    item("renameAction")->setEnabled(false);
    // The caption is reset too: the popup brings back the text changed here.
    item("moveToFolderAction")->setText("x");
    menu("resolveMenu")->popup(QPoint(10, 10));
    // Showing the popup alone does the reset; no item has to be chosen.
    menu("resolveMenu")->hide();
    EXPECT_TRUE(item("renameAction")->isEnabled());
    EXPECT_EQ(item("moveToFolderAction")->text(), "Move to Folder ");
}

TEST_F(BatchMenusTest, SelectionItemsRunTheRules) {
    std::vector<DuplicateRow*> rows = groupOfThree();
    // The oldest is row 1 (09:00). Each rule replaces the whole set of checks, so the newest rule
    // later leaves only row 2 (11:00) checked.
    item("checkOldestAction")->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, true, false}));
    item("invertChecksAction")->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{true, false, true}));
    item("checkNewestAction")->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, false, true}));
    // All-but-first goes by list order, not by time: row 0 is left unchecked although it is
    // neither oldest nor newest.
    item("checkAllButFirstAction")->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, true, true}));
    item("uncheckAllAction")->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, false, false}));
    item("checkAllAction")->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{true, true, true}));
}

// Files modified at 10:00, 09:00, 11:00: once a file is gone, the rules choose among the others,
// and the last file of the group left is never checked.
TEST_F(BatchMenusTest, OldestAndNewestChooseAmongTheFilesStillThere) {
    std::vector<DuplicateRow*> rows = groupOfThree();
    const auto states = [&rows] {
        return std::vector<RowState>{rows[0]->state, rows[1]->state, rows[2]->state};
    };
    using enum RowState;
    // Row 1 (09:00) is checked and then deleted after a Yes to the confirmation.
    item("checkOldestAction")->trigger();
    boxes->answers = {Button::Yes};
    item("deleteAction")->trigger();
    ASSERT_EQ(states(), (std::vector<RowState>{Unchecked, Deleted, Unchecked}));

    // With row 1 deleted, the oldest left is row 0 at 10:00, and the newest is still row 2.
    item("checkOldestAction")->trigger();
    EXPECT_EQ(states(), (std::vector<RowState>{Checked, Deleted, Unchecked}));
    item("checkNewestAction")->trigger();
    EXPECT_EQ(states(), (std::vector<RowState>{Unchecked, Deleted, Checked}));

    item("checkOldestAction")->trigger();
    boxes->answers = {Button::Yes};
    item("moveToTrashAction")->trigger();
    ASSERT_EQ(states(), (std::vector<RowState>{MovedToTrash, Deleted, Unchecked}));
    // Only row 2 is left, and neither rule checks it.
    for (QAction* rule : {item("checkOldestAction"), item("checkNewestAction")}) {
        rule->trigger();
        EXPECT_EQ(states(), (std::vector<RowState>{MovedToTrash, Deleted, Unchecked}))
            << rule->objectName().toStdString();
    }
    // The remaining file is still on disk with its content.
    EXPECT_EQ(readWholeFile(rows[2]->fullPath()), "same");
}

TEST_F(BatchMenusTest, ResolveItemsRunTheBatches) {
    std::vector<DuplicateRow*> rows = groupOfThree();
    item("checkAllAction")->trigger();
    // With these two answers only the first checked row is deleted, and the second stays checked
    // for the next batch.
    boxes->answers = {Button::Yes, Button::NoToAll};
    item("deleteAction")->trigger();
    EXPECT_EQ(rows[0]->state, RowState::Deleted);
    EXPECT_EQ(rows[1]->state, RowState::Checked);

    boxes->answers = {Button::Yes, Button::NoToAll};
    item("moveToTrashAction")->trigger();
    EXPECT_EQ(rows[1]->state, RowState::MovedToTrash);
    // The trashed copy keeps its file name.
    EXPECT_TRUE(exists(trashed("x.mp3")));

    // A cancelled folder choice moves nothing and keeps the flag.
    app->settings().change([&](StoredSettings& s) { s.flags.moveWithFolderStructure = true; });
    // A nullopt folder stands for the user cancelling the folder browser.
    boxes->folders = {std::nullopt};
    item("moveToFolderAction")->trigger();
    EXPECT_TRUE(app->settings().values().flags.moveWithFolderStructure);
    EXPECT_EQ(boxes->browserTitles.back(), "Please specify a directory");

    const std::string keep = (root / "keep").string();
    boxes->folders = {QString::fromStdString(keep)};
    boxes->answers = {Button::Yes};
    item("moveToFolderAction")->trigger();
    // A plain move stores false in the flag, and the structured move below stores true again.
    EXPECT_FALSE(app->settings().values().flags.moveWithFolderStructure);
    EXPECT_EQ(rows[2]->state, RowState::MovedToFolder);
    // The row's path becomes the chosen folder with a trailing slash.
    EXPECT_EQ(rows[2]->path(), keep + "/");

    boxes->folders = {QString::fromStdString(keep)};
    item("moveWithStructureAction")->trigger();
    EXPECT_TRUE(app->settings().values().flags.moveWithFolderStructure);

    item("renameAction")->trigger();
    // The rename item opens a separate prefix dialog, non-modal, instead of renaming at once.
    EXPECT_TRUE(find<RenamePrefixDialog>("renamePrefixDialog").isVisible());
    EXPECT_FALSE(find<RenamePrefixDialog>("renamePrefixDialog").isModal());
    find<RenamePrefixDialog>("renamePrefixDialog").close();
}

TEST_F(BatchMenusTest, TheMainWindowsButtonsOpenTheMenusBesideTheCursor) {
    std::vector<DuplicateRow*> rows = groupOfThree();
    // The buttons wait for a scan's end.
    EXPECT_FALSE(mainButton("batchSelectButton")->isEnabled());
    EXPECT_FALSE(mainButton("batchResolveButton")->isEnabled());
    // Handing the rows over as a finished scan is what enables both buttons.
    takeRowsAsScanned(ScanCounters{});
    ASSERT_TRUE(mainButton("batchSelectButton")->isEnabled());
    ASSERT_TRUE(mainButton("batchResolveButton")->isEnabled());
    // The cursor is placed here so the menu positions can be checked against it.
    QCursor::setPos(400, 300);

    mainButton("batchSelectButton")->click();
    EXPECT_TRUE(menu("checkMenu")->isVisible());
    // The select menu opens 100 pixels left of and 120 above the cursor at (400, 300).
    EXPECT_EQ(menu("checkMenu")->pos(), QPoint(300, 180));
    menu("checkMenu")->hide();

    // Nothing checked: no menu, a message.
    boxes->answers = {Button::Ok};
    mainButton("batchResolveButton")->click();
    EXPECT_FALSE(menu("resolveMenu")->isVisible());
    // Exactly one message box is shown, and no menu.
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "Please select files.");

    // A checked row hidden by the filter is a selection.
    rows[1]->state = RowState::Checked;
    // listRow -1 takes the row out of the visible list while it stays checked.
    rows[1]->listRow = -1;
    mainButton("batchResolveButton")->click();
    EXPECT_TRUE(menu("resolveMenu")->isVisible());
    // The resolve menu opens 20 pixels right of and 30 above the cursor: (420, 270).
    EXPECT_EQ(menu("resolveMenu")->pos(), QPoint(420, 270));
    menu("resolveMenu")->hide();

    // Not while another operation runs.
    BusyGuard running(app->busyState());
    // While running lives, the busy state makes both buttons open nothing; it is released at the
    // end of the test.
    mainButton("batchSelectButton")->click();
    mainButton("batchResolveButton")->click();
    EXPECT_FALSE(menu("checkMenu")->isVisible());
    EXPECT_FALSE(menu("resolveMenu")->isVisible());
}

} // namespace

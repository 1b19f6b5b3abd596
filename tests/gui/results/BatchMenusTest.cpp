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
    BatchMenus& batchMenus() { return find<BatchMenus>("batchMenus"); }

    // A group of three files modified in the order 10:00, 09:00, 11:00 of one day.
    std::vector<DuplicateRow*> groupOfThree() {
        std::vector<DuplicateRow*> rows;
        const int hours[] = {10, 9, 11};
        for (int i = 0; i < 3; ++i) {
            const std::string file = std::to_string(i) + "/x.mp3";
            write(file, "same");
            std::tm tm{};
            tm.tm_year = 124;
            tm.tm_mon = 4;
            tm.tm_mday = 1;
            tm.tm_hour = hours[i];
            tm.tm_isdst = -1;
            const timeval times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
            EXPECT_EQ(utimes(dir(file).c_str(), times), 0);
            rows.push_back(&addListed(file, 1));
        }
        listed();
        return rows;
    }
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
        QAction* action;
        const char* name;
        const char* caption;
        int picture;
    };
    const Item select[] = {
        {batchMenus().checkAllButFirstAction, "checkAllButFirstAction",
         "All,Except First One of Each Group", -1},
        {batchMenus().checkOldestAction, "checkOldestAction", "Oldest One of Each Group", -1},
        {batchMenus().checkNewestAction, "checkNewestAction", "Newest One of Each Group", -1},
        {batchMenus().invertChecksAction, "invertChecksAction", "Inverse", -1},
        {batchMenus().checkAllAction, "checkAllAction", "All", -1},
        {batchMenus().uncheckAllAction, "uncheckAllAction", "Unselect All", -1}};
    const Item resolve[] = {
        {batchMenus().moveToTrashAction, "moveToTrashAction", "Move to Recycle Bin", 2},
        {batchMenus().deleteAction, "deleteAction", "Delete(Permanently Remove)", 6},
        {batchMenus().moveToFolderAction, "moveToFolderAction", "Move to Folder ", 5},
        {batchMenus().moveWithStructureAction, "moveWithStructureAction",
         "Move to Folder (With Files Directory Structure)", 5},
        {batchMenus().renameAction, "renameAction", "Rename ", 3}};
    const std::pair<QMenu*, std::vector<Item>> menus[] = {
        {batchMenus().checkMenu, {std::begin(select), std::end(select)}},
        {batchMenus().resolveMenu, {std::begin(resolve), std::end(resolve)}}};
    for (const auto& [menu, items] : menus) {
        ASSERT_EQ(menu->actions().size(), qsizetype(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(menu->actions()[qsizetype(i)], items[i].action);
            EXPECT_EQ(items[i].action->objectName(), items[i].name);
            EXPECT_EQ(items[i].action->text(), items[i].caption);
            const QIcon icon = items[i].action->icon();
            if (items[i].picture < 0) {
                EXPECT_TRUE(icon.isNull()) << items[i].name;
            } else {
                const QPixmap picture = stateImage(static_cast<int>(items[i].picture));
                EXPECT_EQ(icon.pixmap(16, 16).toImage(), picture.toImage()) << items[i].name;
            }
        }
    }
    // Opening the resolve menu enables its items again.
    batchMenus().renameAction->setEnabled(false);
    batchMenus().moveToFolderAction->setText("x");
    batchMenus().resolveMenu->popup(QPoint(10, 10));
    batchMenus().resolveMenu->hide();
    EXPECT_TRUE(batchMenus().renameAction->isEnabled());
    EXPECT_EQ(batchMenus().moveToFolderAction->text(), "Move to Folder ");
}

TEST_F(BatchMenusTest, SelectionItemsRunTheRules) {
    std::vector<DuplicateRow*> rows = groupOfThree();
    batchMenus().checkOldestAction->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, true, false}));
    batchMenus().invertChecksAction->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{true, false, true}));
    batchMenus().checkNewestAction->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, false, true}));
    batchMenus().checkAllButFirstAction->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, true, true}));
    batchMenus().uncheckAllAction->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, false, false}));
    batchMenus().checkAllAction->trigger();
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
    batchMenus().checkOldestAction->trigger();
    boxes->answers = {Button::Yes};
    batchMenus().deleteAction->trigger();
    ASSERT_EQ(states(), (std::vector<RowState>{Unchecked, Deleted, Unchecked}));

    batchMenus().checkOldestAction->trigger();
    EXPECT_EQ(states(), (std::vector<RowState>{Checked, Deleted, Unchecked}));
    batchMenus().checkNewestAction->trigger();
    EXPECT_EQ(states(), (std::vector<RowState>{Unchecked, Deleted, Checked}));

    batchMenus().checkOldestAction->trigger();
    boxes->answers = {Button::Yes};
    batchMenus().moveToTrashAction->trigger();
    ASSERT_EQ(states(), (std::vector<RowState>{MovedToTrash, Deleted, Unchecked}));
    for (QAction* rule : {batchMenus().checkOldestAction, batchMenus().checkNewestAction}) {
        rule->trigger();
        EXPECT_EQ(states(), (std::vector<RowState>{MovedToTrash, Deleted, Unchecked}))
            << rule->objectName().toStdString();
    }
    EXPECT_EQ(readWholeFile(rows[2]->fullPath()), "same");
}

TEST_F(BatchMenusTest, ResolveItemsRunTheBatches) {
    std::vector<DuplicateRow*> rows = groupOfThree();
    batchMenus().checkAllAction->trigger();
    boxes->answers = {Button::Yes, Button::NoToAll};
    batchMenus().deleteAction->trigger();
    EXPECT_EQ(rows[0]->state, RowState::Deleted);
    EXPECT_EQ(rows[1]->state, RowState::Checked);

    boxes->answers = {Button::Yes, Button::NoToAll};
    batchMenus().moveToTrashAction->trigger();
    EXPECT_EQ(rows[1]->state, RowState::MovedToTrash);
    EXPECT_TRUE(exists(trashed("x.mp3")));

    // A cancelled folder choice moves nothing and keeps the flag.
    app->settings().change([&](StoredSettings& s) { s.flags.moveWithFolderStructure = true; });
    boxes->folders = {std::nullopt};
    batchMenus().moveToFolderAction->trigger();
    EXPECT_TRUE(app->settings().values().flags.moveWithFolderStructure);
    EXPECT_EQ(boxes->browserTitles.back(), "Please specify a directory");

    const std::string keep = (root / "keep").string();
    boxes->folders = {QString::fromStdString(keep)};
    boxes->answers = {Button::Yes};
    batchMenus().moveToFolderAction->trigger();
    EXPECT_FALSE(app->settings().values().flags.moveWithFolderStructure);
    EXPECT_EQ(rows[2]->state, RowState::MovedToFolder);
    EXPECT_EQ(rows[2]->path(), keep + "/");

    boxes->folders = {QString::fromStdString(keep)};
    batchMenus().moveWithStructureAction->trigger();
    EXPECT_TRUE(app->settings().values().flags.moveWithFolderStructure);

    batchMenus().renameAction->trigger();
    EXPECT_TRUE(find<RenamePrefixDialog>("renamePrefixDialog").isVisible());
    EXPECT_FALSE(find<RenamePrefixDialog>("renamePrefixDialog").isModal());
    find<RenamePrefixDialog>("renamePrefixDialog").close();
}

TEST_F(BatchMenusTest, TheMainWindowsButtonsOpenTheMenusBesideTheCursor) {
    std::vector<DuplicateRow*> rows = groupOfThree();
    app->mainWindow()->batchSelectButton->setEnabled(true);
    app->mainWindow()->batchResolveButton->setEnabled(true);
    QCursor::setPos(400, 300);

    app->mainWindow()->batchSelectButton->click();
    EXPECT_TRUE(batchMenus().checkMenu->isVisible());
    EXPECT_EQ(batchMenus().checkMenu->pos(), QPoint(300, 180));
    batchMenus().checkMenu->hide();

    // Nothing checked: no menu, a message.
    boxes->answers = {Button::Ok};
    app->mainWindow()->batchResolveButton->click();
    EXPECT_FALSE(batchMenus().resolveMenu->isVisible());
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "Please select files.");

    // A checked row hidden by the filter is a selection.
    rows[1]->state = RowState::Checked;
    rows[1]->listRow = -1;
    app->mainWindow()->batchResolveButton->click();
    EXPECT_TRUE(batchMenus().resolveMenu->isVisible());
    EXPECT_EQ(batchMenus().resolveMenu->pos(), QPoint(420, 270));
    batchMenus().resolveMenu->hide();

    // Not while another operation runs.
    BusyGuard running(app->busyState());
    app->mainWindow()->batchSelectButton->click();
    app->mainWindow()->batchResolveButton->click();
    EXPECT_FALSE(batchMenus().checkMenu->isVisible());
    EXPECT_FALSE(batchMenus().resolveMenu->isVisible());
}

} // namespace

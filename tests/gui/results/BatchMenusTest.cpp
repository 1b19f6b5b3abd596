#include "gui/support/FileActionsFixture.h"
#include "gui/main/MainForm.h"
#include "gui/results/RenameFiles.h"
#include "gui/results/Solve.h"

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
    TSolveForm& solve() { return *app->SolveForm; }

    // A group of three files modified in the order 10:00, 09:00, 11:00 of one day.
    std::vector<GMyRec*> groupOfThree() {
        std::vector<GMyRec*> rows;
        const int hours[] = {10, 9, 11};
        for (int i = 0; i < 3; ++i) {
            GMyRec& rec = addFile(std::to_string(i) + "/x.mp3", "same", 1);
            std::tm tm{};
            tm.tm_year = 124;
            tm.tm_mon = 4;
            tm.tm_mday = 1;
            tm.tm_hour = hours[i];
            tm.tm_isdst = -1;
            const timeval times[2] = {{mktime(&tm), 0}, {mktime(&tm), 0}};
            EXPECT_EQ(utimes(rec.fullPath().c_str(), times), 0);
            rec.modified = DosDateTimeOfFileTime(times[1].tv_sec);
            rows.push_back(&rec);
        }
        listed();
        return rows;
    }
    static std::vector<bool> checks(const std::vector<GMyRec*>& rows) {
        std::vector<bool> checked;
        for (const GMyRec* rec : rows) {
            EXPECT_EQ(rec->image, rec->check ? 1 : 0);
            checked.push_back(rec->check);
        }
        return checked;
    }
};

TEST_F(BatchMenusTest, TheMenusItemsCaptionsAndIcons) {
    EXPECT_EQ(solve().windowTitle(), "Resolve Duplicates");
    EXPECT_FALSE(solve().isVisible());
    struct Item {
        QAction* action;
        const char* name;
        const char* caption;
        bool icon;
    };
    const Item select[] = {
        {solve().AllExcept1stOneofEachGroup1, "AllExcept1stOneofEachGroup1",
         "All,Except First One of Each Group", false},
        {solve().OldestOneofEachGroup1, "OldestOneofEachGroup1", "Oldest One of Each Group", false},
        {solve().NewestOneofEachGroup1, "NewestOneofEachGroup1", "Newest One of Each Group", false},
        {solve().Inverse1, "Inverse1", "Inverse", false},
        {solve().All1, "All1", "All", false},
        {solve().Unselect1, "Unselect1", "Unselect All", false}};
    const Item resolve[] = {{solve().Moveto1, "Moveto1", "Move to Recycle Bin", true},
                            {solve().Delete1, "Delete1", "Delete(Permanently Remove)", true},
                            {solve().MovetoFolder1, "MovetoFolder1", "Move to Folder ", true},
                            {solve().MovetoFolderwithFileDirectoryStructure1,
                             "MovetoFolderwithFileDirectoryStructure1",
                             "Move to Folder (With Files Directory Structure)", true},
                            {solve().Rename1, "Rename1", "Rename ", true}};
    const std::pair<QMenu*, std::vector<Item>> menus[] = {
        {solve().PopupMenu1, {std::begin(select), std::end(select)}},
        {solve().PopupMenu2, {std::begin(resolve), std::end(resolve)}}};
    for (const auto& [menu, items] : menus) {
        ASSERT_EQ(menu->actions().size(), qsizetype(items.size()));
        for (size_t i = 0; i < items.size(); ++i) {
            EXPECT_EQ(menu->actions()[qsizetype(i)], items[i].action);
            EXPECT_EQ(items[i].action->objectName(), items[i].name);
            EXPECT_EQ(items[i].action->text(), items[i].caption);
            EXPECT_EQ(!items[i].action->icon().isNull(), items[i].icon) << items[i].name;
        }
    }
    // Opening the resolve menu enables its items again.
    solve().Rename1->setEnabled(false);
    solve().MovetoFolder1->setText("x");
    solve().PopupMenu2->popup(QPoint(10, 10));
    solve().PopupMenu2->hide();
    EXPECT_TRUE(solve().Rename1->isEnabled());
    EXPECT_EQ(solve().MovetoFolder1->text(), "Move to Folder ");
}

TEST_F(BatchMenusTest, SelectionItemsRunTheRules) {
    std::vector<GMyRec*> rows = groupOfThree();
    solve().OldestOneofEachGroup1->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, true, false}));
    solve().Inverse1->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{true, false, true}));
    solve().NewestOneofEachGroup1->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, false, true}));
    solve().AllExcept1stOneofEachGroup1->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, true, true}));
    solve().Unselect1->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{false, false, false}));
    solve().All1->trigger();
    EXPECT_EQ(checks(rows), (std::vector<bool>{true, true, true}));
}

TEST_F(BatchMenusTest, ResolveItemsRunTheBatches) {
    std::vector<GMyRec*> rows = groupOfThree();
    solve().All1->trigger();
    boxes->answers = {Button::Yes, Button::NoToAll};
    solve().Delete1->trigger();
    EXPECT_EQ(rows[0]->image, 6);
    EXPECT_EQ(rows[1]->image, 1);

    boxes->answers = {Button::Yes, Button::NoToAll};
    solve().Moveto1->trigger();
    EXPECT_EQ(rows[1]->image, 2);
    EXPECT_TRUE(exists(trashed("x.mp3")));

    // A cancelled folder choice moves nothing and keeps the flag.
    app->state.flags.moveWithFolderStructure = true;
    boxes->folders = {std::nullopt};
    solve().MovetoFolder1->trigger();
    EXPECT_TRUE(app->state.flags.moveWithFolderStructure);
    EXPECT_EQ(boxes->browserTitles.back(), "Please specify a directory");

    const std::string keep = (root / "keep").string();
    boxes->folders = {QString::fromStdString(keep)};
    boxes->answers = {Button::Yes};
    solve().MovetoFolder1->trigger();
    EXPECT_FALSE(app->state.flags.moveWithFolderStructure);
    EXPECT_EQ(rows[2]->image, 4);
    EXPECT_EQ(rows[2]->path(), keep + "/");

    boxes->folders = {QString::fromStdString(keep)};
    solve().MovetoFolderwithFileDirectoryStructure1->trigger();
    EXPECT_TRUE(app->state.flags.moveWithFolderStructure);

    solve().Rename1->trigger();
    EXPECT_TRUE(app->RenameFilesForm->isVisible());
    EXPECT_FALSE(app->RenameFilesForm->isModal());
    app->RenameFilesForm->close();
}

TEST_F(BatchMenusTest, TheMainWindowsButtonsOpenTheMenusBesideTheCursor) {
    std::vector<GMyRec*> rows = groupOfThree();
    app->MainForm->SelectBtn->setEnabled(true);
    app->MainForm->SolveBtn->setEnabled(true);
    QCursor::setPos(400, 300);

    app->MainForm->SelectBtn->click();
    EXPECT_TRUE(solve().PopupMenu1->isVisible());
    EXPECT_EQ(solve().PopupMenu1->pos(), QPoint(300, 180));
    solve().PopupMenu1->hide();

    // Nothing checked: no menu, a message.
    boxes->answers = {Button::Ok};
    app->MainForm->SolveBtn->click();
    EXPECT_FALSE(solve().PopupMenu2->isVisible());
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "Please select files.");

    // A checked row hidden by the filter is a selection.
    rows[1]->check = true;
    rows[1]->image = 1;
    rows[1]->No = -1;
    app->MainForm->SolveBtn->click();
    EXPECT_TRUE(solve().PopupMenu2->isVisible());
    EXPECT_EQ(solve().PopupMenu2->pos(), QPoint(420, 270));
    solve().PopupMenu2->hide();

    // Not while another operation runs.
    BusyGuard running(*app);
    app->MainForm->SelectBtn->click();
    app->MainForm->SolveBtn->click();
    EXPECT_FALSE(solve().PopupMenu1->isVisible());
    EXPECT_FALSE(solve().PopupMenu2->isVisible());
}

} // namespace

#pragma once

#include "gui/scan/ProgressWindow.h"
#include "gui/support/ToolsFixture.h"
#include "gui/tools/LargestFilesWindow.h"

#include <QAction>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTreeWidget>

// The largest-files remover, opened from the main window's menu and worked with the mouse:
// rows are selected and checked by clicks and keys, the row menu comes from a right click on
// a row, the checked rows' menu from its button.
class LargestFilesFixture : public ToolsFixture {
protected:
    LargestFilesWindow& window() const { return find<LargestFilesWindow>("largestFilesWindow"); }
    ProgressWindow& progress() const { return find<ProgressWindow>("progressWindow"); }
    template <typename Part> Part* part(const char* name) const {
        return child<Part>(window(), name);
    }
    QTreeWidget* fileView() const { return part<QTreeWidget>("fileView"); }

    void openWindow() {
        child<QAction>(*app->mainWindow(), "largestFilesAction")->trigger();
        ASSERT_TRUE(window().isVisible());
    }

    QTreeWidgetItem* item(int row) const { return fileView()->topLevelItem(row); }
    int rowCount() const { return fileView()->topLevelItemCount(); }
    bool checked(int row) const { return item(row)->checkState(0) == Qt::Checked; }

    // A point of the row on the list's viewport: in its size column, clear of its check box.
    QPoint rowPoint(int row) const {
        const QTreeWidget* view = fileView();
        const QRect cell = view->visualItemRect(item(row));
        return {view->header()->sectionViewportPosition(0) + view->columnWidth(0) - 4,
                cell.center().y()};
    }
    // A point of the list below its last row.
    QPoint belowTheRows() const {
        const QPoint at(rowPoint(0).x(), fileView()->viewport()->height() - 4);
        EXPECT_EQ(fileView()->itemAt(at), nullptr);
        return at;
    }

    void select(int row) {
        clickAt(fileView()->viewport(), rowPoint(row));
        ASSERT_TRUE(item(row)->isSelected());
    }
    // The row's check box by the space key on the row.
    void toggleCheck(int row) {
        select(row);
        pressKey(fileView(), Qt::Key_Space, QStringLiteral(" "));
    }
    void check(int row) {
        if (!checked(row)) {
            toggleCheck(row);
        }
        ASSERT_TRUE(checked(row));
    }
    void uncheck(int row) {
        if (checked(row)) {
            toggleCheck(row);
        }
        ASSERT_FALSE(checked(row));
    }

    // A command as the user reaches it: an item of the row menu by a right click on `row`, an
    // item of the checked rows' menu through "Delete Selected", or a button.
    void use(const char* command, int row = -1) {
        QMenu* rowMenu = part<QMenu>("rowMenu");
        QMenu* checkedMenu = part<QMenu>("removeCheckedMenu");
        auto* action = window().findChild<QAction*>(QString::fromLatin1(command));
        if (action && rowMenu->actions().contains(action)) {
            rightClickAt(fileView()->viewport(), rowPoint(row));
            chooseFromMenu(rowMenu, action);
        } else if (action && checkedMenu->actions().contains(action)) {
            part<QPushButton>("removeCheckedButton")->click();
            chooseFromMenu(checkedMenu, action);
        } else {
            part<QPushButton>(command)->click();
        }
    }
};

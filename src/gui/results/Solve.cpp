/*
 * Turns the two menus' items into calls on the result window in use. The select menu runs one of
 * that window's check rules; the resolve menu runs its batch delete or recycle, asks for a folder
 * before a move, or opens the rename window. The dialog itself only owns the menus and their
 * actions, and each item's icon is copied from the result window's ImageList1 while the menus are
 * built.
 */
#include "gui/results/Solve.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"
#include "gui/platform/PathChoice.h"
#include "gui/results/RenameFiles.h"
#include "gui/results/SearchResult.h"

#include <QAction>
#include <QMenu>

namespace {

const char* const kRename = "Rename ";
const char* const kMoveToFolder = "Move to Folder ";
const char* const kMoveWithStructure = "Move to Folder (With Files Directory Structure)";

} // namespace

TSolveForm::TSolveForm(Application& app) : QDialog(app.MainForm), app(app) {
    setObjectName("SolveForm");
    setWindowTitle(QStringLiteral("Resolve Duplicates"));

    // Makes one menu item with a Latin-1 caption and an object name, and connects its trigger to
    // the handler. An icon below zero leaves the item without an image. Because the image is read
    // from EmbeddedResultForm here, that window must exist before this dialog is constructed.
    const auto item = [this](QMenu* menu, const char* name, const char* caption,
                             void (TSolveForm::*handler)(), int icon = -1) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(name);
        if (icon >= 0) {
            action->setIcon(QIcon(this->app.EmbeddedResultForm->ImageList1[size_t(icon)]));
        }
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    AllExcept1stOneofEachGroup1 =
        item(PopupMenu1, "AllExcept1stOneofEachGroup1", "All,Except First One of Each Group",
             &TSolveForm::AllExcept1stOneofEachGroup1Click);
    OldestOneofEachGroup1 = item(PopupMenu1, "OldestOneofEachGroup1", "Oldest One of Each Group",
                                 &TSolveForm::OldestOneofEachGroup1Click);
    NewestOneofEachGroup1 = item(PopupMenu1, "NewestOneofEachGroup1", "Newest One of Each Group",
                                 &TSolveForm::NewestOneofEachGroup1Click);
    Inverse1 = item(PopupMenu1, "Inverse1", "Inverse", &TSolveForm::Inverse1Click);
    All1 = item(PopupMenu1, "All1", "All", &TSolveForm::All1Click);
    Unselect1 = item(PopupMenu1, "Unselect1", "Unselect All", &TSolveForm::Unselect1Click);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    // The numbers are indexes into the result window's seven-entry ImageList1; both folder moves
    // share index 5.
    Moveto1 = item(PopupMenu2, "Moveto1", "Move to Recycle Bin", &TSolveForm::Moveto1Click, 2);
    Delete1 =
        item(PopupMenu2, "Delete1", "Delete(Permanently Remove)", &TSolveForm::Delete1Click, 6);
    MovetoFolder1 =
        item(PopupMenu2, "MovetoFolder1", kMoveToFolder, &TSolveForm::MovetoFolder1Click, 5);
    MovetoFolderwithFileDirectoryStructure1 =
        item(PopupMenu2, "MovetoFolderwithFileDirectoryStructure1", kMoveWithStructure,
             &TSolveForm::MovetoFolderwithFileDirectoryStructure1Click, 5);
    Rename1 = item(PopupMenu2, "Rename1", kRename, &TSolveForm::Rename1Click, 3);
    // PopupMenu2Popup runs before every opening of the resolve menu, not once at construction.
    connect(PopupMenu2, &QMenu::aboutToShow, this, &TSolveForm::PopupMenu2Popup);
}

TSolveForm::~TSolveForm() = default;

void TSolveForm::AllExcept1stOneofEachGroup1Click() {
    app.EmbeddedResultForm->selectAllExceptFirst();
}

void TSolveForm::OldestOneofEachGroup1Click() {
    app.EmbeddedResultForm->SelectOldestFolders();
}

void TSolveForm::NewestOneofEachGroup1Click() {
    app.EmbeddedResultForm->SelectNewestFolders();
}

void TSolveForm::Inverse1Click() {
    app.EmbeddedResultForm->inverse();
}

void TSolveForm::All1Click() {
    app.EmbeddedResultForm->selectAll();
}

void TSolveForm::Unselect1Click() {
    app.EmbeddedResultForm->unselect();
}

void TSolveForm::Moveto1Click() {
    app.EmbeddedResultForm->moveToRecycle();
}

void TSolveForm::Delete1Click() {
    app.EmbeddedResultForm->BatchDelete();
}

void TSolveForm::MovetoFolder1Click() {
    moveChecked(false);
}

void TSolveForm::MovetoFolderwithFileDirectoryStructure1Click() {
    moveChecked(true);
}

// Nothing happens while the application is busy, or when the folder chooser is cancelled. In both
// cases the stored flag keeps its earlier value.
void TSolveForm::moveChecked(bool withStructure) {
    if (app.busy()) {
        return;
    }
    TSearchResultForm& result = *app.EmbeddedResultForm;
    const std::optional<std::string> folder =
        ChooseFolder(app.dialogs(), &result, QStringLiteral("Please specify a directory"));
    if (!folder) {
        return;
    }
    // The flag is written into the application state before moveToFolder runs, and only for a
    // chosen folder. The plain move stores false and the structured move stores true.
    app.state.flags.moveWithFolderStructure = withStructure;
    result.moveToFolder(*folder);
}

void TSolveForm::Rename1Click() {
    // Rename does not act on the rows here. It brings the rename window to the front, raises it
    // and gives it focus.
    app.RenameFilesForm->show();
    app.RenameFilesForm->raise();
    app.RenameFilesForm->activateWindow();
}

void TSolveForm::PopupMenu2Popup() {
    // Each opening enables the three items again and restores their fixed captions, so a change
    // made to them elsewhere lasts only until the menu next opens.
    for (auto [action, caption] :
         {std::pair{Rename1, kRename}, std::pair{MovetoFolder1, kMoveToFolder},
          std::pair{MovetoFolderwithFileDirectoryStructure1, kMoveWithStructure}}) {
        action->setEnabled(true);
        action->setText(QString::fromLatin1(caption));
    }
}

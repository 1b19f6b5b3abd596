/*
 * Builds the two batch menus as children of a dialog and connects each item to one call. The
 * select items change ResultModel's checks. The trash, delete and move items hand the checked rows
 * to ResultActions, while Rename only emits renamePrefixRequested. A move first asks for a folder,
 * then stores whether the folder structure is kept, then moves. Before the resolve menu opens, the
 * rename and move items are re-enabled and their captions reset.
 */
#include "gui/results/BatchMenus.h"

#include "gui/main/Settings.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/PathChoice.h"
#include "gui/results/ResultActions.h"
#include "gui/results/ResultModel.h"

#include <QAction>
#include <QMenu>

namespace {

// Captions are set at construction and again each time the resolve menu opens; the trailing spaces
// are part of the text.
const char* const kRename = "Rename ";
const char* const kMoveToFolder = "Move to Folder ";
const char* const kMoveWithStructure = "Move to Folder (With Files Directory Structure)";

} // namespace

BatchMenus::BatchMenus(ResultModel& model, ResultActions& actions, Settings& settings,
                       BusyState& busy, Dialogs& dialogs, QWidget* parent)
    : QDialog(parent), model(model), actions(actions), settings(settings), busy(busy),
      dialogs(dialogs) {
    setObjectName("batchMenus");
    setWindowTitle(QStringLiteral("Resolve Duplicates"));

    // Parented to this dialog, which owns and deletes it.
    checkMenu = new QMenu(this);
    checkMenu->setObjectName("checkMenu");
    checkAllButFirstAction =
        namedAction(checkMenu, "checkAllButFirstAction", "All,Except First One of Each Group", this,
                    &BatchMenus::onCheckAllButFirstTriggered);
    checkOldestAction = namedAction(checkMenu, "checkOldestAction", "Oldest One of Each Group",
                                    this, &BatchMenus::onCheckOldestTriggered);
    checkNewestAction = namedAction(checkMenu, "checkNewestAction", "Newest One of Each Group",
                                    this, &BatchMenus::onCheckNewestTriggered);
    invertChecksAction = namedAction(checkMenu, "invertChecksAction", "Inverse", this,
                                     &BatchMenus::onInvertChecksTriggered);
    checkAllAction =
        namedAction(checkMenu, "checkAllAction", "All", this, &BatchMenus::onCheckAllTriggered);
    uncheckAllAction = namedAction(checkMenu, "uncheckAllAction", "Unselect All", this,
                                   &BatchMenus::onUncheckAllTriggered);

    resolveMenu = new QMenu(this);
    resolveMenu->setObjectName("resolveMenu");
    // Icons reuse the state images that rows get after each action, such as the trashed image for
    // Move to Recycle Bin.
    moveToTrashAction = namedAction(resolveMenu, "moveToTrashAction", "Move to Recycle Bin", this,
                                    &BatchMenus::onMoveToTrashTriggered,
                                    QIcon(stateImage(stateImageIndex(RowState::MovedToTrash))));
    deleteAction = namedAction(resolveMenu, "deleteAction", "Delete(Permanently Remove)", this,
                               &BatchMenus::onDeleteTriggered,
                               QIcon(stateImage(stateImageIndex(RowState::Deleted))));
    moveToFolderAction =
        namedAction(resolveMenu, "moveToFolderAction", kMoveToFolder, this,
                    &BatchMenus::onMoveToFolderTriggered, QIcon(stateImage(kClosedFolderImage)));
    moveWithStructureAction = namedAction(
        resolveMenu, "moveWithStructureAction", kMoveWithStructure, this,
        &BatchMenus::onMoveWithStructureTriggered, QIcon(stateImage(kClosedFolderImage)));
    renameAction =
        namedAction(resolveMenu, "renameAction", kRename, this, &BatchMenus::onRenameTriggered,
                    QIcon(stateImage(stateImageIndex(RowState::Renamed))));
    // aboutToShow fires before each pop-up, so changes made elsewhere to these items last only
    // until the menu opens again.
    connect(resolveMenu, &QMenu::aboutToShow, this, &BatchMenus::onResolveMenuAboutToShow);
}

BatchMenus::~BatchMenus() = default;

void BatchMenus::popUpCheckMenu(const QPoint& at) {
    checkMenu->popup(at);
}

void BatchMenus::popUpResolveMenu(const QPoint& at) {
    resolveMenu->popup(at);
}

void BatchMenus::onCheckAllButFirstTriggered() {
    model.checkAllButFirst();
}

void BatchMenus::onCheckOldestTriggered() {
    model.checkOldest();
}

void BatchMenus::onCheckNewestTriggered() {
    model.checkNewest();
}

void BatchMenus::onInvertChecksTriggered() {
    model.invertChecks();
}

void BatchMenus::onCheckAllTriggered() {
    model.checkAll();
}

void BatchMenus::onUncheckAllTriggered() {
    model.uncheckAll();
}

// Unlike the move items, trash and delete go straight to ResultActions, with no busy check here.
void BatchMenus::onMoveToTrashTriggered() {
    actions.moveCheckedToTrash();
}

void BatchMenus::onDeleteTriggered() {
    actions.deleteChecked();
}

void BatchMenus::onMoveToFolderTriggered() {
    moveChecked(false);
}

void BatchMenus::onMoveWithStructureTriggered() {
    moveChecked(true);
}

// Does nothing while busy, or when the folder box is cancelled or its path cannot be found. The
// structure flag is stored only after a folder is chosen, so cancelling leaves the previous
// setting unchanged.
void BatchMenus::moveChecked(bool withStructure) {
    if (busy.busy()) {
        return;
    }
    const std::optional<std::string> folder =
        chooseFolder(dialogs, parentWidget(), QStringLiteral("Please specify a directory"));
    if (!folder) {
        return;
    }
    settings.change(
        [withStructure](StoredSettings& s) { s.flags.moveWithFolderStructure = withStructure; });
    actions.moveCheckedToFolder(*folder);
}

void BatchMenus::onRenameTriggered() {
    emit renamePrefixRequested();
}

void BatchMenus::onResolveMenuAboutToShow() {
    // Re-enables and re-captions the three items; the trash and delete items are left as they are.
    for (auto [action, caption] :
         {std::pair{renameAction, kRename}, std::pair{moveToFolderAction, kMoveToFolder},
          std::pair{moveWithStructureAction, kMoveWithStructure}}) {
        action->setEnabled(true);
        action->setText(QString::fromLatin1(caption));
    }
}

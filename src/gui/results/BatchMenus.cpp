#include "gui/results/BatchMenus.h"

#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/Controls.h"
#include "gui/platform/PathChoice.h"
#include "gui/results/ResultActions.h"
#include "gui/results/ResultList.h"

#include <QAction>
#include <QMenu>

namespace {

const char* const kRename = "Rename ";
const char* const kMoveToFolder = "Move to Folder ";
const char* const kMoveWithStructure = "Move to Folder (With Files Directory Structure)";

} // namespace

BatchMenus::BatchMenus(Application& app, QWidget* parent) : QDialog(parent), app(app) {
    setObjectName("batchMenus");
    setWindowTitle(QStringLiteral("Resolve Duplicates"));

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
    connect(resolveMenu, &QMenu::aboutToShow, this, &BatchMenus::onResolveMenuAboutToShow);
}

BatchMenus::~BatchMenus() = default;

void BatchMenus::onCheckAllButFirstTriggered() {
    app.resultList().checkAllButFirst();
}

void BatchMenus::onCheckOldestTriggered() {
    app.resultList().checkOldest();
}

void BatchMenus::onCheckNewestTriggered() {
    app.resultList().checkNewest();
}

void BatchMenus::onInvertChecksTriggered() {
    app.resultList().invertChecks();
}

void BatchMenus::onCheckAllTriggered() {
    app.resultList().checkAll();
}

void BatchMenus::onUncheckAllTriggered() {
    app.resultList().uncheckAll();
}

void BatchMenus::onMoveToTrashTriggered() {
    app.resultActions().moveCheckedToTrash();
}

void BatchMenus::onDeleteTriggered() {
    app.resultActions().deleteChecked();
}

void BatchMenus::onMoveToFolderTriggered() {
    moveChecked(false);
}

void BatchMenus::onMoveWithStructureTriggered() {
    moveChecked(true);
}

void BatchMenus::moveChecked(bool withStructure) {
    if (app.busy()) {
        return;
    }
    const std::optional<std::string> folder =
        chooseFolder(app.dialogs(), parentWidget(), QStringLiteral("Please specify a directory"));
    if (!folder) {
        return;
    }
    app.state.flags.moveWithFolderStructure = withStructure;
    app.resultActions().moveCheckedToFolder(*folder);
}

void BatchMenus::onRenameTriggered() {
    app.showRenamePrefix();
}

void BatchMenus::onResolveMenuAboutToShow() {
    for (auto [action, caption] :
         {std::pair{renameAction, kRename}, std::pair{moveToFolderAction, kMoveToFolder},
          std::pair{moveWithStructureAction, kMoveWithStructure}}) {
        action->setEnabled(true);
        action->setText(QString::fromLatin1(caption));
    }
}

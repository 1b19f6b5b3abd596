#include "gui/results/BatchMenus.h"

#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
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

    const auto item = [this](QMenu* menu, const char* name, const char* caption,
                             void (BatchMenus::*handler)(), int icon = -1) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(name);
        if (icon >= 0) {
            action->setIcon(QIcon(stateImage(icon)));
        }
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    checkMenu = new QMenu(this);
    checkMenu->setObjectName("checkMenu");
    checkAllButFirstAction =
        item(checkMenu, "checkAllButFirstAction", "All,Except First One of Each Group",
             &BatchMenus::onCheckAllButFirstTriggered);
    checkOldestAction = item(checkMenu, "checkOldestAction", "Oldest One of Each Group",
                             &BatchMenus::onCheckOldestTriggered);
    checkNewestAction = item(checkMenu, "checkNewestAction", "Newest One of Each Group",
                             &BatchMenus::onCheckNewestTriggered);
    invertChecksAction =
        item(checkMenu, "invertChecksAction", "Inverse", &BatchMenus::onInvertChecksTriggered);
    checkAllAction = item(checkMenu, "checkAllAction", "All", &BatchMenus::onCheckAllTriggered);
    uncheckAllAction =
        item(checkMenu, "uncheckAllAction", "Unselect All", &BatchMenus::onUncheckAllTriggered);

    resolveMenu = new QMenu(this);
    resolveMenu->setObjectName("resolveMenu");
    moveToTrashAction =
        item(resolveMenu, "moveToTrashAction", "Move to Recycle Bin",
             &BatchMenus::onMoveToTrashTriggered, stateImageIndex(RowState::MovedToTrash));
    deleteAction = item(resolveMenu, "deleteAction", "Delete(Permanently Remove)",
                        &BatchMenus::onDeleteTriggered, stateImageIndex(RowState::Deleted));
    moveToFolderAction = item(resolveMenu, "moveToFolderAction", kMoveToFolder,
                              &BatchMenus::onMoveToFolderTriggered, kClosedFolderImage);
    moveWithStructureAction = item(resolveMenu, "moveWithStructureAction", kMoveWithStructure,
                                   &BatchMenus::onMoveWithStructureTriggered, kClosedFolderImage);
    renameAction = item(resolveMenu, "renameAction", kRename, &BatchMenus::onRenameTriggered,
                        stateImageIndex(RowState::Renamed));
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

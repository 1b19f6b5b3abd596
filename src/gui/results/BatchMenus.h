#pragma once

#include <QDialog>

class Application;
class QAction;
class QMenu;

// Never shown: the owner of the two menus behind the main window's "Batch Select" and
// "Batch Resolve Selected". Every item acts on the result window in use.
class BatchMenus : public QDialog {
    Q_OBJECT

public:
    BatchMenus(Application& app, QWidget* parent);
    ~BatchMenus() override;

    QMenu* checkMenu; // batch select
    QAction* checkAllButFirstAction;
    QAction* checkOldestAction;
    QAction* checkNewestAction;
    QAction* invertChecksAction;
    QAction* checkAllAction;
    QAction* uncheckAllAction;

    QMenu* resolveMenu; // batch resolve
    QAction* moveToTrashAction;
    QAction* deleteAction;
    QAction* moveToFolderAction;
    QAction* moveWithStructureAction;
    QAction* renameAction;

    void onCheckAllButFirstTriggered();
    void onCheckOldestTriggered();
    void onCheckNewestTriggered();
    void onInvertChecksTriggered();
    void onCheckAllTriggered();
    void onUncheckAllTriggered();
    void onMoveToTrashTriggered();
    void onDeleteTriggered();
    void onMoveToFolderTriggered();
    void onMoveWithStructureTriggered();
    void onRenameTriggered();
    void onResolveMenuAboutToShow();

private:
    void moveChecked(bool withStructure);

    Application& app;
};

#pragma once

#include <QDialog>

class BusyState;
class Dialogs;
class QAction;
class QMenu;
class ResultActions;
class ResultModel;
class Settings;

// Never shown: the owner of the two menus behind the main window's "Batch Select" and
// "Batch Resolve Selected". Every item acts on the result window in use.
class BatchMenus : public QDialog {
    Q_OBJECT

public:
    BatchMenus(ResultModel& model, ResultActions& actions, Settings& settings, BusyState& busy,
               Dialogs& dialogs, QWidget* parent);
    ~BatchMenus() override;

    void popUpCheckMenu(const QPoint& at);
    void popUpResolveMenu(const QPoint& at);

signals:
    // "Rename" was chosen: the prefix dialog is to show.
    void renamePrefixRequested();

private:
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

    void moveChecked(bool withStructure);

    ResultModel& model;
    ResultActions& actions;
    Settings& settings;
    BusyState& busy;
    Dialogs& dialogs;
};

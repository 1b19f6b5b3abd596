#pragma once

#include "core/results/DuplicateList.h"
#include "gui/results/ResultModel.h"

#include <QWidget>
#include <cstdint>

class BusyState;
class DesktopOpener;
class QAction;
class QLabel;
class QLineEdit;
class QMenu;
class QTableView;
class ResultActions;

// The result window: a view of the result list (ResultModel), the name filter above it and the
// row menus, whose file actions are ResultActions'.
class ResultWindow : public QWidget {
    Q_OBJECT

public:
    ResultWindow(ResultModel& model, ResultActions& actions, DesktopOpener& desktop,
                 BusyState& busy, QWidget* parent);
    ~ResultWindow() override;

    // The state image's area of a row, in viewport coordinates; empty for no such row.
    QRect stateImageRect(int row) const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* nameFilterEdit;
    QLabel* scanStatusLabel;
    QLabel* scanSummaryLabel;
    QTableView* resultView;
    QMenu* rowMenu;
    QAction* showInFolderAction;
    QAction* deleteAction;
    QAction* moveToTrashAction;
    QAction* renameAction;
    QAction* moveToFolderAction;
    QAction* moveWithStructureAction;
    QMenu* doneRowMenu;
    QAction* openFolderAction;
    DuplicateRow* selectedDuplicate() const;
    void onNameFilterClicked();
    void onNameFilterEdited();
    // Positions are in the list's viewport coordinates.
    void onStateImageClicked(const QPoint& pos);
    void onRowDoubleClicked(const QPoint& pos);
    void onResultViewPressed(Qt::MouseButton button, const QPoint& pos, const QPoint& globalPos);
    void onShowInFolderTriggered();
    void onOpenFolderTriggered();
    void onRowMenuAboutToShow();
    // The row menu's file actions on the selected row.
    void onDeleteTriggered();
    void onMoveToTrashTriggered();
    void onRenameTriggered();
    void onMoveToFolderTriggered();
    void onMoveWithStructureTriggered();
    void onResultViewResized();
    void onScanStarted();
    void onScanFinished(const QString& summaryLine);

    void buildLabels();
    void buildView();
    void buildMenus();
    void updateRowMenu();
    DuplicateRow* actionRow() const;
    bool isOnStateImage(const QPoint& pos) const;
    int selectedRow() const;
    int modifiedWidth() const;

    ResultModel& model;
    ResultActions& actions;
    DesktopOpener& desktop;
    BusyState& busy;
    int pressedStateRow = -1; // the row whose state image the left button went down on
};

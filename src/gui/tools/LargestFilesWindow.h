#pragma once

#include "core/results/FileActionRunner.h"
#include "core/scan/FolderWalker.h"
#include "core/tools/LargestScan.h"
#include "gui/platform/BackgroundWork.h"
#include "gui/results/FileActionWindowHost.h"

#include <QDialog>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class DesktopOpener;
class Settings;
class BusyGuard;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

// The largest-files remover: lists the largest files of a chosen type under a folder, largest
// first, for the user to delete, recycle or move.
class LargestFilesWindow : public QDialog {
    Q_OBJECT

public:
    LargestFilesWindow(const FileActionServices& services, DesktopOpener& desktop, QWidget* parent);
    ~LargestFilesWindow() override;

    WalkTestHooks testHooks;
    FileActionWindowHost host; // the file actions' host, public for its test hook

    // The table, the type chosen and the counters of the last walk.
    const LargestScan& lastScan() const { return scan; }
    // The full path of a row: the file system's bytes.
    static std::string rowPath(const QTreeWidgetItem* row);

signals:
    // The charts of a walk's result are to show; or, with none, the charts as they are.
    void chartsRequested(const LargestCharts& charts);
    void chartsShowRequested();
    void fileTypesRequested();
    // The window closes: the windows of its own go with it.
    void closing();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    QComboBox* tableSizeCombo; // table size
    QComboBox* fileTypeCombo;  // file type
    QToolButton* editTypesButton;
    QPushButton* scanButton;
    QPushButton* chartsButton;
    QPushButton* selectAllButton;
    QPushButton* unselectAllButton;
    QPushButton* removeCheckedButton;
    QPushButton* moveCheckedButton;
    QTreeWidget* fileView;
    QStatusBar* statusBar;
    QLabel* statusPanel; // the status bar's one panel
    QMenu* rowMenu;
    QAction* openFolderAction;
    QAction* deleteRowAction;
    QAction* trashRowAction;
    QAction* moveRowAction;
    QMenu* removeCheckedMenu;
    QAction* deleteCheckedAction;
    QAction* trashCheckedAction;
    // Ends a running walk at once with what it has found; its thread is let go.
    void stopWalk();
    void fillRows();
    // What the list holds of a row's file, for the re-check before acting on it.
    static FileRecord fileRecord(const QTreeWidgetItem* row);
    void onScanClicked();
    void onShown();
    void onClosing();
    void onRowsChanged();
    void onRowContextMenuRequested(const QPoint& globalPos);
    void onRowDoubleClicked();
    void onOpenFolderTriggered();
    void onRemoveCheckedClicked();
    void onSelectAllClicked();
    void onUnselectAllClicked();
    void onChartsClicked();
    void onEditTypesClicked();
    // On the selected row.
    void onDeleteRowTriggered();
    void onTrashRowTriggered();
    void onMoveRowTriggered();
    // On the checked rows, the last first.
    void onDeleteCheckedTriggered();
    void onTrashCheckedTriggered();
    void onMoveCheckedClicked();

    struct Walk;

    // Starts a walk of the chosen folder and returns at once.
    void startWalk(const std::string& folder);
    // After a closing of the window nothing is shown but the rows.
    void endWalk(const std::optional<std::string>& failure, bool windowClosing);

    struct CheckedRow {
        QTreeWidgetItem* item;
        int64_t index; // its place in the list when the action began
    };

    void buildChoices();
    void buildButtons();
    void buildFileView();
    void buildMenus();
    void buildLayout();
    void updateCommands();
    void setStatusCount();
    QTreeWidgetItem* selectedRow() const;
    std::vector<CheckedRow> checkedRows() const;
    // Deletes the selected row's file or moves it to the trash, once the user says Yes.
    void removeRow(FileAction action);
    void removeChecked(FileAction action);
    bool confirm(const QString& text);
    bool confirmRows(const QString& text, const std::vector<CheckedRow>& rows);
    std::optional<std::string> chooseFolder();
    static MoveTarget moveTarget(const std::string& folder, const FileRecord& file);
    // Acts on the checked rows from the last up, so that a removed row moves none still to be
    // done; a move goes into `folder`.
    void actOnCheckedRows(FileAction action, const std::vector<CheckedRow>& rows,
                          const std::optional<std::string>& folder = std::nullopt);
    // The row shows what was done to its file: gone, or at its new path.
    static void showDone(QTreeWidgetItem* row, const FileActionRequest& request,
                         const MoveResult& result);

    BusyState& busy;
    Dialogs& dialogs;
    Settings& settings;
    SearchProgress& progress;
    DesktopOpener& desktop;
    FileActionRunner runner;
    LargestScan scan;
    bool listReady = false; // the list commands wait for the first walk
    BackgroundWork work;
    std::shared_ptr<Walk> walk;
    std::unique_ptr<BusyGuard> operation;
};

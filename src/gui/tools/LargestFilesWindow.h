#pragma once

#include "core/tools/LargestScan.h"

#include <QDialog>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class Application;
class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStatusBar;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
struct ActionLogEntry;
struct ExpectedFile;
struct FileOpResult;
struct LocalDateTime;

// The largest-files remover: lists the largest files of a chosen type under a folder, largest
// first, for the user to delete, recycle or move.
class LargestFilesWindow : public QDialog {
    Q_OBJECT

public:
    explicit LargestFilesWindow(Application& app);
    ~LargestFilesWindow() override;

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

    LargestScan scan; // the table, the type chosen and the counters of the last scan

    void onScanClicked();
    void scanFolder(const std::string& dir);
    void fillRows();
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

    // The full path of a row: the file system's bytes.
    static std::string rowPath(const QTreeWidgetItem* row);
    // What the walk saw of a row's file, for the look at it before acting.
    static ExpectedFile expectedFile(const QTreeWidgetItem* row);

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    struct CheckedRow {
        QTreeWidgetItem* item;
        int64_t index; // its place in the list when the action began
        std::string path;
    };
    // Acts on one checked row; the detail line for the log when it did.
    using RowAction = std::function<std::optional<std::string>(const CheckedRow&)>;

    void setScanControlsEnabled(bool enabled);
    void setStatusCount();
    QTreeWidgetItem* selectedRow() const;
    std::vector<CheckedRow> checkedRows() const;
    bool confirm(const QString& text);
    bool confirmRows(const QString& text, const std::vector<CheckedRow>& rows);
    void tell(const QString& text);
    bool toldWhyNot(const std::string& path, const FileOpResult& result);
    void logEntry(const ActionLogEntry& entry, const LocalDateTime& day);
    void actOnCheckedRows(const std::vector<CheckedRow>& rows, const LocalDateTime& day,
                          std::string header, const RowAction& act);
    std::optional<std::string> chooseFolder();

    Application& app;
};

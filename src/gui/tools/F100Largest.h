#pragma once

#include "core/tools/LargestFiles.h"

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
class TF100LargestFileForm : public QDialog {
    Q_OBJECT

public:
    explicit TF100LargestFileForm(Application& app);
    ~TF100LargestFileForm() override;

    QComboBox* ComboBox1; // table size
    QComboBox* ComboBox2; // file type
    QToolButton* SpeedButton1;
    QPushButton* Button1;
    QPushButton* Button6;
    QPushButton* Button4;
    QPushButton* Button5;
    QPushButton* Button2;
    QPushButton* Button3;
    QTreeWidget* ListView1;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel; // the status bar's one panel
    QMenu* PopupMenu1;
    QAction* OpenFolder1;
    QAction* Delete1;
    QAction* MovetoRecycleBin1;
    QAction* MoveSelected1;
    QMenu* PopupMenu2;
    QAction* Delete2;
    QAction* MovetoRecycleBin2;

    LargestScan scan; // the table, the type chosen and the counters of the last scan

    void Button1Click();
    void ScanFolder(const std::string& dir);
    void FillTopList();
    void FormShow();
    void FormClose();
    void ListView1Change();
    void ListView1MouseDown(const QPoint& globalPos);
    void ListView1DblClick();
    void OpenFolder1Click();
    void Button2Click();
    void Button4Click();
    void Button5Click();
    void Button6Click();
    void SpeedButton1Click();

    // On the selected row.
    void Delete1Click();
    void MovetoRecycleBin1Click();
    void MoveSelected1Click();
    // On the checked rows, the last first.
    void Delete2Click();
    void MovetoRecycleBin2Click();
    void Button3Click();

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

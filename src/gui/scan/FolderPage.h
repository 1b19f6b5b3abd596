#pragma once

#include <QWidget>
#include <string>
#include <vector>

class BusyState;
class Dialogs;
class Settings;
class StatusLine;
class QAction;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QMenu;
class QPushButton;
class QSlider;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;
class QUrl;

// The folder page inside the "Select Folders to Scan Duplicates" dialog: the folders to scan,
// the compare mode and the speed, and "Scan", which hands them to the scan driver.
class FolderPage : public QWidget {
    Q_OBJECT

public:
    FolderPage(Settings& settings, BusyState& busy, Dialogs& dialogs, StatusLine& status,
               QWidget* parent);
    ~FolderPage() override;

    QPushButton* addButton;
    QPushButton* removeButton;
    QPushButton* clearButton;
    QPushButton* cancelButton;
    QPushButton* scanButton;
    QTreeWidget* folderList; // one row per folder; each row holds its path's bytes
    QLabel* compareModeLabel;
    QComboBox* compareModeCombo;
    QLabel* speedLabel;
    QLabel* slowLabel;
    QSlider* speedSlider;
    QLabel* fastLabel;
    QStatusBar* statusBar;
    QLabel* statusPanel; // the status bar's one panel
    QMenu* rowMenu;
    QAction* deleteFolderAction;

    // The listed folders as the file system's bytes, in list order.
    std::vector<std::string> folderRows() const;

    void addBrowsedFolder();
    void addDroppedFolders(const QList<QUrl>& urls);
    void markNotReady();

    void onActivated();
    void onAddClicked();
    void onRemoveClicked();
    void onClearClicked();
    void onCancelClicked();
    void onFolderRowsChanged();
    void onFolderListMousePressed(Qt::MouseButton button, const QPoint& pos,
                                  const QPoint& globalPos);
    void onDeleteFolderTriggered();
    void onCompareModeChosen();
    void onSpeedChanged();

    void onScanClicked();
    void onBusyChanged(bool busy);
    void updateCommands();

signals:
    // "Scan": the listed folders are to be scanned.
    void scanRequested(const std::vector<std::string>& folders);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildButtons();
    void buildListAndOptions();
    void showOptions();
    void appendRow(const std::string& folder);
    void removeRow(QTreeWidgetItem* item);
    void setPageStatus(const QString& text);
    void setMainStatus(const QString& text);
    bool ask(const std::string& question);

    Settings& settings;
    BusyState& busy;
    Dialogs& dialogs;
    StatusLine& status;
    bool scanRequestedHere = false; // until the scan it asked for has ended
    // What the page's own rules allow; a long operation disables the buttons meanwhile.
    struct {
        bool remove = true;
        bool clear = true;
        bool scan = false;
    } allowed;
};

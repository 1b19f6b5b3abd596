#pragma once

#include <QWidget>
#include <string>
#include <vector>

class BusyState;
class Dialogs;
class FolderListEditor;
class Settings;
class StatusLine;
class QComboBox;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QPushButton;
class QSlider;
class QStatusBar;

// The folder page inside the "Select Folders to Scan Duplicates" dialog: the folders to scan,
// the compare mode and the speed, and "Scan", which hands them to the scan driver.
class FolderPage : public QWidget {
    Q_OBJECT

public:
    FolderPage(Settings& settings, BusyState& busy, Dialogs& dialogs, StatusLine& status,
               QWidget* parent);
    ~FolderPage() override;

    // The listed folders as the file system's bytes, in list order.
    std::vector<std::string> folderRows() const;
    // Its dialog became the active window: the options show as stored.
    void windowActivated();

signals:
    // "Scan": the listed folders are to be scanned.
    void scanRequested(const std::vector<std::string>& folders);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QPushButton* addButton;
    QPushButton* removeButton;
    QPushButton* clearButton;
    QPushButton* cancelButton;
    QPushButton* scanButton;
    FolderListEditor* folderList;
    QLabel* compareModeLabel;
    QComboBox* compareModeCombo;
    QLabel* speedLabel;
    QLabel* slowLabel;
    QSlider* speedSlider;
    QLabel* fastLabel;
    QStatusBar* statusBar;
    QLabel* statusPanel; // the status bar's one panel

    void onAddClicked();
    void onRemoveClicked();
    void onClearClicked();
    void onCancelClicked();
    void onFolderRowsChanged();
    void onCompareModeChosen();
    void onSpeedChanged();
    void onScanClicked();
    void onBusyChanged(bool busy);
    void markNotReady();
    void updateCommands();

    void buildButtons();
    void buildListAndOptions();
    void showOptions();
    void setPageStatus(const QString& text);
    void setMainStatus(const QString& text);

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

#pragma once

#include <QWidget>
#include <string>
#include <vector>

class Application;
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
// the compare mode and the speed, and "Scan", which runs the whole duplicate scan.
class TSelectFolderForm : public QWidget {
    Q_OBJECT

public:
    TSelectFolderForm(Application& app, QWidget* parent);
    ~TSelectFolderForm() override;

    QPushButton* BtnAdd;
    QPushButton* BtnRemove;
    QPushButton* BtnClear;
    QPushButton* CancelBtn1;
    QPushButton* OKBtn;
    QTreeWidget* ListView1; // one row per folder; each row holds its path's bytes
    QLabel* Label2;
    QComboBox* ComboBox1;
    QLabel* Label3;
    QLabel* Label5;
    QSlider* TrackBar1;
    QLabel* Label4;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel; // the status bar's one panel
    QMenu* PopupMenu1;
    QAction* DeleteFolder1;

    // The listed folders as the file system's bytes, in list order.
    std::vector<std::string> folderRows() const;

    void AddFileToMenu();
    void HandleDropFiles(const QList<QUrl>& urls);
    void notReadyScan();

    void FormActivate();
    void BtnAddClick();
    void BtnRemoveClick();
    void BtnClearClick();
    void CancelBtn1Click();
    void ListView1Change();
    void ListView1MouseDown(Qt::MouseButton button, const QPoint& pos, const QPoint& globalPos);
    void DeleteFolder1Click();
    void ComboBox1Select();
    void TrackBar1Change();

    // The scan driver.
    void OKBtnClick();
    void StartScan();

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
    void lockForScan();
    void unlockAfterScan();

    Application& app;
};

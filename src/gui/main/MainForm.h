#pragma once

#include <QMainWindow>
#include <functional>

class Application;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QTimer;
class QToolButton;
struct UpgradeDescriptor;

// The main window: toolbar, the embedded result list, the batch buttons, status bar, menus.
// It starts and ends the checksum worker, loads the settings when created and saves them
// when the user confirms the exit.
class TMainForm : public QMainWindow {
    Q_OBJECT

public:
    explicit TMainForm(Application& app);
    ~TMainForm() override;

    QToolBar* ToolBar1;
    QToolButton* StartBtn;
    QToolButton* SettingBtn;
    QToolButton* ChartBtn;
    QToolButton* LogBtn;
    QToolButton* ExitBtn;
    QWidget* Panel1;
    QWidget* Panel2;
    QPushButton* SelectBtn;
    QPushButton* SolveBtn;
    QLabel* StatusPanel; // the one panel of the status bar

    QMenu* File1;
    QAction* FindDuplicates1;
    QAction* ViewChart1;
    QAction* Logging1;
    QMenu* Skin1;
    QAction* Purple1;
    QAction* Black1;
    QAction* Blue1;
    QAction* White1;
    QAction* Green1;
    QAction* Red1;
    QAction* None1;
    QAction* Settings1;
    QAction* Exit1;
    QMenu* ool1; // "Tools"
    QAction* CRCCalculator1;
    QAction* FileFinder1;
    QAction* Largest1;
    QMenu* Help1;
    QAction* Update1;
    QAction* OnlineMenual1;
    QAction* ContactUs1;
    QAction* Ho1;
    QAction* About1;

    QTimer* CheckUpdateTimer; // the one upgrade check after the first show

    // Set by the download dialog just before it closes the window: no prompt, no saving.
    bool closeWithoutAsking = false;
    // The last upgrade check that reached the server found no other version.
    bool isNewestVersion = false;

    void setStatusText(const QString& text);
    QString statusText() const;

    void readIni();
    void writeIni();

    void FormActivate();
    void StartBtnClick();
    void SettingBtnClick();
    void ChartBtnClick();
    void LogBtnClick();
    void SelectBtnClick();
    void SolveBtnClick();
    void CRCCalculator1Click();
    void FileFinder1Click();
    void About1Click();
    void Largest1Click();
    void OnlineMenual1Click();
    void ContactUs1Click();
    void Ho1Click();
    void SkinCommand(int index); // the "Skins" items: 0..5, -1 for "None"
    void Update1Click();
    void CheckUpdateTimerTimer();
    // Asks the server for its version without waiting; `ended` runs once the check has ended,
    // whatever came of it. Does nothing while another upgrade request runs.
    void CheckForUpgrade(std::function<void()> ended = {});

    // An exit confirmed while a long operation ran waits for the operation to unwind.
    bool exitPending() const { return exitState == ExitState::Pending; }
    void FinishExit();

signals:
    // The close went ahead: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    enum class ExitState { Running, Pending, Done };

    void buildToolBar();
    void buildPanels();
    void buildMenus();
    void FormCreate();
    bool FormClose();
    void ShutDown();
    void SkinData1SkinChanged();
    void Offer(const UpgradeDescriptor& descriptor);

    Application& app;
    ExitState exitState = ExitState::Running;
    bool shownBefore = false;
};

#pragma once

#include <QMainWindow>
#include <functional>

class BusyState;
class DesktopOpener;
class Dialogs;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
class QTimer;
class QToolButton;
class ResultModel;
class ResultWindow;
class Settings;
class StatusLine;
class UpgradeCheck;

// The main window: toolbar, the embedded result list, the batch buttons, status bar, menus.
// Its commands ask for the other windows, which it owns; closing it asks whether the program
// is to end.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    MainWindow(Settings& settings, BusyState& busy, StatusLine& status, Dialogs& dialogs,
               DesktopOpener& desktop, UpgradeCheck& upgradeCheck, const ResultModel& results);
    ~MainWindow() override;

    // Set just before an installed upgrade closes the window: no prompt, no saving.
    bool closeWithoutAsking = false;

    // The result list's window, shown in the client panel.
    void showResultWindow(ResultWindow* window);

    // What the status bar shows.
    QString statusText() const;

    void chooseSkin(int index); // the "Skins" items: 0..5, -1 for "None"
    // The end of a scan brings the program to the front.
    void bringToFront();

    // An exit confirmed while a long operation ran waits for the operation to unwind.
    bool exitPending() const { return exitState == ExitState::Pending; }
    void finishExit();

signals:
    void scanFoldersRequested();
    void settingsRequested();
    void scanChartsRequested();
    void logViewerRequested();
    void checkMenuRequested(const QPoint& at);
    void resolveMenuRequested(const QPoint& at);
    void crcCompareRequested();
    void copySearchRequested();
    void aboutRequested();
    void largestFilesRequested();
    // The user confirmed the exit, and no long operation runs any more: the program ends.
    void exitConfirmed();
    // The close went ahead: the program ends.
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    QToolBar* mainToolBar;
    QToolButton* findDuplicatesButton;
    QToolButton* settingsButton;
    QToolButton* chartsButton;
    QToolButton* logButton;
    QToolButton* exitButton;
    QWidget* resultPanel;
    ResultWindow* resultWindow; // the result window in use, in resultPanel
    QWidget* batchPanel;
    QPushButton* batchSelectButton;
    QPushButton* batchResolveButton;
    QLabel* statusLabel; // the one panel of the status bar
    QMenu* fileMenu;
    QAction* findDuplicatesAction;
    QAction* chartsAction;
    QAction* logAction;
    QMenu* skinMenu;
    QAction* purpleSkinAction;
    QAction* blackSkinAction;
    QAction* blueSkinAction;
    QAction* whiteSkinAction;
    QAction* greenSkinAction;
    QAction* redSkinAction;
    QAction* noSkinAction;
    QAction* settingsAction;
    QAction* exitAction;
    QMenu* toolsMenu; // "Tools"
    QAction* crcCompareAction;
    QAction* copySearchAction;
    QAction* largestFilesAction;
    QMenu* helpMenu;
    QAction* checkForUpdatesAction;
    QAction* onlineManualAction;
    QAction* contactUsAction;
    QAction* homePageAction;
    QAction* aboutAction;
    QTimer* upgradeCheckTimer; // the one upgrade check after the first show
    void setStatusText(const QString& text);
    void onActivated();
    void onFindDuplicatesClicked();
    void onSettingsClicked();
    void onChartsClicked();
    void onLogClicked();
    void onBatchSelectClicked();
    void onBatchResolveClicked();
    void onCrcCompareTriggered();
    void onCopySearchTriggered();
    void onAboutTriggered();
    void onLargestFilesTriggered();
    void onOnlineManualTriggered();
    void onContactUsTriggered();
    void onHomePageTriggered();
    void onCheckForUpdatesTriggered();
    void onUpgradeCheckTimerTick();
    void onBusyChanged();
    void onScanFinished();

    enum class ExitState { Running, Pending, Done };

    void buildToolBar();
    void buildPanels();
    void buildMenus();
    bool confirmClose();
    void shutDown();
    void updateCommands();
    void say(const QString& text);

    Settings& settings;
    BusyState& busy;
    Dialogs& dialogs;
    DesktopOpener& desktop;
    UpgradeCheck& upgradeCheck;
    const ResultModel& results;
    ExitState exitState = ExitState::Running;
    bool shownBefore = false;
    bool scanShown = false; // the batch buttons wait for the first scan's rows
};

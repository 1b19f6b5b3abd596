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
class ResultWindow;

// The main window: toolbar, the embedded result list, the batch buttons, status bar, menus.
// It starts and ends the checksum worker, loads the settings when created and saves them
// when the user confirms the exit. It owns every other window.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(Application& app);
    ~MainWindow() override;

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

    // Set just before an installed upgrade closes the window: no prompt, no saving.
    bool closeWithoutAsking = false;

    void setStatusText(const QString& text);
    QString statusText() const;

    void readIni();
    void writeIni();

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
    void chooseSkin(int index); // the "Skins" items: 0..5, -1 for "None"
    void onCheckForUpdatesTriggered();
    void onUpgradeCheckTimerTick();
    void onBusyChanged();
    void onScanFinished();

    // An exit confirmed while a long operation ran waits for the operation to unwind.
    bool exitPending() const { return exitState == ExitState::Pending; }
    void finishExit();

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
    void initialize();
    bool confirmClose();
    void shutDown();
    void onSkinChanged();
    void updateCommands();
    void say(const QString& text);

    Application& app;
    ExitState exitState = ExitState::Running;
    bool shownBefore = false;
    bool scanShown = false; // the batch buttons wait for the first scan's rows
};

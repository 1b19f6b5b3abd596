#pragma once

#include "core/platform/DosDateTime.h"
#include "core/scan/ChecksumWorker.h"
#include "core/settings/AppState.h"
#include "core/settings/IniFile.h"
#include "gui/platform/BackgroundWork.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"

#include <QObject>
#include <QPoint>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class AboutDialog;
class BatchMenus;
class CopySearchWindow;
class CrcCompareWindow;
class FileTypesDialog;
class LargestFilesChartWindow;
class LargestFilesWindow;
class LogViewerWindow;
class MainWindow;
class ProgressWindow;
class RenamePrefixDialog;
class ResultActions;
class ResultList;
class ScanChartWindow;
class ScanDriver;
class ScanFoldersDialog;
class SearchProgress;
class SettingsDialog;
class UpgradeCheck;
class UpgradeClient;
class UpgradeDownloadDialog;
class UpgradeOfferDialog;
class QWidget;
struct LargestCharts;

// The current local date and time, packed as an MS-DOS date-time.
int32_t currentDosDateTime();

// The current local date and time to the second.
LocalDateTime currentLocalDateTime();

// The one application object: program-wide state, the seams to the desktop, the checksum
// worker, the parts the windows share, and the windows. The main window owns every other
// window; a window changes only its own widgets, learns of the application's state from its
// signals and opens another window through it.
class Application : public QObject {
    Q_OBJECT

public:
    Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<DesktopServices> desktop,
                std::function<int32_t()> nowDosDateTime = currentDosDateTime,
                std::function<LocalDateTime()> nowLocal = currentLocalDateTime);
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates every window once, hidden, in the start-up order, the main window first.
    void createWindows();
    const std::vector<QWidget*>& windowsInCreationOrder() const { return creationOrder; }
    MainWindow* mainWindow() const { return mainWindow_.get(); }

    Dialogs& dialogs() { return *dialogs_; }
    int32_t nowDosDateTime() const { return nowDosDateTime_(); }
    // The clock of the action log's stamps and day files.
    LocalDateTime now() const { return nowLocal_(); }

    // One long operation at a time: while one runs, the windows disable the commands that
    // could start another or change the result list, and refuse them.
    bool busy() const { return busy_; }
    // The threads of every long work; a test may wait for them to end.
    WorkThreads& workThreads() { return workThreads_; }

    // Ends every running search at once with what it found (its thread is let go), ends a
    // worker job and a file action, and breaks off an upgrade download.
    void stopSearches();

    // The main window's status bar.
    void setStatusText(const QString& text);

    ResultList& resultList() { return *resultList_; }
    ResultActions& resultActions() { return *resultActions_; }
    ScanDriver& scanDriver() { return *scanDriver_; }
    UpgradeCheck& upgradeCheck() { return *upgradeCheck_; }
    // The progress window, which every search shows and reports to.
    SearchProgress& searchProgress();

    // Opening windows; a window that is open comes to the front.
    void showScanFolders();
    void showSettings();
    // False, and nothing shown, before a scan has fed the charts.
    bool showScanCharts(bool activate = true);
    void showLogViewer();
    void showCrcCompare();
    void showCopySearch();
    void showLargestFiles();
    void showAbout();
    void showRenamePrefix();
    void showFileTypes();
    void showLargestFilesCharts();
    void showLargestFilesCharts(const LargestCharts& charts);
    void closeLargestFilesTools();
    // Reloads the largest-files type lists from the settings file.
    void loadFileTypes();
    void popUpCheckMenu(const QPoint& at);
    void popUpResolveMenu(const QPoint& at);
    void offerUpgrade(const QString& message);
    // False, and the offer stays, while another long operation or upgrade request runs.
    bool startUpgradeDownload();
    // After an installed upgrade: the program ends without asking and without saving.
    void closeForUpgrade();
    void bringMainWindowToFront();

    // Opening with the desktop's own applications; when the desktop cannot, a box over
    // `parent` says so.
    void openUrl(QWidget* parent, const QUrl& url);
    void openPath(QWidget* parent, const std::string& path);
    // The file manager on the file's folder, with the file selected where it can.
    void revealFile(QWidget* parent, const std::string& path);
    void openHomePage(QWidget* parent);

    AppState state;
    std::unique_ptr<IniFile> iniFile; // from readIni to the end of writeIni
    std::unique_ptr<ChecksumWorker> checksumWorker;
    std::unique_ptr<UpgradeClient> upgradeClient;

signals:
    // A long operation started (true) or ended (false).
    void busyChanged(bool busy);
    void statusTextChanged(const QString& text);
    // The last scan's rows are gone; a scan runs.
    void scanStarted();
    // The scan's rows are in place and numbered.
    void scanFinished(const QString& summaryLine);
    // The progress window's Stop, or the exit: the running long operation ends at once.
    void stopRequested();

private:
    friend class BusyGuard;

    void setBusy(bool busy);
    void sayNotOpened(QWidget* parent, const QString& what);
    template <typename Window> Window* create(QWidget* parent);

    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<DesktopServices> desktop_;
    std::function<int32_t()> nowDosDateTime_;
    std::function<LocalDateTime()> nowLocal_;
    bool busy_ = false;
    WorkThreads workThreads_; // ends after every window and before the state they share
    std::unique_ptr<ResultList> resultList_;
    std::unique_ptr<ScanDriver> scanDriver_;
    std::unique_ptr<UpgradeCheck> upgradeCheck_;
    std::unique_ptr<ResultActions> resultActions_;
    std::unique_ptr<MainWindow> mainWindow_; // owns every other window
    std::vector<QWidget*> creationOrder;

    // The windows that others open; the main window owns them.
    SettingsDialog* settings = nullptr;
    ScanFoldersDialog* scanFolders = nullptr;
    BatchMenus* batchMenus = nullptr;
    ScanChartWindow* scanCharts = nullptr;
    CrcCompareWindow* crcCompare = nullptr;
    LogViewerWindow* logViewer = nullptr;
    CopySearchWindow* copySearch = nullptr;
    RenamePrefixDialog* renamePrefix = nullptr;
    UpgradeOfferDialog* upgradeOffer = nullptr;
    UpgradeDownloadDialog* upgradeDownload = nullptr;
    ProgressWindow* progress = nullptr;
    AboutDialog* about = nullptr;
    LargestFilesChartWindow* largestFilesCharts = nullptr;
    LargestFilesWindow* largestFiles = nullptr;
    FileTypesDialog* fileTypes = nullptr;
};

// Marks one long operation as running for its lifetime.
class BusyGuard {
public:
    explicit BusyGuard(Application& app); // requires !app.busy()
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    Application& app;
};

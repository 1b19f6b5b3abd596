#pragma once

#include "core/platform/DosDateTime.h"
#include "core/scan/ChecksumWorker.h"
#include "gui/main/Settings.h"
#include "gui/platform/BackgroundWork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/StatusLine.h"
#include "gui/results/FileActionWindowHost.h"

#include <QObject>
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
class ResultModel;
class ScanChartWindow;
class ScanDriver;
class ScanFoldersDialog;
class SettingsDialog;
class UpgradeCheck;
class UpgradeClient;
class UpgradeDownloadDialog;
class UpgradeOfferDialog;
class QWidget;

// The program: it reads the settings and starts the checksum worker at start, ends the worker
// and writes the settings at the confirmed exit, creates every window once, handing each the
// few parts it uses, and joins the windows up: a command of one that opens another comes here.
// The main window owns every other window.
class Application : public QObject {
    Q_OBJECT

public:
    Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<DesktopServices> desktop,
                LocalClock clock = {});
    ~Application() override;
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates every window once, hidden, in the start-up order, the main window first; the
    // settings are read, and the checksum worker started, as the main window is made.
    void createWindows();
    const std::vector<QWidget*>& windowsInCreationOrder() const { return creationOrder; }
    MainWindow* mainWindow() const { return mainWindow_.get(); }

    // The parts the windows share, for the program's start and for tests.
    Dialogs& dialogs() { return *dialogs_; }
    Settings& settings() { return settings_; }
    BusyState& busyState() { return busy; }
    WorkThreads& workThreads() { return threads; }
    CrcSlot& checksumSlot() { return crc; }
    ChecksumWorker* checksumWorker() const { return checksums.get(); }
    ResultModel& results() { return *results_; }
    ResultActions& resultActions() { return *resultActions_; }
    ScanDriver& scanDriver() { return *scanDriver_; }
    UpgradeClient& upgradeClient() { return *upgradeClient_; }
    UpgradeCheck& upgradeCheck() { return *upgradeCheck_; }

private:
    template <typename Window> Window* created(Window* window);
    FileActionServices fileActionServices();
    void startUp();
    void shutDown();
    void joinUp();
    void offerDownload();
    void closeForUpgrade();

    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<DesktopServices> desktopServices;
    LocalClock clock;
    DesktopOpener desktop;
    Settings settings_;
    BusyState busy;
    StatusLine status;
    CrcSlot crc;
    std::unique_ptr<ChecksumWorker> checksums; // from start-up to the confirmed exit
    WorkThreads threads; // ends after every window and before the state they share
    std::unique_ptr<UpgradeClient> upgradeClient_;
    std::unique_ptr<UpgradeCheck> upgradeCheck_;
    std::unique_ptr<ResultModel> results_;
    std::unique_ptr<ResultActions> resultActions_;
    std::unique_ptr<ScanDriver> scanDriver_;
    std::unique_ptr<MainWindow> mainWindow_; // owns every other window
    std::vector<QWidget*> creationOrder;

    ScanFoldersDialog* scanFolders = nullptr;
    SettingsDialog* settingsDialog = nullptr;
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

#pragma once

#include "core/platform/DosDateTime.h"
#include "core/scan/ChecksumWorker.h"
#include "core/settings/AppState.h"
#include "core/settings/IniFile.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"

#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class MainWindow;
class ExcludedFoldersDialog;
class ResultWindow;
class SettingsDialog;
class ScanFoldersDialog;
class FolderPage;
class BatchMenus;
class ScanChartWindow;
class CrcCompareWindow;
class LogViewerWindow;
class CopySearchWindow;
class MoveToFolderDialog;
class RenamePrefixDialog;
class ProgressWindow;
class AboutDialog;
class LargestFilesChartWindow;
class LargestFilesWindow;
class FileTypesDialog;
class UpgradeOfferDialog;
class UpgradeDownloadDialog;
class UpgradeClient;

// The current local date and time, packed as an MS-DOS date-time.
int32_t currentDosDateTime();

// The current local date and time to the second.
LocalDateTime currentLocalDateTime();

// The one application object: program-wide state, the seams to the desktop, the checksum
// worker and every window. Windows get it by reference and find each other through it.
class Application {
public:
    Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<DesktopServices> desktop,
                std::function<int32_t()> nowDosDateTime = currentDosDateTime,
                std::function<LocalDateTime()> nowLocal = currentLocalDateTime);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Creates every window once, hidden, in the start-up order, the main window first.
    void createWindows();
    const std::vector<QWidget*>& windowsInCreationOrder() const { return creationOrder; }

    Dialogs& dialogs() { return *dialogs_; }
    DesktopServices& desktop() { return *desktop_; }
    int32_t nowDosDateTime() const { return nowDosDateTime_(); }
    // The clock of the action log's stamps and day files.
    LocalDateTime now() const { return nowLocal_(); }

    // Raises every stop flag: a running scan descends no further, a worker job ends, the
    // largest-files scan stops, an upgrade download breaks off.
    void stopSearches();

    // One long operation at a time: while one runs (and pumps events), commands that could
    // start another or change the result list are refused.
    bool busy() const { return busy_; }

    AppState state;
    std::unique_ptr<IniFile> iniFile; // from readIni to the end of writeIni
    std::unique_ptr<ChecksumWorker> checksumWorker;
    std::unique_ptr<UpgradeClient> upgradeClient;

    MainWindow* mainWindow = nullptr;
    ResultWindow* resultWindow = nullptr;                   // owned by the main window's resultPanel
    ExcludedFoldersDialog* excludedFoldersDialog = nullptr; // never shown
    ResultWindow* spareResultWindow = nullptr;              // the second result window, never used
    SettingsDialog* settingsDialog = nullptr;
    ScanFoldersDialog* scanFoldersDialog = nullptr;
    FolderPage* folderPage = nullptr; // the folder page inside scanFoldersDialog
    BatchMenus* batchMenus = nullptr; // owns the batch menus, never shown
    ScanChartWindow* scanChartWindow = nullptr;
    CrcCompareWindow* crcCompareWindow = nullptr;
    LogViewerWindow* logViewerWindow = nullptr;
    CopySearchWindow* copySearchWindow = nullptr;
    MoveToFolderDialog* moveToFolderDialog = nullptr; // never shown
    RenamePrefixDialog* renamePrefixDialog = nullptr;
    UpgradeOfferDialog* upgradeOfferDialog = nullptr;
    UpgradeDownloadDialog* upgradeDownloadDialog = nullptr;
    ProgressWindow* progressWindow = nullptr;
    AboutDialog* aboutDialog = nullptr;
    LargestFilesChartWindow* largestFilesChartWindow = nullptr;
    LargestFilesWindow* largestFilesWindow = nullptr;
    FileTypesDialog* fileTypesDialog = nullptr;

private:
    friend class BusyGuard;

    template <typename Form> Form* create();

    std::unique_ptr<Dialogs> dialogs_;
    std::unique_ptr<DesktopServices> desktop_;
    std::function<int32_t()> nowDosDateTime_;
    std::function<LocalDateTime()> nowLocal_;
    bool busy_ = false;
    std::vector<std::unique_ptr<QWidget>> windows; // creation order; destroyed in reverse
    std::vector<QWidget*> creationOrder;
};

// Marks one long operation as running for its lifetime. An exit confirmed meanwhile is
// carried out once the operation has unwound, from the event loop.
class BusyGuard {
public:
    explicit BusyGuard(Application& app); // requires !app.busy()
    ~BusyGuard();
    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

private:
    Application& app;
};

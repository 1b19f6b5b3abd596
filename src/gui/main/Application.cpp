#include "gui/main/Application.h"

#include "core/platform/DosDateTime.h"
#include "gui/main/AboutDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/SettingsDialog.h"
#include "gui/results/BatchMenus.h"
#include "gui/results/LogViewerWindow.h"
#include "gui/results/MoveToFolderDialog.h"
#include "gui/results/RenamePrefixDialog.h"
#include "gui/results/ResultWindow.h"
#include "gui/results/ScanChartWindow.h"
#include "gui/scan/ExcludedFoldersDialog.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/scan/ScanFoldersDialog.h"
#include "gui/tools/CopySearchWindow.h"
#include "gui/tools/CrcCompareWindow.h"
#include "gui/tools/FileTypesDialog.h"
#include "gui/tools/LargestFilesChartWindow.h"
#include "gui/tools/LargestFilesWindow.h"
#include "gui/upgrade/UpgradeClient.h"
#include "gui/upgrade/UpgradeDownloadDialog.h"
#include "gui/upgrade/UpgradeOfferDialog.h"

#include <QTimer>
#include <cassert>
#include <ctime>

int32_t currentDosDateTime() {
    return dosDateTimeOfFileTime(std::time(nullptr));
}

LocalDateTime currentLocalDateTime() {
    return localDateTimeOf(std::time(nullptr));
}

Application::Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<DesktopServices> desktop,
                         std::function<int32_t()> nowDosDateTime,
                         std::function<LocalDateTime()> nowLocal)
    : upgradeClient(std::make_unique<UpgradeClient>()), dialogs_(std::move(dialogs)),
      desktop_(std::move(desktop)), nowDosDateTime_(std::move(nowDosDateTime)),
      nowLocal_(std::move(nowLocal)) {}

Application::~Application() {
    // Later windows may be children of earlier ones; a child deleted first leaves its parent.
    while (!windows.empty()) {
        windows.pop_back();
    }
}

template <typename Form> Form* Application::create() {
    auto form = std::make_unique<Form>(*this);
    Form* raw = form.get();
    creationOrder.push_back(raw);
    windows.push_back(std::move(form));
    return raw;
}

void Application::createWindows() {
    mainWindow = create<MainWindow>();
    excludedFoldersDialog = create<ExcludedFoldersDialog>();
    spareResultWindow = create<ResultWindow>();
    spareResultWindow->setObjectName("spareResultWindow");
    settingsDialog = create<SettingsDialog>();
    scanFoldersDialog = create<ScanFoldersDialog>();
    batchMenus = create<BatchMenus>();
    scanChartWindow = create<ScanChartWindow>();
    crcCompareWindow = create<CrcCompareWindow>();
    logViewerWindow = create<LogViewerWindow>();
    copySearchWindow = create<CopySearchWindow>();
    moveToFolderDialog = create<MoveToFolderDialog>();
    renamePrefixDialog = create<RenamePrefixDialog>();
    upgradeOfferDialog = create<UpgradeOfferDialog>();
    upgradeDownloadDialog = create<UpgradeDownloadDialog>();
    progressWindow = create<ProgressWindow>();
    aboutDialog = create<AboutDialog>();
    largestFilesChartWindow = create<LargestFilesChartWindow>();
    largestFilesWindow = create<LargestFilesWindow>();
    fileTypesDialog = create<FileTypesDialog>();
}

void Application::stopSearches() {
    state.largestScanStopRequested = true;
    {
        std::lock_guard lock(state.crc.mutex);
        state.crc.requestRaised.store(false, std::memory_order_release);
    }
    state.crc.changed.notify_all();
    state.scan.scanStopped = true;
    if (upgradeDownloadDialog) {
        upgradeDownloadDialog->cancelDownload();
    }
}

BusyGuard::BusyGuard(Application& app) : app(app) {
    assert(!app.busy_);
    app.busy_ = true;
}

BusyGuard::~BusyGuard() {
    app.busy_ = false;
    if (app.mainWindow && app.mainWindow->exitPending()) {
        MainWindow* form = app.mainWindow;
        QTimer::singleShot(0, form, [form] { form->finishExit(); });
    }
}

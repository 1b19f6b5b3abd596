#include "gui/main/Application.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/PathText.h"
#include "core/upgrade/ProgramInfo.h"
#include "gui/main/AboutDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/SettingsDialog.h"
#include "gui/platform/FileNameText.h"
#include "gui/results/BatchMenus.h"
#include "gui/results/LogViewerWindow.h"
#include "gui/results/MoveToFolderDialog.h"
#include "gui/results/RenamePrefixDialog.h"
#include "gui/results/ResultActions.h"
#include "gui/results/ResultList.h"
#include "gui/results/ResultWindow.h"
#include "gui/results/ScanChartWindow.h"
#include "gui/scan/ExcludedFoldersDialog.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/scan/ScanDriver.h"
#include "gui/scan/ScanFoldersDialog.h"
#include "gui/tools/CopySearchWindow.h"
#include "gui/tools/CrcCompareWindow.h"
#include "gui/tools/FileTypesDialog.h"
#include "gui/tools/LargestFilesChartWindow.h"
#include "gui/tools/LargestFilesWindow.h"
#include "gui/upgrade/UpgradeCheck.h"
#include "gui/upgrade/UpgradeClient.h"
#include "gui/upgrade/UpgradeDownloadDialog.h"
#include "gui/upgrade/UpgradeOfferDialog.h"

#include <QMenu>
#include <QPointer>
#include <cassert>
#include <ctime>

int32_t currentDosDateTime() {
    return dosDateTimeOfFileTime(std::time(nullptr));
}

LocalDateTime currentLocalDateTime() {
    return localDateTimeOf(std::time(nullptr));
}

namespace {

void bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

Application::Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<DesktopServices> desktop,
                         std::function<int32_t()> nowDosDateTime,
                         std::function<LocalDateTime()> nowLocal)
    : upgradeClient(std::make_unique<UpgradeClient>()), dialogs_(std::move(dialogs)),
      desktop_(std::move(desktop)), nowDosDateTime_(std::move(nowDosDateTime)),
      nowLocal_(std::move(nowLocal)), resultList_(std::make_unique<ResultList>(*this)),
      scanDriver_(std::make_unique<ScanDriver>(*this)),
      upgradeCheck_(std::make_unique<UpgradeCheck>(*this)) {}

// The main window goes first, and every window with it; the parts they use go after them.
Application::~Application() {
    mainWindow_.reset();
}

template <typename Window> Window* Application::create(QWidget* parent) {
    auto* window = new Window(*this, parent);
    creationOrder.push_back(window);
    return window;
}

void Application::createWindows() {
    mainWindow_ = std::make_unique<MainWindow>(*this);
    creationOrder.push_back(mainWindow_.get());
    QWidget* owner = mainWindow_.get();
    create<ExcludedFoldersDialog>(owner);
    // The second result window: a window of its own that nothing shows.
    auto* spare = create<ResultWindow>(owner);
    spare->setWindowFlag(Qt::Window);
    spare->setObjectName("spareResultWindow");
    settings = create<SettingsDialog>(owner);
    scanFolders = create<ScanFoldersDialog>(owner);
    batchMenus = create<BatchMenus>(owner);
    scanCharts = create<ScanChartWindow>(owner);
    crcCompare = create<CrcCompareWindow>(owner);
    logViewer = create<LogViewerWindow>(owner);
    copySearch = create<CopySearchWindow>(owner);
    create<MoveToFolderDialog>(owner);
    renamePrefix = create<RenamePrefixDialog>(owner);
    upgradeOffer = create<UpgradeOfferDialog>(owner);
    upgradeDownload = create<UpgradeDownloadDialog>(owner);
    progress = create<ProgressWindow>(owner);
    about = create<AboutDialog>(owner);
    largestFilesCharts = create<LargestFilesChartWindow>(owner);
    largestFiles = create<LargestFilesWindow>(owner);
    fileTypes = create<FileTypesDialog>(largestFiles);
    resultActions_ = std::make_unique<ResultActions>(*this, mainWindow_->resultWindow);
}

void Application::stopSearches() {
    scanDriver_->stop();
    largestFiles->stopWalk();
    copySearch->stopSearch();
    crcCompare->stop();
    {
        std::lock_guard lock(state.crc.mutex);
        state.crc.requestRaised.store(false, std::memory_order_release);
    }
    state.crc.changed.notify_all();
    state.scan.scanStopped = true;
    if (upgradeDownload) {
        upgradeDownload->cancelDownload();
    }
    emit stopRequested();
}

SearchProgress& Application::searchProgress() {
    return *progress;
}

void Application::setStatusText(const QString& text) {
    emit statusTextChanged(text);
}

void Application::setBusy(bool busy) {
    busy_ = busy;
    emit busyChanged(busy);
}

void Application::showScanFolders() {
    bringToFront(scanFolders);
}

void Application::showSettings() {
    bringToFront(settings);
}

bool Application::showScanCharts(bool activate) {
    if (!scanCharts->hasChart()) {
        return false;
    }
    scanCharts->show();
    scanCharts->raise();
    if (activate) {
        scanCharts->activateWindow();
    }
    return true;
}

void Application::showLogViewer() {
    bringToFront(logViewer);
}

void Application::showCrcCompare() {
    bringToFront(crcCompare);
}

void Application::showCopySearch() {
    bringToFront(copySearch);
}

void Application::showLargestFiles() {
    bringToFront(largestFiles);
}

void Application::showAbout() {
    bringToFront(about);
}

void Application::showRenamePrefix() {
    bringToFront(renamePrefix);
}

void Application::showFileTypes() {
    bringToFront(fileTypes);
}

void Application::showLargestFilesCharts() {
    largestFilesCharts->show();
    largestFilesCharts->raise();
}

void Application::showLargestFilesCharts(const LargestCharts& charts) {
    largestFilesCharts->setCharts(charts);
    largestFilesCharts->show();
}

void Application::closeLargestFilesTools() {
    fileTypes->close();
    largestFilesCharts->close();
}

void Application::loadFileTypes() {
    fileTypes->loadPages();
}

void Application::popUpCheckMenu(const QPoint& at) {
    batchMenus->checkMenu->popup(at);
}

void Application::popUpResolveMenu(const QPoint& at) {
    batchMenus->resolveMenu->popup(at);
}

void Application::offerUpgrade(const QString& message) {
    bringToFront(upgradeOffer);
    upgradeOffer->setMessage(message);
}

bool Application::startUpgradeDownload() {
    if (!upgradeDownload->canDownload()) {
        return false;
    }
    upgradeOffer->close();
    bringToFront(upgradeDownload);
    upgradeDownload->download();
    return true;
}

void Application::closeForUpgrade() {
    mainWindow_->closeWithoutAsking = true;
    mainWindow_->close();
}

void Application::bringMainWindowToFront() {
    if (mainWindow_->isMinimized()) {
        mainWindow_->showNormal();
    }
    mainWindow_->raise();
    mainWindow_->activateWindow();
}

void Application::openUrl(QWidget* parent, const QUrl& url) {
    if (!desktop_->openUrl(url)) {
        sayNotOpened(parent, url.toString());
    }
}

void Application::openPath(QWidget* parent, const std::string& path) {
    if (!desktop_->openPath(path)) {
        sayNotOpened(parent, fileNameText(path));
    }
}

// The file manager falls back to the file's folder: the box names the folder.
void Application::revealFile(QWidget* parent, const std::string& path) {
    desktop_->revealFile(path, [this, window = QPointer<QWidget>(parent), path] {
        sayNotOpened(window, fileNameText(folderPart(path)));
    });
}

void Application::openHomePage(QWidget* parent) {
    openUrl(parent, QUrl(QString::fromLatin1(kServerAddress)));
}

void Application::sayNotOpened(QWidget* parent, const QString& what) {
    dialogs_->message(parent, QStringLiteral("Ferrowind"), "Could not open " + what + ".",
                      Dialogs::Buttons::Ok, Dialogs::Icon::Information);
}

BusyGuard::BusyGuard(Application& app) : app(app) {
    assert(!app.busy_);
    app.setBusy(true);
}

BusyGuard::~BusyGuard() {
    app.setBusy(false);
}

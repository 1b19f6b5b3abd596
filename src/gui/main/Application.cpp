#include "gui/main/Application.h"

#include "core/upgrade/ProgramInfo.h"
#include "gui/main/AboutDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/main/SettingsDialog.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/Skins.h"
#include "gui/results/BatchMenus.h"
#include "gui/results/LogViewerWindow.h"
#include "gui/results/MoveToFolderDialog.h"
#include "gui/results/RenamePrefixDialog.h"
#include "gui/results/ResultActions.h"
#include "gui/results/ResultModel.h"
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

namespace {

const QString kTitle = QStringLiteral("Ferrowind");

void bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

Application::Application(std::unique_ptr<Dialogs> dialogs, std::unique_ptr<DesktopServices> desktop,
                         LocalClock clock)
    : dialogs_(std::move(dialogs)), desktopServices(std::move(desktop)), clock(std::move(clock)),
      desktop(*desktopServices, *dialogs_), upgradeClient_(std::make_unique<UpgradeClient>()),
      upgradeCheck_(std::make_unique<UpgradeCheck>(*upgradeClient_, settings_)),
      results_(std::make_unique<ResultModel>(busy, status)) {
    // Whatever runs is stopped, the checksum worker's job among them.
    connect(&busy, &BusyState::stopRequested, this, [this] {
        {
            std::lock_guard lock(crc.mutex);
            crc.requestRaised.store(false, std::memory_order_release);
        }
        crc.changed.notify_all();
    });
}

// The main window goes first, and every window with it; the parts they use go after them.
Application::~Application() {
    mainWindow_.reset();
}

template <typename Window> Window* Application::created(Window* window) {
    creationOrder.push_back(window);
    return window;
}

FileActionServices Application::fileActionServices() {
    return {*dialogs_, busy, settings_, clock, *progress, threads};
}

// As the main window's creation does it: the settings, with the skin they hold, and the
// checksum worker, before any other window exists.
void Application::startUp() {
    const std::string failure = settings_.read(clock.dosNow());
    if (!failure.empty()) {
        dialogs_->message(
            mainWindow_.get(), kTitle,
            QStringLiteral("The settings file \"") + fileNameText(settings_.file().fileName()) +
                QStringLiteral("\" was not read: ") + QString::fromStdString(failure) +
                QStringLiteral(".\nThe program starts with the default "
                               "settings and leaves that file as it is."),
            Dialogs::Buttons::Ok, Dialogs::Icon::None);
    }
    if (settings_.values().flags.skinIndex != -1) {
        mainWindow_->chooseSkin(settings_.values().flags.skinIndex);
    }
    checksums = std::make_unique<ChecksumWorker>(crc);
}

// The settings first: ending the worker waits for a read that a hung disk may hold.
void Application::shutDown() {
    try {
        settings_.write();
    } catch (const std::exception&) {
        // The exit goes on; the settings file is left as it was.
    }
    checksums->terminate();
    checksums.reset();
}

void Application::createWindows() {
    mainWindow_ = std::make_unique<MainWindow>(settings_, busy, status, *dialogs_, desktop,
                                               *upgradeCheck_, *results_);
    creationOrder.push_back(mainWindow_.get());
    QWidget* owner = mainWindow_.get();
    startUp();
    // The result list's actions show a long move in the progress window, so that window is
    // made first; it keeps its place in the start-up order below.
    progress = new ProgressWindow(busy, owner);
    resultActions_ = std::make_unique<ResultActions>(fileActionServices(), *results_, owner);
    mainWindow_->showResultWindow(
        new ResultWindow(*results_, *resultActions_, desktop, busy, owner));
    created(new ExcludedFoldersDialog(owner));
    // The second result window: a window of its own that nothing shows.
    auto* spare = created(new ResultWindow(*results_, *resultActions_, desktop, busy, owner));
    spare->setWindowFlag(Qt::Window);
    spare->setObjectName("spareResultWindow");
    settingsDialog = created(new SettingsDialog(settings_, busy, *dialogs_, clock, owner));
    scanFolders = created(new ScanFoldersDialog(settings_, busy, *dialogs_, status, owner));
    batchMenus =
        created(new BatchMenus(*results_, *resultActions_, settings_, busy, *dialogs_, owner));
    scanCharts = created(new ScanChartWindow(*results_, settings_, busy, *progress, owner));
    crcCompare = created(new CrcCompareWindow(busy, *dialogs_, crc, threads, owner));
    logViewer = created(new LogViewerWindow(settings_, *dialogs_, threads, owner));
    copySearch = created(
        new CopySearchWindow(busy, *dialogs_, desktop, status, *progress, crc, threads, owner));
    created(new MoveToFolderDialog(owner));
    renamePrefix = created(new RenamePrefixDialog(*resultActions_, busy, *dialogs_, owner));
    upgradeOffer = created(new UpgradeOfferDialog(*upgradeClient_, *upgradeCheck_, busy, owner));
    upgradeDownload = created(new UpgradeDownloadDialog(*upgradeClient_, *upgradeCheck_, settings_,
                                                        busy, *dialogs_, owner));
    created(progress);
    about = created(new AboutDialog(desktop, owner));
    largestFilesCharts = created(new LargestFilesChartWindow(owner));
    largestFiles = created(new LargestFilesWindow(fileActionServices(), desktop, owner));
    fileTypes = created(new FileTypesDialog(settings_, *dialogs_, largestFiles));
    scanDriver_ = std::make_unique<ScanDriver>(settings_, *results_, *progress, busy, status,
                                               *dialogs_, owner, crc, threads);
    joinUp();
}

// A command of one window that opens another.
void Application::joinUp() {
    MainWindow* main = mainWindow_.get();
    connect(main, &MainWindow::scanFoldersRequested, this, [this] { bringToFront(scanFolders); });
    connect(main, &MainWindow::settingsRequested, this, [this] { bringToFront(settingsDialog); });
    connect(main, &MainWindow::scanChartsRequested, this, [this] { bringToFront(scanCharts); });
    connect(main, &MainWindow::logViewerRequested, this, [this] { bringToFront(logViewer); });
    connect(main, &MainWindow::checkMenuRequested, batchMenus, &BatchMenus::popUpCheckMenu);
    connect(main, &MainWindow::resolveMenuRequested, batchMenus, &BatchMenus::popUpResolveMenu);
    connect(main, &MainWindow::crcCompareRequested, this, [this] { bringToFront(crcCompare); });
    connect(main, &MainWindow::copySearchRequested, this, [this] { bringToFront(copySearch); });
    connect(main, &MainWindow::aboutRequested, this, [this] { bringToFront(about); });
    connect(main, &MainWindow::largestFilesRequested, this, [this] { bringToFront(largestFiles); });
    connect(main, &MainWindow::exitConfirmed, this, &Application::shutDown);

    connect(scanFolders, &ScanFoldersDialog::scanRequested, scanDriver_.get(), &ScanDriver::run);
    // The end of a scan brings the program to the front, with the charts when the user wants
    // them after every scan.
    connect(scanDriver_.get(), &ScanDriver::finished, this, [this] {
        mainWindow_->bringToFront();
        if (settings_.values().flags.showChart) {
            scanCharts->show();
            scanCharts->raise();
        }
    });
    connect(batchMenus, &BatchMenus::renamePrefixRequested, this,
            [this] { bringToFront(renamePrefix); });

    connect(largestFiles, &LargestFilesWindow::chartsRequested, largestFilesCharts,
            [this](const LargestCharts& charts) {
                largestFilesCharts->setCharts(charts);
                largestFilesCharts->show();
            });
    connect(largestFiles, &LargestFilesWindow::chartsShowRequested, largestFilesCharts, [this] {
        largestFilesCharts->show();
        largestFilesCharts->raise();
    });
    connect(largestFiles, &LargestFilesWindow::fileTypesRequested, this,
            [this] { bringToFront(fileTypes); });
    connect(largestFiles, &LargestFilesWindow::closing, this, [this] {
        fileTypes->close();
        largestFilesCharts->close();
    });

    connect(upgradeCheck_.get(), &UpgradeCheck::upgradeOffered, this,
            [this](const QString& message) {
                bringToFront(upgradeOffer);
                upgradeOffer->setMessage(message);
            });
    connect(upgradeOffer, &UpgradeOfferDialog::downloadRequested, this,
            &Application::offerDownload);
    connect(upgradeDownload, &UpgradeDownloadDialog::installed, this,
            &Application::closeForUpgrade);
}

// While another long operation or upgrade request runs, the offer stays.
void Application::offerDownload() {
    if (!upgradeDownload->canDownload()) {
        return;
    }
    upgradeOffer->close();
    bringToFront(upgradeDownload);
    upgradeDownload->download();
}

// After an installed upgrade: the program ends without asking and without saving.
void Application::closeForUpgrade() {
    mainWindow_->closeWithoutAsking = true;
    mainWindow_->close();
}

#include "gui/scan/ScanDriver.h"

#include "core/platform/Memory.h"
#include "core/scan/FolderListRules.h"
#include "core/scan/FolderWalk.h"
#include "core/scan/OperationFailure.h"
#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/LocaleText.h"
#include "gui/results/ResultList.h"
#include "gui/scan/SearchProgress.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTime>
#include <QTimer>
#include <cstdlib>
#include <optional>

ScanDriver::ScanDriver(Application& app) : app(app) {
    elapsedTimer = new QTimer(this);
    elapsedTimer->setObjectName("elapsedTimer");
    elapsedTimer->setInterval(1000);
    connect(elapsedTimer, &QTimer::timeout, this, &ScanDriver::onElapsedTimerTick);
}

ScanDriver::~ScanDriver() = default;

void ScanDriver::run(const std::vector<std::string>& folders) {
    if (app.busy()) {
        return;
    }
    BusyGuard operation(app);
    start();
    // skipHiddenFiles is the saved option: an unsaved tick in an open settings dialog does not
    // count. The scan keeps to the options it started with, whatever is saved meanwhile.
    const ScanOptions taken = app.state.options;
    SearchProgress& progress = app.searchProgress();
    progress.showSearch(QString::fromStdString(modeLine(taken.compareMode, taken.scanSpeed)));
    const std::optional<std::string> failure = runCatching([&] {
        FolderWalk walk(taken, app.state.scan, app.state.crc, progress, afterListing);
        for (const size_t row : rowsToScan(folders)) {
            walk.scanTopFolder(folders[row]);
        }
    }); // the distinct files go with the walk
    const ScanCounters& counters = app.state.scan.counters;
    finish(QString::fromStdString(summaryLine(taken.compareMode, counters.scannedCount,
                                              counters.duplicateCount, counters.groupCount)));
    progress.hideSearch();
    if (failure) {
        app.dialogs().message(app.mainWindow(), QStringLiteral("Ferrowind"),
                              QString::fromStdString("The scan could not go on: " + *failure +
                                                     ". The duplicates found so far are listed."),
                              Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
}

void ScanDriver::start() {
    // The name filter's hint shows the last rows whole before they go.
    emit app.scanStarted();
    // The list lets go of the records before they are freed.
    app.resultList().clear();
    resetScanResults(app.state.scan);
    app.setStatusText(QString());
    ScanCounters& counters = app.state.scan.counters;
    counters.elapsedSeconds = 0;
    counters.elapsedText = "0:00:00";
    elapsedTimer->start();
}

void ScanDriver::finish(const QString& summaryLine) {
    elapsedTimer->stop();
    app.resultList().showNewScanResult();
    emit app.scanFinished(summaryLine);
    trimMemory();
    QCoreApplication::processEvents();
    app.bringMainWindowToFront();
    if (app.state.flags.showChart) {
        app.showScanCharts(false);
    }
}

void ScanDriver::onElapsedTimerTick() {
    ScanCounters& counters = app.state.scan.counters;
    ++counters.elapsedSeconds;
    counters.elapsedText =
        secondsToTimeText(static_cast<int32_t>(static_cast<uint32_t>(counters.elapsedSeconds)))
            .toStdString();
}

QString ScanDriver::secondsToTimeText(int32_t seconds) {
    // The time of day of seconds / 86400 days; a negative count shows its distance from
    // midnight, as a date-time before day 0 does.
    const int secondsOfDay = static_cast<int>(std::llabs(static_cast<int64_t>(seconds) % 86400));
    return QLocale().toString(QTime(0, 0).addSecs(secondsOfDay), longTimeFormat());
}

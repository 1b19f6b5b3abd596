#include "gui/scan/ScanDriver.h"

#include "core/platform/Memory.h"
#include "core/scan/DuplicateScan.h"
#include "core/scan/ListedFolderRules.h"
#include "core/scan/OperationFailure.h"
#include "gui/main/Settings.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/StatusLine.h"
#include "gui/results/ResultModel.h"
#include "gui/scan/ProgressRelay.h"
#include "gui/scan/SearchProgress.h"

#include <QLocale>
#include <QTime>
#include <QTimer>
#include <cstdlib>

// What the scan's thread has of its own: nothing of it is the windows'.
struct ScanDriver::Job {
    ScanOptions options;
    std::vector<std::string> folders;
    WalkTestHooks hooks;
    CrcSlot& crc; // the application's: its worker outlives every thread of a scan
    ScanResults results;
};

ScanDriver::ScanDriver(const Settings& settings, ResultModel& results, SearchProgress& progress,
                       BusyState& busy, StatusLine& status, Dialogs& dialogs, QWidget* dialogParent,
                       CrcSlot& crc, WorkThreads& threads)
    : settings(settings), results(results), progress(progress), busy(busy), status(status),
      dialogs(dialogs), dialogParent(dialogParent), crc(crc), work(threads) {
    elapsedTimer = new QTimer(this);
    elapsedTimer->setObjectName("elapsedTimer");
    elapsedTimer->setInterval(1000);
    connect(elapsedTimer, &QTimer::timeout, this, &ScanDriver::showCounts);
    connect(&busy, &BusyState::stopRequested, this, &ScanDriver::stop);
}

ScanDriver::~ScanDriver() = default;

void ScanDriver::run(const std::vector<std::string>& folders) {
    if (busy.busy()) {
        return;
    }
    operation = std::make_unique<BusyGuard>(busy);
    start();
    // skipHiddenFiles is the saved option: an unsaved tick in an open settings dialog does not
    // count. The scan keeps to the options it started with, whatever is saved meanwhile.
    job = std::make_shared<Job>(settings.values().options, std::vector<std::string>(), testHooks,
                                crc);
    for (const size_t row : rowsToScan(folders)) {
        job->folders.push_back(folders[row]);
    }
    resetScanResults(job->results);
    progress.showSearch(
        QString::fromStdString(modeLine(job->options.compareMode, job->options.scanSpeed)));
    work.start([job = job, this](const WorkReplies& replies) {
        ProgressRelay relay(replies, *this);
        const std::optional<std::string> failure = runCatching([&] {
            DuplicateScan walk(job->options, job->results, job->crc, relay, job->hooks);
            for (const std::string& folder : job->folders) {
                walk.scanTopFolder(folder);
            }
        }); // the distinct files go with the walk
        replies.post([this, failure] { end(failure); });
    });
}

void ScanDriver::stop() {
    if (job) {
        job->results.scanStopped = true;
        end(std::nullopt);
    }
}

void ScanDriver::start() {
    results.beginScan();
    status.show(QString());
    startedAt = clock();
    lastCounts.clear();
    elapsedTimer->start();
}

// What the scan found so far is the result, whether its thread is still inside a system call
// or not: anything it finds later is dropped.
void ScanDriver::end(const std::optional<std::string>& failure) {
    DuplicateList found;
    ScanCounters counters;
    takeScanResults(job->results, found, counters);
    const CompareMode mode = job->options.compareMode;
    job.reset();
    work.letGo();
    elapsedTimer->stop();
    results.takeScan(
        std::move(found), counters,
        QString::fromStdString(summaryLine(mode, counters.scannedCount, counters.duplicateCount,
                                           counters.groupCount)));
    trimMemory();
    emit finished();
    progress.hideSearch();
    operation.reset();
    if (failure) {
        dialogs.message(dialogParent, QStringLiteral("Ferrowind"),
                        QString::fromStdString("The scan could not go on: " + *failure +
                                               ". The duplicates found so far are listed."),
                        Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
}

void ScanDriver::setStatusText(const std::string& text) {
    progress.setStatusText(text);
}

void ScanDriver::setCountsText(const std::string& text) {
    lastCounts = text;
    showCounts();
}

void ScanDriver::setProgress(int percent) {
    progress.setProgress(percent);
}

void ScanDriver::showCounts() {
    progress.setCountsText(lastCounts + elapsedText().toStdString());
}

QString ScanDriver::elapsedText() const {
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(clock() - startedAt);
    return secondsToTimeText(static_cast<int32_t>(seconds.count()));
}

QString ScanDriver::secondsToTimeText(int32_t seconds) {
    // The time of day of seconds / 86400 days; a negative count shows its distance from
    // midnight, as a date-time before day 0 does.
    const int secondsOfDay = static_cast<int>(std::llabs(static_cast<int64_t>(seconds) % 86400));
    return QLocale().toString(QTime(0, 0).addSecs(secondsOfDay), longTimeFormat());
}

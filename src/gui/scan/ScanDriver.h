#pragma once

#include "core/scan/FolderWalker.h"
#include "core/scan/ProgressListener.h"
#include "core/settings/ScanOptions.h"
#include "gui/platform/BackgroundWork.h"

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class BusyGuard;
class BusyState;
class Dialogs;
class QTimer;
class QWidget;
class ResultModel;
class SearchProgress;
class Settings;
class StatusLine;
struct CrcSlot;

// Runs one whole duplicate scan as one long operation: frees the last scan's result, walks
// the listed folders on a thread of its own with the progress window shown, shows the scan's
// time, and hands the result to the result list.
class ScanDriver : public QObject, private ProgressListener {
    Q_OBJECT

public:
    // With the options of `settings`; large files are checksummed by the worker of `crc`; a
    // scan that cannot go on says so in a box over `dialogParent`.
    ScanDriver(const Settings& settings, ResultModel& results, SearchProgress& progress,
               BusyState& busy, StatusLine& status, Dialogs& dialogs, QWidget* dialogParent,
               CrcSlot& crc, WorkThreads& threads);
    ~ScanDriver() override;

    // Starts a scan of the folders with the options' compare mode and speed and returns at
    // once. Nothing while another long operation runs.
    void run(const std::vector<std::string>& folders);
    // Ends a running scan at once with what it has found; its thread is let go. Also on the
    // busy notice's Stop.
    void stop();

    using Clock = std::chrono::steady_clock;
    // The scan's time is read from this clock; a test may fix it.
    std::function<Clock::time_point()> clock = Clock::now;
    WalkTestHooks testHooks;

    static QString secondsToTimeText(int32_t seconds);

signals:
    // The scan's rows are in the result list.
    void finished();

private:
    QTimer* elapsedTimer; // shows the scan's time in the counts line each second

    // The time since the scan started, as the counts line shows it.
    QString elapsedText() const;

    struct Job;

    void start();
    void end(const std::optional<std::string>& failure);
    void showCounts();

    // What the scan's thread reports, on the GUI thread.
    void setStatusText(const std::string& text) override;
    void setCountsText(const std::string& text) override;
    void setProgress(int percent) override;

    const Settings& settings;
    ResultModel& results;
    SearchProgress& progress;
    BusyState& busy;
    StatusLine& status;
    Dialogs& dialogs;
    QWidget* dialogParent;
    CrcSlot& crc;
    BackgroundWork work;
    std::shared_ptr<Job> job;
    std::unique_ptr<BusyGuard> operation;
    Clock::time_point startedAt;
    std::string lastCounts;
};

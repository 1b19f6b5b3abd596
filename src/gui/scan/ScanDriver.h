#pragma once

#include "core/scan/FolderWalker.h"
#include "core/scan/ScanHost.h"
#include "core/scan/ScanOptions.h"
#include "gui/platform/BackgroundWork.h"

#include <QObject>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class Application;
class BusyGuard;
class QTimer;

// Runs one whole duplicate scan as one long operation: frees the last scan's result, walks
// the listed folders on a thread of its own with the progress window shown, shows the scan's
// time, and publishes the result to the windows through the application's signals.
class ScanDriver : public QObject, private ScanHost {
    Q_OBJECT

public:
    explicit ScanDriver(Application& app);
    ~ScanDriver() override;

    // Starts a scan of the folders with the options' compare mode and speed and returns at
    // once. Nothing while another long operation runs.
    void run(const std::vector<std::string>& folders);
    // Ends a running scan at once with what it has found; its thread is let go.
    void stop();

    using Clock = std::chrono::steady_clock;
    // The scan's time is read from this clock; a test may fix it.
    std::function<Clock::time_point()> clock = Clock::now;
    QTimer* elapsedTimer; // shows the scan's time in the counts line each second
    WalkTestHooks testHooks;

    static QString secondsToTimeText(int32_t seconds);
    // The time since the scan started, as the counts line shows it.
    QString elapsedText() const;

private:
    struct Job;

    void start();
    void end(const std::optional<std::string>& failure);
    void publish(CompareMode mode);
    void showCounts();

    // What the scan's thread reports, on the GUI thread.
    void setStatusText(const std::string& text) override;
    void setCountsText(const std::string& text) override;
    void setProgress(int percent) override;
    void debugTrace(const std::string& text) override;

    Application& app;
    BackgroundWork work;
    std::shared_ptr<Job> job;
    std::unique_ptr<BusyGuard> operation;
    Clock::time_point startedAt;
    std::string lastCounts;
};

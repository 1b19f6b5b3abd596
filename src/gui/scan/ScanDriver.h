#pragma once

#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class Application;
class QTimer;

// Runs one whole duplicate scan as one long operation: frees the last scan's result, walks
// the listed folders with the progress window shown, counts the scan's time, and publishes
// the result to the windows through the application's signals.
class ScanDriver : public QObject {
    Q_OBJECT

public:
    explicit ScanDriver(Application& app);
    ~ScanDriver() override;

    QTimer* elapsedTimer; // counts the scan's seconds
    // For tests, as FolderWalk's.
    std::function<void(const std::string& folder)> afterListing;

    // Scans the folders with the options' compare mode and speed. Nothing while another long
    // operation runs.
    void run(const std::vector<std::string>& folders);

    void onElapsedTimerTick();
    static QString secondsToTimeText(int32_t seconds);

private:
    void start();
    void finish(const QString& summaryLine);

    Application& app;
};

#pragma once

#include "core/scan/ProgressListener.h"
#include "gui/platform/BackgroundWork.h"

#include <QDialog>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class BusyState;
class Dialogs;
struct CrcSlot;
class BusyGuard;
class PathEdit;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class QUrl;

// "File CRC Compare Tool": whether two files have the same content. The files are looked at
// and checksummed on a thread of the compare's own; the window shows its progress and result.
class CrcCompareWindow : public QDialog, private ProgressListener {
    Q_OBJECT

public:
    // The files are checksummed by the worker of `crc`.
    CrcCompareWindow(BusyState& busy, Dialogs& dialogs, CrcSlot& crc, WorkThreads& threads,
                     QWidget* parent);
    ~CrcCompareWindow() override;

    // Called on the compare's thread once file 1's or file 2's checksum is in; a test holds
    // the compare there.
    std::function<void(int fileNumber)> afterChecksumHook;

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    QLabel* firstFileLabel;
    PathEdit* firstFileEdit;
    QToolButton* firstFileBrowseButton;
    QLabel* secondFileLabel;
    PathEdit* secondFileEdit;
    QToolButton* secondFileBrowseButton;
    QWidget* busyAnimation;
    QPushButton* compareButton; // "Compare"
    QPushButton* stopButton;    // "Stop"
    QPushButton* closeButton;   // "Close"
    QStatusBar* statusBar;
    QLabel* statusPanel; // the status bar's one panel
    QProgressBar* progressBar;
    // Ends a running compare at once, without a result; its thread is let go.
    void stop();
    // Files go to the edit under the pointer (`under`, or null); folders go nowhere.
    void takeDroppedFiles(const QList<QUrl>& urls, const QWidget* under);
    void onCompareClicked();
    void onStopClicked();
    void onCloseClicked();
    void onFirstFileBrowseClicked();
    void onSecondFileBrowseClicked();
    void onActivated();

    struct Job;

    static std::optional<std::string> compareFiles(Job& job, ProgressListener& progress,
                                                   const std::function<void()>& checksumsBegin);
    // Starts a compare of the two files named and returns at once.
    void start();
    void showChecksumsRunning();
    void end(const std::optional<std::string>& message);
    void choose(PathEdit* edit);
    void setPathsEnabled(bool enabled);
    void say(const QString& text);

    // What the compare's thread reports, on the GUI thread.
    void setStatusText(const std::string& text) override;
    void setCountsText(const std::string& text) override;
    void setProgress(int percent) override;

    BusyState& busy;
    Dialogs& dialogs;
    CrcSlot& crc;
    BackgroundWork work;
    std::shared_ptr<Job> job;             // while the compare's thread is listened to
    std::unique_ptr<BusyGuard> operation; // from "Compare" until the compare has ended
};

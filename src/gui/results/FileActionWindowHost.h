#pragma once

#include "core/results/FileActionRunner.h"
#include "gui/platform/BackgroundWork.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class BusyState;
class Dialogs;
class SearchProgress;
class Settings;
class QTimer;
class QWidget;
struct LocalClock;

// What the file actions of a window use: the boxes, the busy notice and its Stop, the logging
// switch, the clock of the log's stamps, the progress window and the threads.
struct FileActionServices {
    Dialogs& dialogs;
    BusyState& busy;
    Settings& settings;
    const LocalClock& clock;
    SearchProgress& progress;
    WorkThreads& threads;
};

// The two lists that act on files. Where a list's own texts name a failure, it says them;
// every other notice is the same in both.
enum class FileList { Results, LargestFiles };

QString fileActionNoticeText(const FileActionNotice& notice, FileList list);

// The file-action runner's host in a window: the application's clock and logging switch, the
// window's message boxes, and the file operations, which run on a thread of their own while
// the window waits in a loop of its own, so that the questions stay in order and a slow disk
// holds up no window. An operation that lasts shows the progress window; its Stop, or the
// exit, ends the action at once, and what the thread does afterwards goes unheard.
class FileActionWindowHost : public QObject, public FileActionHost {
public:
    FileActionWindowHost(const FileActionServices& services, QWidget* parent, FileList list);
    ~FileActionWindowHost() override;

    bool logsActions() const override;
    LocalDateTime now() const override;
    std::string timeText(const LocalDateTime& time) const override;
    void tell(const FileActionNotice& notice) override;
    MoveResult act(const FileActionRequest& request) override;
    bool stopped() const override { return stopAsked; }

    // For tests: runs on the operation's thread after each piece of a copy, with the bytes of
    // the file done so far.
    std::function<void(int64_t done, int64_t size)> afterCopyPiece;

private:
    struct Worker;
    struct Waiting;

    void startWorker();
    void letWorkerGo();
    void onActed();
    void endWaiting();
    void onStopRequested();
    void onBusyChanged(bool busy);
    void showProgress();
    void showPercent();
    void letEventsRunWhenDue();

    FileActionServices services;
    QWidget* parent;
    FileList list;
    BackgroundWork work;
    std::shared_ptr<Worker> worker; // the thread of the running long operation's file actions
    Waiting* waiting = nullptr;     // while an action waits for its file operation
    QTimer* progressDelay;          // shows the progress window once an operation lasts
    QElapsedTimer sinceEvents;      // since the windows last had their turn
    bool progressShown = false;
    bool stopAsked = false;
};

#include "gui/results/FileActionWindowHost.h"

#include "core/platform/PathText.h"
#include "core/scan/OperationFailure.h"
#include "gui/main/Settings.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/scan/SearchProgress.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

namespace {

// How long a file operation runs before the progress window shows it, with its Stop.
constexpr int kProgressDelayMs = 500;

// How long the window waits for a file operation before it waits in a loop of its own: most
// take far less, and a batch of thousands then costs no round trip through the loop for each.
constexpr auto kQuickWait = std::chrono::milliseconds(1);

// How long a batch of quick operations may keep the windows from their events.
constexpr qint64 kEventsEveryMs = 10;

// What the progress window says of a file operation that lasts; the path is in its status.
QString operationText(const FileActionRequest& r) {
    switch (r.action) {
    case FileAction::Delete:
        return QStringLiteral("Deleting");
    case FileAction::Trash:
        return QStringLiteral("Moving to the Recycle Bin");
    case FileAction::Move:
        return "Moving to " + fileNameText(targetFolderPath(r.target));
    case FileAction::Rename:
        return "Renaming to " + fileNameText(r.target.name);
    }
    return {};
}

QString withReason(const QString& text, const FileActionNotice& notice) {
    return text + ": " + QString::fromStdString(notice.reason) + ".";
}

QString failedText(const FileActionNotice& notice, FileList list) {
    const FileActionRequest& r = notice.request;
    const QString path = fileNameText(listedPath(r.file));
    const std::string target = targetPath(r, r.target.name);
    switch (r.action) {
    case FileAction::Delete:
        return list == FileList::LargestFiles ? "Can not delete file " + path
                                              : withReason("Could not delete " + path, notice);
    case FileAction::Trash:
        return list == FileList::LargestFiles
                   ? "Can not move " + path + " to recycle bin"
                   : withReason("Could not move " + path + " to the Recycle Bin", notice);
    case FileAction::Move:
        return withReason("Could not move " + path + " to " + fileNameText(target), notice);
    case FileAction::Rename:
        return withReason("Could not rename " + path + " to " + fileNameText(r.target.name),
                          notice);
    }
    return {};
}

} // namespace

QString fileActionNoticeText(const FileActionNotice& notice, FileList list) {
    const QString reason = QString::fromUtf8(notice.reason);
    switch (notice.kind) {
    case FileActionNotice::Kind::LeftAlone:
        return withReason("Nothing was done to " + fileNameText(listedPath(notice.request.file)),
                          notice);
    case FileActionNotice::Kind::Failed:
        return failedText(notice, list);
    case FileActionNotice::Kind::NotLogged:
        return "The action was done, but the action log could not be written:\n" + reason;
    case FileActionNotice::Kind::NotStarted:
        return "The action log cannot be written, so nothing was done:\n" + reason;
    }
    return {};
}

// The thread of one long operation's file actions, one at a time, as the window hands them
// over; shared with it.
struct FileActionWindowHost::Worker {
    std::mutex lock;
    std::condition_variable changed;
    std::optional<FileActionRequest> request; // the next one to act on
    LocalDateTime now;
    std::function<void(int64_t done, int64_t size)> afterCopyPiece;
    int percent = -1;                 // of its copy, once the copy reports
    std::optional<MoveResult> result; // of the last one
    bool posting = false;             // the window waits in its loop: progress and end are posted
    bool ended = false;
    std::atomic<bool> stop = false;
};

// An action waiting for its file operation.
struct FileActionWindowHost::Waiting {
    explicit Waiting(const FileActionRequest& request) : request(request) {}

    const FileActionRequest& request;
    QEventLoop loop;
    std::optional<MoveResult> result; // none: stopped first
};

FileActionWindowHost::FileActionWindowHost(const FileActionServices& services, QWidget* parent,
                                           FileList list)
    : services(services), parent(parent), list(list), work(services.threads) {
    progressDelay = new QTimer(this);
    progressDelay->setSingleShot(true);
    progressDelay->setInterval(kProgressDelayMs);
    connect(progressDelay, &QTimer::timeout, this, &FileActionWindowHost::showProgress);
    connect(&services.busy, &BusyState::stopRequested, this,
            &FileActionWindowHost::onStopRequested);
    connect(&services.busy, &BusyState::busyChanged, this, &FileActionWindowHost::onBusyChanged);
}

FileActionWindowHost::~FileActionWindowHost() {
    letWorkerGo();
}

bool FileActionWindowHost::logsActions() const {
    return services.settings.values().flags.logFileResolve;
}

LocalDateTime FileActionWindowHost::now() const {
    return services.clock.now();
}

std::string FileActionWindowHost::timeText(const LocalDateTime& time) const {
    return longTimeText(time).toStdString();
}

void FileActionWindowHost::tell(const FileActionNotice& notice) {
    services.dialogs.message(parent, QStringLiteral("Ferrowind"),
                             fileActionNoticeText(notice, list), Dialogs::Buttons::Ok,
                             Dialogs::Icon::None);
}

MoveResult FileActionWindowHost::act(const FileActionRequest& request) {
    if (stopAsked) {
        return {FileOpResult::stopped(), {}, {}};
    }
    if (!worker) {
        startWorker();
    }
    {
        const std::lock_guard guard(worker->lock);
        worker->request = request;
        worker->percent = -1;
        worker->now = services.clock.now();
        worker->afterCopyPiece = afterCopyPiece;
    }
    worker->changed.notify_all();
    {
        std::unique_lock lock(worker->lock);
        if (worker->changed.wait_for(lock, kQuickWait,
                                     [this] { return worker->result.has_value(); })) {
            MoveResult result = *std::exchange(worker->result, std::nullopt);
            lock.unlock();
            letEventsRunWhenDue();
            return result;
        }
        worker->posting = true;
    }
    Waiting wait(request);
    waiting = &wait;
    progressDelay->start();
    wait.loop.exec();
    sinceEvents.start();
    waiting = nullptr;
    if (progressShown) {
        services.progress.setProgress(0);
        services.progress.hideSearch();
        progressShown = false;
    }
    return wait.result ? std::move(*wait.result) : MoveResult{FileOpResult::stopped(), {}, {}};
}

// Quick operations never wait in the loop; without this, a batch of thousands would leave the
// windows unpainted until its end. What may happen meanwhile is what may happen while an
// operation waits in the loop.
void FileActionWindowHost::letEventsRunWhenDue() {
    if (sinceEvents.isValid() && !sinceEvents.hasExpired(kEventsEveryMs)) {
        return;
    }
    QCoreApplication::processEvents();
    sinceEvents.start();
}

// The thread lives while the operation asks and acts, so that a batch of many small files
// does not start one for each.
void FileActionWindowHost::startWorker() {
    worker = std::make_shared<Worker>();
    work.start([this, worker = worker](const WorkReplies& replies) {
        std::unique_lock lock(worker->lock);
        for (;;) {
            worker->changed.wait(lock, [&] { return worker->request || worker->ended; });
            if (worker->ended) {
                return;
            }
            const FileActionRequest request = *std::exchange(worker->request, std::nullopt);
            const LocalDateTime now = worker->now;
            const auto afterPiece = worker->afterCopyPiece;
            lock.unlock();
            const FileOpControl control{
                [&](int64_t done, int64_t size) {
                    const int percent = static_cast<int>(done * 100 / size);
                    {
                        const std::lock_guard guard(worker->lock);
                        if (std::exchange(worker->percent, percent) != percent && worker->posting) {
                            replies.post([this] { showPercent(); });
                        }
                    }
                    if (afterPiece) {
                        afterPiece(done, size);
                    }
                },
                [&worker] { return worker->stop.load(); }};
            MoveResult result;
            if (const std::optional<std::string> failure =
                    runCatching([&] { result = actOnListedFile(request, now, control); })) {
                result = {FileOpResult::failed(*failure), {}, {}};
            }
            lock.lock();
            worker->result = std::move(result);
            worker->changed.notify_all();
            if (std::exchange(worker->posting, false)) {
                replies.post([this] { onActed(); });
            }
        }
    });
}

// A thread still inside a system call ends when the call returns; nothing it posts is heard.
void FileActionWindowHost::letWorkerGo() {
    if (!worker) {
        return;
    }
    {
        const std::lock_guard guard(worker->lock);
        worker->ended = true;
    }
    worker->stop = true;
    worker->changed.notify_all();
    worker.reset();
    work.letGo();
}

void FileActionWindowHost::onActed() {
    {
        const std::lock_guard guard(worker->lock);
        waiting->result = std::exchange(worker->result, std::nullopt);
    }
    endWaiting();
}

// Events already due may still run before the loop returns: the progress window is not among
// them.
void FileActionWindowHost::endWaiting() {
    progressDelay->stop();
    waiting->loop.quit();
}

// Whatever the file operation does from now on goes unheard; before its point of no return,
// it leaves everything as it was.
void FileActionWindowHost::onStopRequested() {
    if (!services.busy.busy()) {
        return;
    }
    stopAsked = true;
    letWorkerGo();
    if (waiting) {
        endWaiting();
    }
}

void FileActionWindowHost::onBusyChanged(bool busy) {
    if (!busy) {
        stopAsked = false;
        letWorkerGo();
    }
}

void FileActionWindowHost::showProgress() {
    SearchProgress& progress = services.progress;
    progress.showSearch(operationText(waiting->request));
    progress.setStatusText(listedPath(waiting->request.file));
    progressShown = true;
    showPercent();
}

void FileActionWindowHost::showPercent() {
    int percent = -1;
    {
        const std::lock_guard guard(worker->lock);
        percent = worker->percent;
    }
    if (progressShown && percent >= 0) {
        services.progress.setProgress(percent);
        services.progress.setCountsText("Copied " + std::to_string(percent) + " %");
    }
}

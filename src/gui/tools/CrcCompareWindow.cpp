/*
 * Compares two chosen files, first by size and then by checksum, on a thread of its own while the
 * dialog shows progress. A click on Compare takes the busy guard and checks both edits; start()
 * then builds a shared Job and hands compareFiles to BackgroundWork. The thread reports through a
 * ProgressRelay given the window as listener, and posts showChecksumsRunning and end back to the
 * GUI thread. end drops the job, lets the thread go and releases the guard. stop sets the job's
 * stopped flag before calling end, so a checksum wait under way can end and no new request is
 * made.
 */
#include "gui/tools/CrcCompareWindow.h"

#include "core/scan/ChecksumWorker.h"
#include "core/scan/ListedFolderRules.h"
#include "core/scan/OperationFailure.h"
#include "core/tools/ChosenFile.h"
#include "core/tools/CrcCompareText.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/PathChoice.h"
#include "gui/platform/PathEdit.h"
#include "gui/platform/SearchAnimation.h"
#include "gui/platform/WindowActivationFilter.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/scan/ProgressRelay.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <atomic>

namespace {

// Caption of every message box that say() opens.
const QString kTitle = QStringLiteral("Ferrowind");

// An unlabelled tool button showing the closed-folder image; the caller sets its geometry and
// connects it.
QToolButton* fileButton(const char* name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(stateImage(kClosedFolderImage)));
    return b;
}

} // namespace

// What the compare's thread has of its own: nothing of it is the window's.
struct CrcCompareWindow::Job {
    const std::string firstPath;
    const std::string secondPath;
    const char decimalSeparator;
    const std::function<void(int fileNumber)> afterChecksumHook;
    CrcSlot& crc; // the application's: its worker outlives every thread of a compare
    std::atomic<bool> stopped{false}; // by Stop or by the program's exit
    // File 1's checksum, kept while file 2 is read.
    CrcReply firstFile;

    // Nothing is asked of the worker once the compare is stopped: the program may be ending.
    CrcReply checksum(const std::string& path, int64_t size, const std::string& status,
                      ProgressListener& progress) {
        // Once stopped, an empty reply comes back without the worker being asked.
        if (stopped) {
            return {};
        }
        CrcWait wait;
        // Runs as the worker reads. The status text is set again on each call, and the bar moves
        // only for a non-empty file, so a zero size never reaches crcProgress.
        wait.progress = [&](int64_t bytesDone) {
            progress.setStatusText(status);
            if (size > 0) {
                progress.setProgress(crcProgress(bytesDone, size));
            }
        };
        // Lets requestCrc see a Stop while it waits; the flag is set on the GUI thread, hence the
        // atomic.
        wait.stopped = [this] { return stopped.load(); };
        return requestCrc(crc, path, wait);
    }
    void afterChecksum(int fileNumber) const {
        if (afterChecksumHook) {
            afterChecksumHook(fileNumber);
        }
    }
};

CrcCompareWindow::CrcCompareWindow(BusyState& busy, Dialogs& dialogs, CrcSlot& crc,
                                   WorkThreads& threads, QWidget* parent)
    : QDialog(parent, kDialogFrame), busy(busy), dialogs(dialogs), crc(crc), work(threads) {
    setObjectName("crcCompareWindow");
    setWindowTitle(QStringLiteral("File CRC Compare Tool"));
    setFixedSize(550, 200);
    setAcceptDrops(true);

    firstFileLabel = namedLabel("firstFileLabel", "File1:", this, true);
    firstFileLabel->setGeometry(16, 22, 56, 20);
    firstFileEdit = new PathEdit(this);
    firstFileEdit->setObjectName("firstFileEdit");
    firstFileEdit->setGeometry(72, 20, 412, 24);
    firstFileBrowseButton = fileButton("firstFileBrowseButton", this);
    firstFileBrowseButton->setGeometry(490, 19, 40, 26);
    secondFileLabel = namedLabel("secondFileLabel", "File2:", this, true);
    secondFileLabel->setGeometry(16, 62, 56, 20);
    secondFileEdit = new PathEdit(this);
    secondFileEdit->setObjectName("secondFileEdit");
    secondFileEdit->setGeometry(72, 60, 412, 24);
    secondFileBrowseButton = fileButton("secondFileBrowseButton", this);
    secondFileBrowseButton->setGeometry(490, 59, 40, 26);
    // Dropped files land in the edits through the window, which knows the child under the
    // pointer.
    firstFileEdit->setAcceptDrops(false);
    secondFileEdit->setAcceptDrops(false);

    busyAnimation = new SearchAnimation(this);
    busyAnimation->setObjectName("busyAnimation");
    busyAnimation->move(72, 113);
    busyAnimation->hide();
    compareButton = withBoldFont(namedButton("compareButton", "Compare", this));
    compareButton->setGeometry(206, 104, 100, 32);
    stopButton = withBoldFont(namedButton("stopButton", "Stop", this));
    stopButton->setGeometry(318, 104, 100, 32);
    stopButton->setEnabled(false);
    closeButton = withBoldFont(namedButton("closeButton", "Close", this));
    closeButton->setGeometry(430, 104, 100, 32);

    progressBar = namedProgressBar("progressBar", this);
    progressBar->setGeometry(16, 150, 514, 14);
    statusBar = statusBarWithPanel(this, &statusPanel);
    statusBar->setGeometry(0, 176, 550, 24);

    connect(compareButton, &QPushButton::clicked, this, &CrcCompareWindow::onCompareClicked);
    connect(stopButton, &QPushButton::clicked, this, &CrcCompareWindow::onStopClicked);
    connect(closeButton, &QPushButton::clicked, this, &CrcCompareWindow::onCloseClicked);
    connect(firstFileBrowseButton, &QToolButton::clicked, this,
            &CrcCompareWindow::onFirstFileBrowseClicked);
    connect(secondFileBrowseButton, &QToolButton::clicked, this,
            &CrcCompareWindow::onSecondFileBrowseClicked);
    // Each activation of the window calls onActivated, which clears the fields unless a compare is
    // running.
    new WindowActivationFilter(this, [this] { onActivated(); });
    // A stop asked for elsewhere ends a running compare the same way the Stop button does.
    connect(&busy, &BusyState::stopRequested, this, &CrcCompareWindow::stop);
    // Compare can be clicked only while no long operation holds the busy state.
    connect(&busy, &BusyState::busyChanged, this,
            [this](bool busy) { compareButton->setEnabled(!busy); });
}

CrcCompareWindow::~CrcCompareWindow() = default;

void CrcCompareWindow::say(const QString& text) {
    dialogs.message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

void CrcCompareWindow::onCompareClicked() {
    // One long operation at a time: the worker has one request slot.
    if (busy.busy()) {
        return;
    }
    // "Compare" and the other windows' commands follow the busy notice.
    operation = std::make_unique<BusyGuard>(busy);
    // Stop is enabled even when an edit is empty; end() then shows the message, disables Stop
    // again and drops the guard.
    stopButton->setEnabled(true);
    if (firstFileEdit->text().isEmpty()) {
        end("Please select file1");
    } else if (secondFileEdit->text().isEmpty()) {
        end("Please select file2");
    } else {
        start();
    }
}

// Both paths are taken once, here: what the edits show later changes nothing.
void CrcCompareWindow::start() {
    // The Job gets everything the thread needs: both paths, the separator, a copy of the hook and
    // the worker slot. The thread never reads the edits or the window's hook member.
    job = std::make_shared<Job>(firstFileEdit->path(), secondFileEdit->path(), decimalSeparatorOf(),
                                afterChecksumHook, crc);
    // The lambda holds its own reference to the job, so the Job outlives the window's job.reset()
    // in end or stop.
    work.start([job = job, this](const WorkReplies& replies) {
        ProgressRelay relay(replies, *this);
        std::optional<std::string> message;
        // An exception from the compare becomes failure text, which replaces any message
        // compareFiles gave.
        if (const std::optional<std::string> failure = runCatching([&] {
                message = compareFiles(*job, relay, [&replies, this] {
                    replies.post([this] { showChecksumsRunning(); });
                });
            })) {
            message = "The compare could not go on: " + *failure + ".";
        }
        // end is posted for every outcome; a null message means a compare cut short, and no box is
        // shown.
        replies.post([this, message] { end(message); });
    });
}

// On the compare's thread. File 2 is read only when file 1 was: after a Stop, or when file 1
// could not be read, the answer is known without it. A job cut short, by Stop or by the
// program's exit, gives no answer at all.
std::optional<std::string>
CrcCompareWindow::compareFiles(Job& job, ProgressListener& progress,
                               const std::function<void()>& checksumsBegin) {
    // A path that cannot be looked at ends the compare before either file is read.
    const std::optional<ChosenFile> first = statChosenFile(job.firstPath);
    if (!first) {
        return "File1 not exits";
    }
    const std::optional<ChosenFile> second = statChosenFile(job.secondPath);
    if (!second) {
        return "File2 not exits";
    }
    // Different sizes answer at once. For example, files of 10 and 12 bytes give "Not the same!"
    // with no checksum taken.
    if (first->size != second->size) {
        return "Not the same!";
    }
    // Only now does the GUI disable the paths and show the animation, so a quick size answer never
    // flashes them.
    checksumsBegin();
    // Kept in the job so that file 1's reply is at hand when file 2's comes back.
    job.firstFile = job.checksum(job.firstPath, first->size, "Scanning File1", progress);
    job.afterChecksum(1);
    // Aborted means Stop or exit while reading; such a job gives no answer at all.
    if (job.firstFile.outcome == CrcOutcome::Aborted) {
        return std::nullopt;
    }
    if (!job.firstFile.ok()) {
        return unreadableText(1, job.firstFile);
    }
    const CrcReply secondFile =
        job.checksum(job.secondPath, second->size, "Scanning File2", progress);
    job.afterChecksum(2);
    if (secondFile.outcome == CrcOutcome::Aborted) {
        return std::nullopt;
    }
    if (!secondFile.ok()) {
        return unreadableText(2, secondFile);
    }
    // The text is built from file 1's checksum and byte count, file 2's reply, whether the two
    // replies match, and the separator taken at start.
    return compareResultText(job.firstFile.crc, job.firstFile.bytes, secondFile,
                             crcRepliesMatch(job.firstFile, secondFile), job.decimalSeparator);
}

void CrcCompareWindow::showChecksumsRunning() {
    setPathsEnabled(false);
    progressBar->setValue(0);
    busyAnimation->show();
}

// The window is as it was before the compare when its message shows; the buttons come back
// once the message is answered.
void CrcCompareWindow::end(const std::optional<std::string>& message) {
    // The GUI stops listening first: the thread keeps its own reference to the Job, and
    // work.letGo() releases its thread.
    job.reset();
    work.letGo();
    busyAnimation->hide();
    setPathsEnabled(true);
    progressBar->setValue(0);
    statusPanel->clear();
    if (message) {
        say(QString::fromStdString(*message));
    }
    stopButton->setEnabled(false);
    // Releasing the guard clears the busy state, and through busyChanged Compare is enabled again.
    operation.reset();
}

void CrcCompareWindow::setPathsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             firstFileEdit, secondFileEdit, firstFileBrowseButton, secondFileBrowseButton}) {
        w->setEnabled(enabled);
    }
}

void CrcCompareWindow::onStopClicked() {
    stop();
}

void CrcCompareWindow::stop() {
    // job is set only from start() until end(), so Stop with no compare running, or after an
    // empty-edit message, does nothing.
    if (job) {
        job->stopped = true;
        end(std::nullopt);
    }
}

void CrcCompareWindow::setStatusText(const std::string& text) {
    statusPanel->setText(QString::fromStdString(text));
}

// This window shows no counts; only status text and percent are shown.
void CrcCompareWindow::setCountsText(const std::string&) {}

void CrcCompareWindow::setProgress(int percent) {
    progressBar->setValue(percent);
}

void CrcCompareWindow::onCloseClicked() {
    close();
}

void CrcCompareWindow::choose(PathEdit* edit) {
    // A cancelled file dialog leaves the edit as it was.
    if (const std::optional<std::string> chosen =
            chooseFile(dialogs, this, QStringLiteral("Open"))) {
        edit->setPath(*chosen);
    }
}

void CrcCompareWindow::onFirstFileBrowseClicked() {
    choose(firstFileEdit);
}

void CrcCompareWindow::onSecondFileBrowseClicked() {
    choose(secondFileEdit);
}

// A compare under way keeps the window as it is.
void CrcCompareWindow::onActivated() {
    if (operation) {
        return;
    }
    // Otherwise each activation starts the window afresh: both paths are cleared and the bar is
    // reset.
    firstFileEdit->clear();
    secondFileEdit->clear();
    progressBar->setValue(0);
    busyAnimation->hide();
    stopButton->setEnabled(false);
}

void CrcCompareWindow::takeDroppedFiles(const QList<QUrl>& urls, const QWidget* under) {
    // A disabled edit takes nothing.
    PathEdit* target = isOrInside(under, firstFileEdit)    ? firstFileEdit
                       : isOrInside(under, secondFileEdit) ? secondFileEdit
                                                           : nullptr;
    if (!target || !target->isEnabled()) {
        return;
    }
    // Each local, non-folder URL is set in turn, so the last one wins. Dropping a.txt then b.txt
    // leaves b.txt; folders and non-local URLs are skipped.
    for (const QUrl& url : urls) {
        if (const std::optional<std::string> path = localPathOf(url); path && !isDirectory(*path)) {
            target->setPath(*path);
        }
    }
}

void CrcCompareWindow::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag with URLs is accepted here; what it holds is sorted out only at the drop.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CrcCompareWindow::dropEvent(QDropEvent* event) {
    // childAt gives the widget under the drop point, or null over the dialog's bare area.
    takeDroppedFiles(event->mimeData()->urls(), childAt(event->position().toPoint()));
    event->acceptProposedAction();
}

#include "gui/tools/CopySearchWindow.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/FileRead.h"
#include "core/platform/PathText.h"
#include "core/scan/ListedFolderRules.h"
#include "core/scan/OperationFailure.h"
#include "core/tools/ChosenFile.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/PathChoice.h"
#include "gui/platform/PathEdit.h"
#include "gui/platform/PathRows.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/scan/FolderListEditor.h"
#include "gui/scan/SearchProgress.h"

#include <QButtonGroup>
#include <QDate>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <system_error>
#include <utility>

namespace {

const QString kTitle = QStringLiteral("Ferrowind");

// The mode radio buttons, left to right.
struct ModeRadio {
    const char* name;
    CopySearchMode mode;
};
constexpr ModeRadio kModeRadios[] = {
    {"crcModeRadio", CopySearchMode::Crc},           {"nameCrcModeRadio", CopySearchMode::NameCrc},
    {"nameModeRadio", CopySearchMode::Name},         {"sizeModeRadio", CopySearchMode::Size},
    {"nameSizeModeRadio", CopySearchMode::NameSize},
};

// Short date; Name+CRC adds the long time, except at exactly midnight.
QString modifiedText(int64_t mtime, bool withTime) {
    const int32_t dos = dosDateTimeOfFileTime(static_cast<std::time_t>(mtime));
    if (withTime) {
        return dosDateTimeText(dos);
    }
    const LocalDateTime t = unpackDosDateTime(dos);
    const QDate date(t.year, t.month, t.day);
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

} // namespace

// What the search's thread has reported and the window has not shown yet: only the latest
// texts and progress, and every copy found.
struct CopySearchWindow::Unshown {
    bool walkBegun = false;
    std::optional<std::string> shownFile;
    std::optional<std::string> crcOf; // reported after shownFile
    std::optional<int> progress;
    std::vector<CopyHit> hits;
};

// What the search's thread has of its own: nothing of it is the window's.
struct CopySearchWindow::Job {
    CopySearchMode mode;
    std::string target;
    std::vector<std::string> rows;
    TestHooks hooks;
    CrcSlot& crc; // the application's: its worker outlives every thread of a search
    // Raised, under `lock`, once the window has ended the search: the thread stops and
    // whatever it finds later is dropped.
    std::atomic<bool> stopped{false};
    std::mutex lock;
    std::condition_variable answered;
    Unshown unshown;
    bool updatePosted = false;   // an update is on its way to the window
    bool awaitingAnswer = false; // the thread waits until a box it asked for is answered

    void run(Relay& relay);
    void stop();
    std::vector<CopyHit> takeHits();
};

// The window as the search's thread reports to it: texts and progress keep their latest value
// and reach the window, with the copies found, in one update at a time however fast they
// come; a box holds the thread until it is answered, as the walk went on only then.
class CopySearchWindow::Relay : public CopySearchHost {
public:
    // `window` is used on the GUI thread only.
    Relay(WorkReplies replies, std::shared_ptr<Job> job, CopySearchWindow& window)
        : replies(std::move(replies)), job(std::move(job)), window(window) {}

    void showFile(const std::string& path) override {
        update([&](Unshown& u) {
            u.shownFile = path;
            u.crcOf.reset();
        });
    }
    void gettingCrc(const std::string& path) override {
        update([&](Unshown& u) { u.crcOf = path; });
        if (job->hooks.beforeChecksum) {
            job->hooks.beforeChecksum(path);
        }
    }
    // Each file sets 0: only a change is worth a trip to the window.
    void setProgress(int percent) override {
        if (std::exchange(lastProgress, percent) != percent) {
            update([&](Unshown& u) { u.progress = percent; });
        }
    }
    void hit(const CopyHit& found) override {
        update([&](Unshown& u) { u.hits.push_back(found); });
    }
    void folderError(const std::string& reason, const std::string& folder) override {
        showAndWait([reason, folder](CopySearchWindow& w) {
            w.say(QString::fromStdString(reason) + " " + fileNameText(folder));
        });
    }
    void beginWalk() {
        update([](Unshown& u) { u.walkBegun = true; });
    }
    void sayUnreadable(const std::string& path, int error) {
        showAndWait([path, error](CopySearchWindow& w) {
            w.say("File " + fileNameText(path) + " could not be read: " +
                  QString::fromStdString(std::generic_category().message(error)));
        });
    }

private:
    void update(const std::function<void(Unshown&)>& change) {
        {
            const std::lock_guard guard(job->lock);
            if (job->stopped) {
                return;
            }
            change(job->unshown);
            if (std::exchange(job->updatePosted, true)) {
                return;
            }
        }
        replies.post([job = job, &window = window] { window.showUnshown(*job); });
    }

    // Everything reported before the box is shown before it.
    void showAndWait(std::function<void(CopySearchWindow&)> box) {
        {
            const std::lock_guard guard(job->lock);
            if (job->stopped) {
                return;
            }
            job->awaitingAnswer = true;
        }
        replies.post([job = job, &window = window, box = std::move(box)] {
            box(window);
            {
                const std::lock_guard guard(job->lock);
                job->awaitingAnswer = false;
            }
            job->answered.notify_all();
        });
        std::unique_lock lock(job->lock);
        job->answered.wait(lock, [this] { return !job->awaitingAnswer || job->stopped; });
    }

    WorkReplies replies;
    std::shared_ptr<Job> job;
    CopySearchWindow& window;
    int lastProgress = 0; // as the window's bar shows it when a search starts
};

// On the search's thread. The target is taken once: what the field shows later changes
// nothing in a running search.
void CopySearchWindow::Job::run(Relay& relay) {
    CopyTarget copyTarget = targetOf(target);
    if (modeComparesContent(mode)) {
        if (hooks.beforeChecksum) {
            hooks.beforeChecksum(target);
        }
        const CrcReply reply = readTargetContent(copyTarget, target, crc, stopped, relay);
        if (reply.outcome == CrcOutcome::CouldNotOpen || reply.outcome == CrcOutcome::ReadError) {
            relay.sayUnreadable(target, reply.ioResult);
            relay.beginWalk();
            return;
        }
    }
    relay.beginWalk();
    CopySearchWalk walk(mode, copyTarget, crc, stopped, relay, hooks.walk);
    walk.searchFolders(rows);
}

// Also lets a thread waiting for an answer go on to its end.
void CopySearchWindow::Job::stop() {
    {
        const std::lock_guard guard(lock);
        stopped = true;
    }
    answered.notify_all();
}

std::vector<CopyHit> CopySearchWindow::Job::takeHits() {
    const std::lock_guard guard(lock);
    return std::exchange(unshown.hits, {});
}

CopySearchWindow::CopySearchWindow(BusyState& busy, Dialogs& dialogs, DesktopOpener& desktop,
                                   StatusLine& status, SearchProgress& progress, CrcSlot& crc,
                                   WorkThreads& threads, QWidget* parent)
    : QDialog(parent, kDialogFrame), busy(busy), dialogs(dialogs), desktop(desktop),
      progress(progress), crc(crc), work(threads) {
    setObjectName("copySearchWindow");
    setWindowTitle(QStringLiteral("Duplicate File Search Tool"));
    centerOnScreenAtFirstShow(this);
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 0);
    column->setSpacing(6);
    buildFileRow();
    buildFolderRows(status);
    buildModeRow();
    buildResultRows();
    resize(632, 458);
    connect(&busy, &BusyState::stopRequested, this, &CopySearchWindow::stopSearch);
    connect(&busy, &BusyState::busyChanged, this,
            [this](bool busy) { startButton->setEnabled(!busy); });
}

CopySearchWindow::~CopySearchWindow() {
    if (job) {
        job->stop();
    }
    // The windows are going: none of them is told that the search ended.
    const QSignalBlocker quiet(&busy);
    operation.reset();
}

void CopySearchWindow::buildFileRow() {
    auto* row = new QHBoxLayout;
    fileLabel = namedLabel("fileLabel", "Select a File:", this, true);
    fileEdit = new PathEdit(this);
    fileEdit->setObjectName("fileEdit");
    // Dropped files land here through the window, which knows the child under the pointer.
    fileEdit->setAcceptDrops(false);
    fileBrowseButton = new QToolButton(this);
    fileBrowseButton->setObjectName("fileBrowseButton");
    fileBrowseButton->setIcon(QIcon(stateImage(kClosedFolderImage)));
    fileBrowseButton->setFixedSize(40, 26);
    row->addWidget(fileLabel);
    row->addWidget(fileEdit, 1);
    row->addWidget(fileBrowseButton);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(fileBrowseButton, &QToolButton::clicked, this, &CopySearchWindow::onFileBrowseClicked);
}

void CopySearchWindow::buildFolderRows(StatusLine& status) {
    auto* column = static_cast<QVBoxLayout*>(layout());
    scopeLabel = namedLabel("scopeLabel", "Search Scope:", this, true);
    column->addWidget(scopeLabel);

    auto* row = new QHBoxLayout;
    folderView = new FolderListEditor({.browserTitle = QStringLiteral("Please specify a directory"),
                                       .insideFolderQuestion = copySearchInsideFolderQuestion},
                                      dialogs, status, this);
    folderView->setObjectName("folderView");
    folderView->setHeaderHidden(true);
    folderView->setFixedHeight(92);
    row->addWidget(folderView, 1);

    auto* buttons = new QVBoxLayout;
    addFolderButton = namedButton("addFolderButton", "Add Folder", this, 96);
    deleteFolderButton = namedButton("deleteFolderButton", "Delete Folder", this, 96);
    clearButton = namedButton("clearButton", "Clear", this, 96);
    for (QPushButton* b : {addFolderButton, deleteFolderButton, clearButton}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    column->addLayout(row);
    connect(addFolderButton, &QPushButton::clicked, folderView,
            &FolderListEditor::addBrowsedFolder);
    connect(deleteFolderButton, &QPushButton::clicked, folderView,
            &FolderListEditor::removeSelectedRow);
    connect(clearButton, &QPushButton::clicked, folderView, &FolderListEditor::clear);
}

void CopySearchWindow::buildModeRow() {
    auto* row = new QHBoxLayout;
    modeLabel = namedLabel("modeLabel", "Search Mode:", this, true);
    row->addWidget(modeLabel);
    row->addSpacing(6);
    modeButtons = new QButtonGroup(this);
    for (const ModeRadio& m : kModeRadios) {
        auto* radio = new QRadioButton(QString::fromStdString(searchModeName(m.mode)), this);
        radio->setObjectName(m.name);
        radio->setChecked(m.mode == CopySearchMode::NameCrc);
        modeButtons->addButton(radio, static_cast<int>(m.mode));
        row->addWidget(radio);
    }
    row->addStretch(1);
    startButton = namedButton("startButton", "Start", this, 96);
    row->addWidget(startButton);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(startButton, &QPushButton::clicked, this, &CopySearchWindow::onStartClicked);
}

void CopySearchWindow::buildResultRows() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    copyView = new QTreeWidget(this);
    copyView->setObjectName("copyView");
    copyView->setHeaderLabels({"Name", "Path", "Size", "Modified"});
    const int widths[] = {160, 300, 80, 150};
    for (int c = 0; c < 4; ++c) {
        copyView->setColumnWidth(c, widths[c]);
    }
    copyView->setRootIsDecorated(false);
    copyView->setUniformRowHeights(true);
    copyView->setSelectionMode(QAbstractItemView::SingleSelection);
    copyView->setSelectionBehavior(QAbstractItemView::SelectRows);
    copyView->header()->setStretchLastSection(false);
    column->addWidget(copyView, 1);
    connect(copyView, &QTreeWidget::itemDoubleClicked, this,
            &CopySearchWindow::onCopyDoubleClicked);

    progressBar = namedProgressBar("progressBar", this);
    progressBar->setFixedHeight(14);
    column->addWidget(progressBar);

    statusBar = statusBarWithPanel(this, &statusPanel);
    column->addWidget(statusBar);
}

// The buttons are exclusive and one is checked from the start, so one is always checked.
CopySearchMode CopySearchWindow::checkedMode() const {
    return static_cast<CopySearchMode>(modeButtons->checkedId());
}

void CopySearchWindow::say(const QString& text) {
    dialogs.message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

void CopySearchWindow::onStartClicked() {
    // One long operation at a time: the worker has one request slot.
    if (busy.busy()) {
        return;
    }
    const std::string target(trimmed(fileEdit->path()));
    if (target.empty()) {
        say(QStringLiteral("Please select a file"));
        return;
    }
    if (folderView->topLevelItemCount() == 0) {
        say(QStringLiteral("Please select a folder"));
        return;
    }
    if (!statChosenFile(target) && checkedMode() != CopySearchMode::Name) {
        say("File " + fileEdit->text() + " does not exist");
        return;
    }
    startSearch(target);
}

// "Start" follows the application's busy notice.
void CopySearchWindow::setControlsEnabled(bool enabled) {
    for (QWidget* w :
         std::initializer_list<QWidget*>{fileEdit, fileBrowseButton, deleteFolderButton,
                                         addFolderButton, clearButton, folderView}) {
        w->setEnabled(enabled);
    }
    for (QAbstractButton* radio : modeButtons->buttons()) {
        radio->setEnabled(enabled);
    }
}

// Starts the search on its own thread and returns at once.
void CopySearchWindow::startSearch(const std::string& target) {
    operation = std::make_unique<BusyGuard>(busy);
    setControlsEnabled(false);
    copyView->clear();
    const CopySearchMode mode = checkedMode();
    searchMode = mode;
    progress.showSearch(QString());
    if (modeComparesContent(mode)) {
        progress.setStatus("Scanning " + fileEdit->text() + "  CRC");
    }
    job = std::make_shared<Job>(mode, target, folderView->folderRows(), testHooks, crc);
    work.start([job = job, this](const WorkReplies& replies) {
        Relay relay(replies, job, *this);
        const std::optional<std::string> failure = runCatching([&] { job->run(relay); });
        replies.post([this, failure] { end(failure); });
    });
}

void CopySearchWindow::stopSearch() {
    if (job) {
        end(std::nullopt);
    }
}

// The copies found so far are the result, whether the thread is still inside a system call or
// not: anything it finds later is dropped.
void CopySearchWindow::end(const std::optional<std::string>& failure) {
    job->stop();
    for (const CopyHit& found : job->takeHits()) {
        addCopyRow(found);
    }
    job.reset();
    work.letGo();
    progress.hideSearch();
    progressBar->setValue(0);
    setControlsEnabled(true);
    statusPanel->setText(
        QString::fromStdString(copySearchFinishedText(copyView->topLevelItemCount())));
    operation.reset();
    if (failure) {
        say(QString::fromStdString("The search could not go on: " + *failure +
                                   ". The copies found so far are listed."));
    }
}

void CopySearchWindow::onFileBrowseClicked() {
    const std::optional<std::string> chosen = chooseFile(dialogs, this, QStringLiteral("Open"));
    if (!chosen) {
        return;
    }
    const std::string& path = *chosen;
    if (ReadOnlyFile(path).isOpen()) {
        copyView->clear();
    }
    fileEdit->setPath(path);
}

// A disabled control takes nothing: a running search keeps its file and folders.
void CopySearchWindow::takeDroppedFiles(const QList<QUrl>& urls, const QWidget* under) {
    if (isOrInside(under, folderView) && folderView->isEnabled()) {
        folderView->addDroppedFolders(urls);
    }
    if (!isOrInside(under, fileEdit) || !fileEdit->isEnabled()) {
        return;
    }
    for (const QUrl& url : urls) {
        const std::optional<std::string> path = localPathOf(url);
        if (path && !isDirectory(*path)) {
            fileEdit->setPath(*path);
        }
    }
}

void CopySearchWindow::onCopyDoubleClicked() {
    const QList<QTreeWidgetItem*> selected = copyView->selectedItems();
    if (!selected.isEmpty()) {
        desktop.revealFile(this, pathOfRow(selected.front()));
    }
}

void CopySearchWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CopySearchWindow::dropEvent(QDropEvent* event) {
    takeDroppedFiles(event->mimeData()->urls(), childAt(event->position().toPoint()));
    event->acceptProposedAction();
}

// ---- what the search's thread reports ----------------------------------------------------

void CopySearchWindow::showUnshown(Job& from) {
    Unshown now;
    {
        const std::lock_guard guard(from.lock);
        now = std::exchange(from.unshown, {});
        from.updatePosted = false;
    }
    // Nothing but the chosen file's progress comes before the walk begins.
    if (now.walkBegun) {
        showWalkBegun();
    }
    if (now.shownFile) {
        showFile(*now.shownFile);
    }
    if (now.crcOf) {
        showGettingCrc(*now.crcOf);
    }
    if (now.progress) {
        progressBar->setValue(*now.progress);
    }
    for (const CopyHit& found : now.hits) {
        addCopyRow(found);
    }
}

void CopySearchWindow::showWalkBegun() {
    statusPanel->clear();
    progress.setModeText("Compare Mode : " + QString::fromStdString(searchModeName(*searchMode)));
    progress.setCountsText({});
}

void CopySearchWindow::showFile(const std::string& path) {
    progress.setStatusText(path);
    statusPanel->clear();
}

void CopySearchWindow::showGettingCrc(const std::string& path) {
    statusPanel->setText("Getting " + fileNameText(path) + "  CRC");
}

void CopySearchWindow::addCopyRow(const CopyHit& found) {
    auto* item = new QTreeWidgetItem(
        {fileNameText(found.name), fileNameText(found.folder), localeSizeText(found.size),
         modifiedText(found.mtime, searchMode == CopySearchMode::NameCrc)});
    setPathOfRow(item, found.folder + found.name);
    copyView->addTopLevelItem(item);
}

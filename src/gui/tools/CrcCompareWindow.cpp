#include "gui/tools/CrcCompareWindow.h"

#include "core/platform/ScopeExit.h"
#include "core/scan/FolderListRules.h"
#include "core/tools/CrcCompareText.h"
#include "core/tools/ToolFiles.h"
#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/PathChoice.h"
#include "gui/platform/PathEdit.h"
#include "gui/platform/SearchAnimation.h"
#include "gui/platform/WindowActivationFilter.h"
#include "gui/platform/WindowPlacement.h"

#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

namespace {

const QString kTitle = QStringLiteral("Ferrowind");

QToolButton* fileButton(const char* name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(stateImage(kClosedFolderImage)));
    return b;
}

} // namespace

CrcCompareWindow::CrcCompareWindow(Application& app, QWidget* parent)
    : QDialog(parent, kDialogFrame), app(app) {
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
    new WindowActivationFilter(this, [this] { onActivated(); });
    connect(&app, &Application::busyChanged, this,
            [this](bool busy) { compareButton->setEnabled(!busy); });
}

CrcCompareWindow::~CrcCompareWindow() = default;

void CrcCompareWindow::say(const QString& text) {
    app.dialogs().message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

void CrcCompareWindow::onCompareClicked() {
    // One long operation at a time: the worker has one request slot.
    if (app.busy()) {
        return;
    }
    // "Compare" and the other windows' commands follow the busy notice.
    BusyGuard operation(app);
    comparing = true;
    stopButton->setEnabled(true);
    const ScopeExit restore([this] {
        stopButton->setEnabled(false);
        comparing = false;
    });
    compareFiles();
}

// Both paths and sizes are taken once, here: what the edits show later changes nothing.
void CrcCompareWindow::compareFiles() {
    if (firstFileEdit->text().isEmpty()) {
        say(QStringLiteral("Please select file1"));
        return;
    }
    if (secondFileEdit->text().isEmpty()) {
        say(QStringLiteral("Please select file2"));
        return;
    }
    const std::string firstPath = firstFileEdit->path();
    const std::string secondPath = secondFileEdit->path();
    const std::optional<ChosenFile> firstChosen = statChosenFile(firstPath);
    if (!firstChosen) {
        say(QStringLiteral("File1 not exits"));
        return;
    }
    const std::optional<ChosenFile> secondChosen = statChosenFile(secondPath);
    if (!secondChosen) {
        say(QStringLiteral("File2 not exits"));
        return;
    }
    firstFileSize = firstChosen->size;
    secondFileSize = secondChosen->size;
    if (firstFileSize != secondFileSize) {
        say(QStringLiteral("Not the same!"));
        return;
    }
    CrcReply firstReply;
    CrcReply secondReply;
    readBoth(firstPath, secondPath, firstReply, secondReply);
    // A job cut short, by Stop or by the program's exit, gives no answer at all.
    const bool cut = firstReply.outcome == CrcOutcome::Aborted ||
                     (firstReply.ok() && secondReply.outcome == CrcOutcome::Aborted);
    if (!keepComparing || cut) {
        return;
    }
    if (!firstReply.ok()) {
        say(QString::fromStdString(unreadableText(1, firstReply)));
        return;
    }
    if (!secondReply.ok()) {
        say(QString::fromStdString(unreadableText(2, secondReply)));
        return;
    }
    const CrcSlot& slot = app.state.crc;
    say(QString::fromStdString(compareResultText(slot.savedCrc, slot.savedCrcBytes, secondReply,
                                                 crcRepliesMatch(firstReply, secondReply),
                                                 decimalSeparatorOf())));
}

void CrcCompareWindow::setPathsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             firstFileEdit, secondFileEdit, firstFileBrowseButton, secondFileBrowseButton}) {
        w->setEnabled(enabled);
    }
}

// File 2 is read only when file 1 was: after a Stop, or when file 1 could not be read, the
// answer is known without it.
void CrcCompareWindow::readBoth(const std::string& firstPath, const std::string& secondPath,
                                CrcReply& firstReply, CrcReply& secondReply) {
    setPathsEnabled(false);
    progressBar->setValue(0);
    keepComparing = true;
    busyAnimation->show();
    const ScopeExit restore([this] {
        busyAnimation->hide();
        setPathsEnabled(true);
        progressBar->setValue(0);
        statusPanel->clear();
    });
    CrcSlot& slot = app.state.crc;
    firstReply = checksum(firstPath, firstFileSize, QStringLiteral("Scanning File1"));
    slot.savedCrc = firstReply.crc;
    slot.savedCrcBytes = firstReply.bytes;
    if (keepComparing && firstReply.ok()) {
        secondReply = checksum(secondPath, secondFileSize, QStringLiteral("Scanning File2"));
    }
}

// Stop ends the wait at its next round, and the wait then lowers the worker's request.
CrcReply CrcCompareWindow::checksum(const std::string& path, int64_t size, const QString& status) {
    CrcWait wait;
    wait.progress = [this, size, &status](int64_t bytesDone) {
        statusPanel->setText(status);
        if (size > 0) {
            progressBar->setValue(crcProgress(bytesDone, size));
        }
    };
    wait.stopped = [this] { return !keepComparing; };
    return requestCrc(app.state.crc, path, wait);
}

void CrcCompareWindow::onStopClicked() {
    keepComparing = false;
}

void CrcCompareWindow::onCloseClicked() {
    close();
}

void CrcCompareWindow::choose(PathEdit* edit) {
    if (const std::optional<std::string> chosen =
            chooseFile(app.dialogs(), this, QStringLiteral("Open"))) {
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
    if (comparing) {
        return;
    }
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
    for (const QUrl& url : urls) {
        if (const std::optional<std::string> path = localPathOf(url); path && !isDirectory(*path)) {
            target->setPath(*path);
        }
    }
}

void CrcCompareWindow::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void CrcCompareWindow::dropEvent(QDropEvent* event) {
    takeDroppedFiles(event->mimeData()->urls(), childAt(event->position().toPoint()));
    event->acceptProposedAction();
}

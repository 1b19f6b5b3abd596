/*
 * A dialog that tells whether two chosen files hold the same content. Compare first checks that
 * both paths are filled in, that both files exist and that their sizes match. It then reads each
 * file's checksum through the application's CRC slot, pumping events while it waits.
 * SpeedButton1Click marks the application busy and restores the buttons; compareCRC does the
 * checks and picks the message; readBoth locks the path controls around the reads; checksum builds
 * the wait that drives the progress bar and the stop test. Files dropped on the window go to the
 * edit under the pointer.
 */
#include "gui/tools/CRCcalculator.h"

#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "gui/main/MainForm.h"
#include "gui/platform/PathChoice.h"
#include "gui/platform/SearchAnimation.h"
#include "core/platform/ScopeExit.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/FormActivation.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/PathEdit.h"
#include "gui/platform/WindowPlacement.h"
#include "core/scan/FolderRules.h"
#include "core/tools/CrcCompare.h"
#include "core/tools/ToolFiles.h"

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

// Builds one named browse button for a path row; both rows use it, so their icons match.
QToolButton* fileButton(const char* name, QWidget* parent) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setIcon(QIcon(StateImage(5)));
    return b;
}

} // namespace

TCRCcalculatorForm::TCRCcalculatorForm(Application& app)
    : QDialog(app.MainForm, kDialogFrame), app(app) {
    setObjectName("CRCcalculatorForm");
    setWindowTitle(QStringLiteral("File CRC Compare Tool"));
    // The children below are placed at fixed coordinates inside this 550 by 200 area, so the size
    // cannot grow.
    setFixedSize(550, 200);
    setAcceptDrops(true);

    Label1 = NamedLabel("Label1", "File1:", this, true);
    Label1->setGeometry(16, 22, 56, 20);
    Edit1 = new PathEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(72, 20, 412, 24);
    Folder1Btn = fileButton("Folder1Btn", this);
    Folder1Btn->setGeometry(490, 19, 40, 26);
    Label2 = NamedLabel("Label2", "File2:", this, true);
    Label2->setGeometry(16, 62, 56, 20);
    Edit2 = new PathEdit(this);
    Edit2->setObjectName("Edit2");
    Edit2->setGeometry(72, 60, 412, 24);
    Folder2Btn = fileButton("Folder2Btn", this);
    Folder2Btn->setGeometry(490, 59, 40, 26);
    // Dropped files land in the edits through the window, which knows the child under the
    // pointer.
    Edit1->setAcceptDrops(false);
    Edit2->setAcceptDrops(false);

    Animate1 = new SearchAnimation(this);
    Animate1->setObjectName("Animate1");
    Animate1->move(72, 113);
    Animate1->hide();
    SpeedButton1 = Bold(NamedButton("SpeedButton1", "Compare", this));
    SpeedButton1->setGeometry(206, 104, 100, 32);
    SpeedButton4 = Bold(NamedButton("SpeedButton4", "Stop", this));
    SpeedButton4->setGeometry(318, 104, 100, 32);
    SpeedButton4->setEnabled(false);
    SpeedButton5 = Bold(NamedButton("SpeedButton5", "Close", this));
    SpeedButton5->setGeometry(430, 104, 100, 32);

    ProgressBar1 = NamedProgressBar("ProgressBar1", this);
    ProgressBar1->setGeometry(16, 150, 514, 14);
    StatusBar1 = StatusBarWithPanel(this, &StatusPanel);
    StatusBar1->setGeometry(0, 176, 550, 24);

    connect(SpeedButton1, &QPushButton::clicked, this, &TCRCcalculatorForm::SpeedButton1Click);
    connect(SpeedButton4, &QPushButton::clicked, this, &TCRCcalculatorForm::SpeedButton4Click);
    connect(SpeedButton5, &QPushButton::clicked, this, &TCRCcalculatorForm::SpeedButton5Click);
    connect(Folder1Btn, &QToolButton::clicked, this, &TCRCcalculatorForm::Folder1BtnClick);
    connect(Folder2Btn, &QToolButton::clicked, this, &TCRCcalculatorForm::Folder2BtnClick);
    new FormActivation(this, [this] { FormActivate(); });
}

TCRCcalculatorForm::~TCRCcalculatorForm() = default;

void TCRCcalculatorForm::say(const QString& text) {
    app.dialogs().message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

void TCRCcalculatorForm::SpeedButton1Click() {
    // One long operation at a time: the worker has one request slot.
    if (app.busy()) {
        return;
    }
    // The guard lives until this handler returns, so the application stays busy through every
    // early return in compareCRC, message boxes included.
    BusyGuard operation(app);
    comparing = true;
    QToolButton* findDuplicates = app.MainForm->StartBtn;
    SpeedButton1->setEnabled(false);
    SpeedButton4->setEnabled(true);
    findDuplicates->setEnabled(false);
    // Runs on every way out of compareCRC, so Compare, Stop and the main window's start button are
    // always put back, and comparing is cleared only after the message has been answered.
    const ScopeExit restore([this, findDuplicates] {
        findDuplicates->setEnabled(true);
        SpeedButton1->setEnabled(true);
        SpeedButton4->setEnabled(false);
        comparing = false;
    });
    compareCRC();
}

// Both paths and sizes are taken once, here: what the edits show later changes nothing.
void TCRCcalculatorForm::compareCRC() {
    if (Edit1->text().isEmpty()) {
        say(QStringLiteral("Please select file1"));
        return;
    }
    if (Edit2->text().isEmpty()) {
        say(QStringLiteral("Please select file2"));
        return;
    }
    const std::string path1 = Edit1->path();
    const std::string path2 = Edit2->path();
    const std::optional<ChosenFile> chosen1 = StatChosenFile(path1);
    if (!chosen1) {
        say(QStringLiteral("File1 not exits"));
        return;
    }
    const std::optional<ChosenFile> chosen2 = StatChosenFile(path2);
    if (!chosen2) {
        say(QStringLiteral("File2 not exits"));
        return;
    }
    File1Size = chosen1->size;
    File2Size = chosen2->size;
    // Different sizes settle the answer without reading a byte: for example, 100 and 101 bytes
    // give "Not the same!" at once.
    if (File1Size != File2Size) {
        say(QStringLiteral("Not the same!"));
        return;
    }
    CrcReply file1;
    CrcReply file2;
    readBoth(path1, path2, file1, file2);
    // A job cut short, by Stop or by the program's exit, gives no answer at all.
    const bool cut = file1.outcome == CrcOutcome::Aborted ||
                     (file1.ok() && file2.outcome == CrcOutcome::Aborted);
    // CompareRunning is false only after Stop, so a Stop pressed even after both reads finished
    // still shows no result.
    if (!CompareRunning || cut) {
        return;
    }
    // A failure on file 1 is reported first; file 2 was not read in that case.
    if (!file1.ok()) {
        say(QString::fromStdString(UnreadableText(1, file1)));
        return;
    }
    if (!file2.ok()) {
        say(QString::fromStdString(UnreadableText(2, file2)));
        return;
    }
    // The result uses the checksum and byte count that readBoth saved in the application's slot
    // from file 1, set beside file 2's reply.
    const CrcSlot& slot = app.state.crc;
    say(QString::fromStdString(CompareResultText(slot.SavedCrc, slot.SavedCrcBytes, file2,
                                                 SameContent(file1, file2), DecimalSeparatorOf())));
}

void TCRCcalculatorForm::setPathsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{Edit1, Edit2, Folder1Btn, Folder2Btn}) {
        w->setEnabled(enabled);
    }
}

// File 2 is read only when file 1 was: after a Stop, or when file 1 could not be read, the
// answer is known without it.
void TCRCcalculatorForm::readBoth(const std::string& path1, const std::string& path2,
                                  CrcReply& file1, CrcReply& file2) {
    setPathsEnabled(false);
    ProgressBar1->setValue(0);
    // Set before the reads so a Stop during either read is seen by the wait and by the checks
    // afterwards.
    CompareRunning = true;
    Animate1->show();
    const ScopeExit restore([this] {
        Animate1->hide();
        setPathsEnabled(true);
        ProgressBar1->setValue(0);
        StatusPanel->clear();
    });
    CrcSlot& slot = app.state.crc;
    file1 = checksum(path1, File1Size, QStringLiteral("Scanning File1"));
    // Saved whatever file 1's outcome was, so the slot always holds the latest first-file reply.
    slot.SavedCrc = file1.crc;
    slot.SavedCrcBytes = file1.bytes;
    // Also skips file 2 when Stop came during file 1's read.
    if (CompareRunning && file1.ok()) {
        file2 = checksum(path2, File2Size, QStringLiteral("Scanning File2"));
    }
}

// Stop ends the wait at its next round, and the wait then lowers the worker's request.
CrcReply TCRCcalculatorForm::checksum(const std::string& path, int64_t size,
                                      const QString& status) {
    CrcWait wait;
    wait.processMessages = [] { QCoreApplication::processEvents(); };
    // status is captured by reference; that holds because RequestCrc returns before checksum does.
    wait.progress = [this, size, &status](int64_t bytesDone) {
        StatusPanel->setText(status);
        // An empty file gets no progress value, so no percentage of zero bytes is asked for and
        // the bar stays at 0.
        if (size > 0) {
            ProgressBar1->setValue(CrcProgress(bytesDone, size));
        }
    };
    // Becomes true once Stop has cleared CompareRunning, which is how a running read learns of
    // Stop.
    wait.stopped = [this] { return !CompareRunning; };
    return RequestCrc(app.state.crc, path, wait);
}

void TCRCcalculatorForm::SpeedButton4Click() {
    // Only lowers the flag; the compare under way sees it through its wait and the checks that
    // follow, and readBoth raises it again for the next compare.
    CompareRunning = false;
}

void TCRCcalculatorForm::SpeedButton5Click() {
    close();
}

void TCRCcalculatorForm::choose(PathEdit* edit) {
    if (const std::optional<std::string> chosen =
            ChooseFile(app.dialogs(), this, QStringLiteral("Open"))) {
        // A cancelled file choice leaves the edit as it was.
        edit->setPath(*chosen);
    }
}

void TCRCcalculatorForm::Folder1BtnClick() {
    choose(Edit1);
}

void TCRCcalculatorForm::Folder2BtnClick() {
    choose(Edit2);
}

// A compare under way keeps the window as it is.
void TCRCcalculatorForm::FormActivate() {
    if (comparing) {
        return;
    }
    // Every activation outside a compare starts from blank paths and an empty bar.
    Edit1->clear();
    Edit2->clear();
    ProgressBar1->setValue(0);
    Animate1->hide();
    SpeedButton4->setEnabled(false);
}

void TCRCcalculatorForm::HandleDropFiles(const QList<QUrl>& urls, const QWidget* under) {
    // A disabled edit takes nothing.
    PathEdit* target = IsOrInside(under, Edit1)   ? Edit1
                       : IsOrInside(under, Edit2) ? Edit2
                                                  : nullptr;
    if (!target || !target->isEnabled()) {
        return;
    }
    // Each local file is written in turn, so when several files are dropped the last one wins.
    for (const QUrl& url : urls) {
        if (const std::optional<std::string> path = LocalPathOf(url); path && !IsDirectory(*path)) {
            target->setPath(*path);
        }
    }
}

void TCRCcalculatorForm::dragEnterEvent(QDragEnterEvent* event) {
    // Any drag with URLs is accepted here; folders and non-local URLs are filtered out only at the
    // drop.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TCRCcalculatorForm::dropEvent(QDropEvent* event) {
    // childAt gives null when the drop lands on the window itself, and then no edit is chosen.
    HandleDropFiles(event->mimeData()->urls(), childAt(event->position().toPoint()));
    event->acceptProposedAction();
}

/*
 * A duplicate-file search dialog: the user picks a target file, a list of folders and one of five
 * modes, and Start checks the input, optionally takes a CRC of the target, then walks the folders
 * through FileSearchWalk. The form itself is the walk's reporter: the walk calls back into
 * processMessages, showFile, gettingCrc, setProgress, hit and folderError, and each hit becomes a
 * row of ListView1. While a search runs, the input controls are disabled and the separate
 * SearchingForm shows progress. Files and folders can also be dropped onto the file field or the
 * folder list.
 */
#include "gui/tools/FileSearch.h"

#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "gui/main/MainForm.h"
#include "gui/platform/PathChoice.h"
#include "core/platform/DosDateTime.h"
#include "core/platform/FileRead.h"
#include "core/platform/PathText.h"
#include "core/platform/ScopeExit.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/PathEdit.h"
#include "gui/platform/PathRows.h"
#include "gui/platform/WindowPlacement.h"
#include "core/scan/FolderRules.h"
#include "gui/scan/Searching.h"
#include "core/tools/ToolFiles.h"

#include <QButtonGroup>
#include <QCoreApplication>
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
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <algorithm>
#include <system_error>

namespace {

// Caption for every message box this form raises through say and ask.
const QString kTitle = QStringLiteral("Ferrowind");

// Short date; mode 2 adds the long time, except at exactly midnight.
QString ModifiedText(int64_t mtime, bool withTime) {
    // The file time is first packed into the DOS date-time form, so both branches format the same
    // packed value.
    const int32_t dos = DosDateTimeOfFileTime(static_cast<std::time_t>(mtime));
    if (withTime) {
        return DosDateTimeText(dos);
    }
    const LocalDateTime t = UnpackDosDateTime(dos);
    const QDate date(t.year, t.month, t.day);
    // A date Qt cannot form, such as month 0, gives an empty Modified cell instead of text.
    return date.isValid() ? QLocale().toString(date, QLocale::ShortFormat) : QString();
}

} // namespace

TFileSearchForm::TFileSearchForm(Application& app) : QDialog(app.MainForm, kDialogFrame), app(app) {
    setObjectName("FileSearchForm");
    setWindowTitle(QStringLiteral("Duplicate File Search Tool"));
    CenterOnScreenAtFirstShow(this);
    setAcceptDrops(true);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(10, 10, 10, 0);
    column->setSpacing(6);
    // Each build step appends to the column layout through layout(), so the call order is the
    // top-to-bottom order of the rows, and all of them need the QVBoxLayout created just above.
    buildFileRow();
    buildFolderRows();
    buildModeRow();
    buildResultRows();
    resize(632, 458);
}

TFileSearchForm::~TFileSearchForm() = default;

void TFileSearchForm::buildFileRow() {
    auto* row = new QHBoxLayout;
    Label2 = NamedLabel("Label2", "Select a File:", this, true);
    Edit1 = new PathEdit(this);
    Edit1->setObjectName("Edit1");
    // Dropped files land here through the window, which knows the child under the pointer.
    Edit1->setAcceptDrops(false);
    SelectFileBtn = new QToolButton(this);
    SelectFileBtn->setObjectName("SelectFileBtn");
    SelectFileBtn->setIcon(QIcon(StateImage(5)));
    SelectFileBtn->setFixedSize(40, 26);
    row->addWidget(Label2);
    row->addWidget(Edit1, 1);
    row->addWidget(SelectFileBtn);
    // layout() is the QVBoxLayout made in the constructor, which makes this cast hold.
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(SelectFileBtn, &QToolButton::clicked, this, &TFileSearchForm::SelectFileBtnClick);
}

void TFileSearchForm::buildFolderRows() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    Label3 = NamedLabel("Label3", "Search Scope:", this, true);
    column->addWidget(Label3);

    auto* row = new QHBoxLayout;
    ListView2 = new QTreeWidget(this);
    ListView2->setObjectName("ListView2");
    ListView2->setColumnCount(1);
    ListView2->setHeaderHidden(true);
    ListView2->setRootIsDecorated(false);
    ListView2->setUniformRowHeights(true);
    ListView2->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView2->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView2->setTextElideMode(Qt::ElideMiddle);
    ListView2->setFixedHeight(92);
    row->addWidget(ListView2, 1);

    auto* buttons = new QVBoxLayout;
    AddFolderBtn = NamedButton("AddFolderBtn", "Add Folder", this, 96);
    DeteteBtn = NamedButton("DeteteBtn", "Delete Folder", this, 96);
    ClearBtn = NamedButton("ClearBtn", "Clear", this, 96);
    for (QPushButton* b : {AddFolderBtn, DeteteBtn, ClearBtn}) {
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    row->addLayout(buttons);
    column->addLayout(row);
    connect(AddFolderBtn, &QPushButton::clicked, this, &TFileSearchForm::AddFolderBtnClick);
    connect(DeteteBtn, &QPushButton::clicked, this, &TFileSearchForm::DeteteBtnClick);
    connect(ClearBtn, &QPushButton::clicked, this, &TFileSearchForm::ClearBtnClick);
}

void TFileSearchForm::buildModeRow() {
    auto* row = new QHBoxLayout;
    Label1 = NamedLabel("Label1", "Search Mode:", this, true);
    row->addWidget(Label1);
    row->addSpacing(6);
    auto* modes = new QButtonGroup(this);
    // Each entry pairs the member to fill with its object name; the array order is the mode order
    // that checkedMode relies on.
    const std::pair<QRadioButton**, const char*> radios[] = {{&RadioButton1, "RadioButton1"},
                                                             {&RadioButton2, "RadioButton2"},
                                                             {&RadioButton3, "RadioButton3"},
                                                             {&RadioButton4, "RadioButton4"},
                                                             {&RadioButton5, "RadioButton5"}};
    int32_t mode = 1;
    for (const auto& [radio, name] : radios) {
        *radio = new QRadioButton(QString::fromStdString(FinderModeName(mode++)), this);
        (*radio)->setObjectName(name);
        modes->addButton(*radio);
        row->addWidget(*radio);
    }
    // Mode 2 is preselected, and the exclusive button group keeps exactly one radio checked after
    // that.
    RadioButton2->setChecked(true);
    row->addStretch(1);
    StartBtn = NamedButton("StartBtn", "Start", this, 96);
    row->addWidget(StartBtn);
    static_cast<QVBoxLayout*>(layout())->addLayout(row);
    connect(StartBtn, &QPushButton::clicked, this, &TFileSearchForm::StartBtnClick);
}

void TFileSearchForm::buildResultRows() {
    auto* column = static_cast<QVBoxLayout*>(layout());
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setHeaderLabels({"Name", "Path", "Size", "Modified"});
    const int widths[] = {160, 300, 80, 150};
    for (int c = 0; c < 4; ++c) {
        ListView1->setColumnWidth(c, widths[c]);
    }
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Without a stretching last column, the four columns keep the widths set above.
    ListView1->header()->setStretchLastSection(false);
    column->addWidget(ListView1, 1);
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this, &TFileSearchForm::ListView1DblClick);

    ProgressBar1 = NamedProgressBar("ProgressBar1", this);
    ProgressBar1->setFixedHeight(14);
    column->addWidget(ProgressBar1);

    // StatusPanel is filled through the out parameter; later status texts go into that panel.
    StatusBar1 = StatusBarWithPanel(this, &StatusPanel);
    column->addWidget(StatusBar1);
}

std::vector<std::string> TFileSearchForm::folderRows() const {
    return PathRows(ListView2);
}

void TFileSearchForm::appendFolderRow(const std::string& folder) {
    AppendPathRow(ListView2, folder);
}

// Maps the checked radio back to its mode number, 1 to 5 in button order; 0 only if none is
// checked.
int32_t TFileSearchForm::checkedMode() const {
    const QRadioButton* radios[] = {RadioButton1, RadioButton2, RadioButton3, RadioButton4,
                                    RadioButton5};
    for (int32_t mode = 1; mode <= 5; ++mode) {
        if (radios[mode - 1]->isChecked()) {
            return mode;
        }
    }
    return 0;
}

void TFileSearchForm::say(const QString& text) {
    app.dialogs().message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

// True only when the user answers Yes; closing the box counts as No.
bool TFileSearchForm::ask(const std::string& question) {
    return app.dialogs().message(this, kTitle, QString::fromUtf8(question), Dialogs::Buttons::YesNo,
                                 Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

void TFileSearchForm::StartBtnClick() {
    // One long operation at a time: the worker has one request slot.
    if (app.busy()) {
        return;
    }
    const std::string target(Trimmed(Edit1->path()));
    if (target.empty()) {
        say(QStringLiteral("Please select a file"));
        return;
    }
    if (ListView2->topLevelItemCount() == 0) {
        say(QStringLiteral("Please select a folder"));
        return;
    }
    // A missing target file only blocks the search when mode 3 is not chosen.
    if (!StatChosenFile(target) && !RadioButton3->isChecked()) {
        say("File " + Edit1->text() + " does not exist");
        return;
    }
    BusyGuard operation(app);
    runSearch(target);
}

void TFileSearchForm::setControlsEnabled(bool enabled) {
    // ListView1 is not in this list, so it stays enabled and its rows can be double-clicked while
    // the walk runs.
    for (QWidget* w : std::initializer_list<QWidget*>{
             Edit1, SelectFileBtn, RadioButton1, RadioButton2, RadioButton3, RadioButton4,
             RadioButton5, DeteteBtn, AddFolderBtn, ClearBtn, ListView2, StartBtn}) {
        w->setEnabled(enabled);
    }
}

// The target is taken once: what the field shows later changes nothing in a running search.
void TFileSearchForm::runSearch(const std::string& target) {
    TSearchingForm& progress = *app.SearchingForm;
    // ScanStopped is cleared before the walk, which gets it by reference and sees any later stop.
    app.state.scan.ScanStopped = false;
    setControlsEnabled(false);
    // Results from the previous run go before anything new is added.
    ListView1->clear();
    // Whatever happens, the window is usable again and the progress window goes.
    const ScopeExit restore([this, &progress] {
        progress.hide();
        ProgressBar1->setValue(0);
        setControlsEnabled(true);
    });
    progress.Label3->clear();
    progress.Label2->clear();
    // The target is resolved once and shared by the CRC read and the walk.
    CopyTarget copyTarget = TargetOf(target);
    progress.show();
    progress.raise();
    FinderMode = checkedMode();
    bool readable = true;
    // Only content-comparing modes read the target; the others go straight to the walk.
    if (ModeComparesContent(FinderMode)) {
        progress.StatusPanel->setText("Scanning " + Edit1->text() + "  CRC");
        const CrcReply reply = ReadTargetContent(copyTarget, target, app.state.crc, *this);
        // Either read failure ends the search; ioResult is an errno-style code turned into text
        // through the generic category.
        if (reply.outcome == CrcOutcome::CouldNotOpen || reply.outcome == CrcOutcome::ReadError) {
            readable = false;
            say("File " + FileNameText(target) + " could not be read: " +
                QString::fromStdString(std::generic_category().message(reply.ioResult)));
        }
    }
    StatusPanel->clear();
    progress.Label3->setText("Compare Mode : " +
                             QString::fromStdString(FinderModeName(FinderMode)));
    progress.Label2->clear();
    // If the target could not be read, no walk runs and the finished text below reports zero rows,
    // since ListView1 was cleared at the start.
    if (readable) {
        FileSearchWalk walk(FinderMode, copyTarget, app.state.crc, app.state.scan.ScanStopped,
                            *this, readFolder);
        walk.SearchFolders(folderRows());
    }
    progress.hide();
    StatusPanel->setText(QString::fromStdString(FinishedText(ListView1->topLevelItemCount())));
}

void TFileSearchForm::AddFolderBtnClick() {
    AddSearchFolder();
}

void TFileSearchForm::AddSearchFolder() {
    const std::optional<std::string> chosen =
        ChooseFolder(app.dialogs(), this, QStringLiteral("Please specify a directory"));
    if (!chosen) {
        return;
    }
    // The chosen folder is given a trailing slash before it is compared with the rows and stored.
    const std::string n = WithTrailingSlash(*chosen);
    const std::vector<std::string> rows = folderRows();
    const BrowsedFolderPlan plan = PlanBrowsedFolder(rows, n);
    // An exact match changes nothing; the notice goes to the main window's status line, not a
    // message box.
    if (plan.alreadySelected) {
        app.MainForm->setStatusText(QStringLiteral("This folder is already selected!"));
        return;
    }
    // The new folder lies under an existing row: on Yes that row is dropped and the new one added;
    // on No nothing changes.
    if (plan.containingRow) {
        if (!ask(SearchQuestionA(n, rows[*plan.containingRow]))) {
            return;
        }
        delete ListView2->topLevelItem(static_cast<int>(*plan.containingRow));
    }
    // Existing rows lie under the new folder: on Yes all of them are replaced by the new one.
    if (!plan.coveredRows.empty()) {
        if (!ask(QuestionB(JoinRows(rows, plan.coveredRows), n))) {
            return;
        }
        // Highest row first, so that the lower indexes stay valid.
        for (auto row = plan.coveredRows.rbegin(); row != plan.coveredRows.rend(); ++row) {
            delete ListView2->topLevelItem(static_cast<int>(*row));
        }
    }
    appendFolderRow(n);
}

void TFileSearchForm::DeteteBtnClick() {
    const QList<QTreeWidgetItem*> selected = ListView2->selectedItems();
    if (!selected.isEmpty()) {
        // The folder list allows a single selection, so front is the only selected row.
        delete selected.front();
    }
}

void TFileSearchForm::ClearBtnClick() {
    ListView2->clear();
}

void TFileSearchForm::SelectFileBtnClick() {
    const std::optional<std::string> chosen =
        ChooseFile(app.dialogs(), this, QStringLiteral("Open"));
    if (!chosen) {
        return;
    }
    const std::string& path = *chosen;
    // The results are cleared only when the chosen file opens for reading; the path is put in the
    // field either way.
    if (ReadOnlyFile(path).isOpen()) {
        ListView1->clear();
    }
    Edit1->setPath(path);
}

void TFileSearchForm::HandleDropFiles(const QList<QUrl>& urls, const QWidget* under) {
    // A disabled control takes nothing: a running search keeps its file and folders.
    const bool onFile = IsOrInside(under, Edit1) && Edit1->isEnabled();
    const bool onFolders = IsOrInside(under, ListView2) && ListView2->isEnabled();
    // With several files dropped on the field, each replaces the last, so the last file wins.
    for (const QUrl& url : urls) {
        const std::optional<std::string> path = LocalPathOf(url);
        if (!path) {
            continue;
        }
        if (!IsDirectory(*path)) {
            if (onFile) {
                Edit1->setPath(*path);
            }
        } else if (onFolders) {
            const std::vector<std::string> rows = folderRows();
            // Dropped folders are compared by exact text only, without the trailing slash or the
            // containment questions that Add Folder applies.
            if (std::find(rows.begin(), rows.end(), *path) == rows.end()) {
                appendFolderRow(*path);
            }
        }
    }
}

void TFileSearchForm::ListView1DblClick() {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (!selected.isEmpty()) {
        // The row's stored full path, set in hit, is what gets revealed.
        app.desktop().revealFile(PathOfRow(selected.front()));
    }
}

void TFileSearchForm::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        // Any drag carrying URLs is accepted here; which ones are used is decided on drop.
        event->acceptProposedAction();
    }
}

void TFileSearchForm::dropEvent(QDropEvent* event) {
    // childAt gives the deepest child under the drop point, which HandleDropFiles matches against
    // the file field and the folder list.
    HandleDropFiles(event->mimeData()->urls(), childAt(event->position().toPoint()));
    event->acceptProposedAction();
}

// ---- what the walk reports ----------------------------------------------------------------

void TFileSearchForm::processMessages() {
    // The walk runs inside the Start click handler, so this lets queued events run and the windows
    // repaint and react between steps.
    QCoreApplication::processEvents();
}

void TFileSearchForm::showFile(const std::string& path) {
    app.SearchingForm->setStatusText(path);
    StatusPanel->clear();
}

void TFileSearchForm::gettingCrc(const std::string& path) {
    StatusPanel->setText("Getting " + FileNameText(path) + "  CRC");
}

void TFileSearchForm::setProgress(int percent) {
    ProgressBar1->setValue(percent);
}

void TFileSearchForm::hit(const CopyHit& found) {
    // The Modified cell includes the time only in mode 2.
    auto* item = new QTreeWidgetItem({FileNameText(found.name), FileNameText(found.folder),
                                      LocaleBytesToStr(found.size),
                                      ModifiedText(found.mtime, FinderMode == 2)});
    // The full path is folder followed by name, kept on the row for the double click.
    SetPathOfRow(item, found.folder + found.name);
    ListView1->addTopLevelItem(item);
}

void TFileSearchForm::folderError(const std::string& reason, const std::string& folder) {
    say(QString::fromStdString(reason) + " " + FileNameText(folder));
}

/*
 * Implements the folder-selection page: a list of folders, a compare-mode combo, a speed slider,
 * and buttons that add, delete and clear folders or start the scan. Folders come from a folder
 * chooser, whose choice is checked against the listed rows for nesting, or from drops of local
 * directories. The combo and slider write straight into app.state.options. Scan runs the whole
 * walk synchronously. lockForScan disables the main window's commands and shows the progress
 * window, StartScan walks the rows, and then unlockAfterScan and the end of StartScan enable the
 * commands again and show the result list, the summary and, when its flag is set, the chart.
 */
#include "gui/scan/SelectFolders.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"
#include "gui/platform/PathChoice.h"
#include "gui/main/Setting.h"
#include "core/platform/Memory.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/PathRows.h"
#include "gui/results/ChartShow.h"
#include "gui/results/SearchResult.h"
#include "gui/scan/AddFile.h"
#include "core/scan/FolderRules.h"
#include "core/scan/FolderWalk.h"
#include "gui/scan/Searching.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>

namespace {

// The caption of every message box this page raises.
const QString kTitle = QStringLiteral("Ferrowind");
// The order matters: index i is compare mode i + 1, as showOptions and ComboBox1Select convert it,
// so "Name" is mode 1 and "Mp3 Tag" is mode 7.
const QStringList kModeItems = {
    "Name", "Name+Size(Fast)", "Name+CRC(Exact)", "CRC(Same Content)", "CRC Sampling",
    "Size", "Mp3 Tag"};

// A path as a question shows it, in UTF-8.
std::string shown(const std::string& path) {
    return FileNameText(path).toStdString();
}

// Disabling the menu's own action greys its title in the menu bar, so the whole menu cannot be
// opened.
void setMenuEnabled(QMenu* menu, bool enabled) {
    menu->menuAction()->setEnabled(enabled);
}

} // namespace

TSelectFolderForm::TSelectFolderForm(Application& app, QWidget* parent)
    : QWidget(parent), app(app) {
    setObjectName("SelectFolderForm");
    // Lets drops on the page reach dragEnterEvent and dropEvent.
    setAcceptDrops(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 0);
    grid->setHorizontalSpacing(10);
    buildButtons();
    buildListAndOptions();

    // StatusBarWithPanel hands back the panel through its out parameter. setPageStatus writes to
    // that panel.
    StatusBar1 = StatusBarWithPanel(this, &StatusPanel);
    grid->addWidget(StatusBar1, 2, 0, 1, 2);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    DeleteFolder1 = PopupMenu1->addAction(QStringLiteral("Delete Folder"));
    DeleteFolder1->setObjectName("DeleteFolder1");
    connect(DeleteFolder1, &QAction::triggered, this, &TSelectFolderForm::DeleteFolder1Click);

    // Scan starts disabled; ListView1Change enables it once a row is inserted.
    setPageStatus(QStringLiteral("Please select folders to scan duplicates."));
    OKBtn->setEnabled(false);
    showOptions();
}

TSelectFolderForm::~TSelectFolderForm() = default;

void TSelectFolderForm::buildButtons() {
    auto* column = new QVBoxLayout;
    BtnAdd = NamedButton("BtnAdd", "Add Folder", this, 88);
    BtnRemove = NamedButton("BtnRemove", "Delete", this, 88);
    BtnClear = NamedButton("BtnClear", "Clear", this, 88);
    CancelBtn1 = NamedButton("CancelBtn1", "Cancel", this, 88);
    OKBtn = NamedButton("OKBtn", "Scan", this, 88);
    for (QPushButton* b : {BtnAdd, BtnRemove, BtnClear}) {
        column->addWidget(b);
    }
    column->addStretch(1);
    column->addWidget(CancelBtn1);
    column->addWidget(OKBtn);
    // The cast relies on the constructor having set a QGridLayout before buildButtons runs. The
    // column spans grid rows 0 and 1 of column 0.
    static_cast<QGridLayout*>(layout())->addLayout(column, 0, 0, 2, 1);
    connect(BtnAdd, &QPushButton::clicked, this, &TSelectFolderForm::BtnAddClick);
    connect(BtnRemove, &QPushButton::clicked, this, &TSelectFolderForm::BtnRemoveClick);
    connect(BtnClear, &QPushButton::clicked, this, &TSelectFolderForm::BtnClearClick);
    connect(CancelBtn1, &QPushButton::clicked, this, &TSelectFolderForm::CancelBtn1Click);
    connect(OKBtn, &QPushButton::clicked, this, &TSelectFolderForm::OKBtnClick);
}

void TSelectFolderForm::buildListAndOptions() {
    // Relies on the same grid set up in the constructor. The list and the options row go in column
    // 1.
    auto* grid = static_cast<QGridLayout*>(layout());
    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setColumnCount(1);
    ListView1->setHeaderLabels({QStringLiteral("Folders")});
    // The one column fills the list; a long path is shortened in the middle.
    ListView1->setTextElideMode(Qt::ElideMiddle);
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setToolTip(QStringLiteral("Drag and drop folders here from your file manager"));
    // Lets eventFilter see right presses on the list before the tree handles them.
    ListView1->viewport()->installEventFilter(this);
    // Inserts and edits both recompute whether Scan is enabled.
    connect(ListView1->model(), &QAbstractItemModel::rowsInserted, this,
            &TSelectFolderForm::ListView1Change);
    connect(ListView1->model(), &QAbstractItemModel::dataChanged, this,
            &TSelectFolderForm::ListView1Change);
    grid->addWidget(ListView1, 0, 1);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* options = new QHBoxLayout;
    Label2 = NamedLabel("Label2", "Compare Mode:", this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->addItems(kModeItems);
    Label3 = NamedLabel("Label3", "Scan Speed:", this);
    Label5 = NamedLabel("Label5", "Slow", this);
    TrackBar1 = new QSlider(Qt::Horizontal, this);
    TrackBar1->setObjectName("TrackBar1");
    // Three stops, 0 to 2, stored as they are in speedControl. The page step of 1 moves one stop
    // per click on the groove.
    TrackBar1->setRange(0, 2);
    TrackBar1->setPageStep(1);
    TrackBar1->setTickInterval(1);
    TrackBar1->setTickPosition(QSlider::TicksBothSides);
    TrackBar1->setFixedWidth(110);
    Label4 = NamedLabel("Label4", "Fast", this);
    options->addWidget(Label2);
    options->addWidget(ComboBox1);
    options->addSpacing(24);
    options->addWidget(Label3);
    options->addSpacing(6);
    options->addWidget(Label5);
    options->addWidget(TrackBar1);
    options->addWidget(Label4);
    options->addStretch(1);
    grid->addLayout(options, 1, 1);
    // activated fires only on a user's choice, not on showOptions' setCurrentIndex, so showing the
    // options does not rewrite cmpMode.
    connect(ComboBox1, &QComboBox::activated, this, &TSelectFolderForm::ComboBox1Select);
    // valueChanged also fires when showOptions sets the slider, which writes the same stored value
    // back.
    connect(TrackBar1, &QSlider::valueChanged, this, &TSelectFolderForm::TrackBar1Change);
}

std::vector<std::string> TSelectFolderForm::folderRows() const {
    return PathRows(ListView1);
}

void TSelectFolderForm::appendRow(const std::string& folder) {
    AppendPathRow(ListView1, folder);
}

void TSelectFolderForm::removeRow(QTreeWidgetItem* item) {
    // Deleting a QTreeWidgetItem takes it out of the tree.
    delete item;
    // The selection does not pass to a neighbour: a second "Delete" removes nothing.
    ListView1->clearSelection();
}

void TSelectFolderForm::setPageStatus(const QString& text) {
    StatusPanel->setText(text);
}

void TSelectFolderForm::setMainStatus(const QString& text) {
    app.MainForm->setStatusText(text);
}

// Returns true only when the answer is Yes.
bool TSelectFolderForm::ask(const std::string& question) {
    return app.dialogs().message(this, kTitle, QString::fromStdString(question),
                                 Dialogs::Buttons::YesNo,
                                 Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

void TSelectFolderForm::AddFileToMenu() {
    const std::optional<std::string> chosen = ChooseFolder(
        app.dialogs(), this, QStringLiteral("Please select folders to scan duplicates."));
    // A cancelled chooser leaves the list unchanged.
    if (!chosen) {
        return;
    }
    // The chosen path gets a trailing slash before planning and is listed in that form.
    const std::string n = WithTrailingSlash(*chosen);
    const std::vector<std::string> rows = folderRows();
    // The plan is checked case by case: the folder is already listed, a listed row contains it, or
    // it contains listed rows.
    const BrowsedFolderPlan plan = PlanBrowsedFolder(rows, n);
    if (plan.alreadySelected) {
        setMainStatus(QStringLiteral("This folder is already selected!"));
        return;
    }
    // Saying Yes replaces the containing row with the new folder. Saying No returns before
    // anything changes.
    if (plan.containingRow) {
        if (!ask(QuestionA(shown(n), shown(rows[*plan.containingRow])))) {
            return;
        }
        removeRow(ListView1->topLevelItem(static_cast<int>(*plan.containingRow)));
    }
    if (!plan.coveredRows.empty()) {
        // JoinRows puts the covered rows' paths into one text, so a single question covers all of
        // them.
        if (!ask(QuestionB(shown(JoinRows(rows, plan.coveredRows)), shown(n)))) {
            return;
        }
        // Highest row first, so that the lower indexes stay valid.
        for (auto row = plan.coveredRows.rbegin(); row != plan.coveredRows.rend(); ++row) {
            removeRow(ListView1->topLevelItem(static_cast<int>(*row)));
        }
    }
    // After the append, Delete and Clear are enabled here. Scan is enabled through rowsInserted
    // and ListView1Change.
    appendRow(n);
    setPageStatus(QStringLiteral("Press Start to Scan"));
    BtnRemove->setEnabled(true);
    BtnClear->setEnabled(true);
}

void TSelectFolderForm::HandleDropFiles(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        // A URL that is not a local path is skipped.
        const std::optional<std::string> path = LocalPathOf(url);
        if (!path) {
            continue;
        }
        // The rows are read again for each URL, so a folder that appears twice in one drop is
        // listed only once.
        const std::vector<std::string> rows = folderRows();
        // Only directories are added, and only when the exact path is not listed yet. Unlike
        // AddFileToMenu, no nesting check or trailing slash is applied here.
        if (IsDirectory(*path) && std::find(rows.begin(), rows.end(), *path) == rows.end()) {
            appendRow(*path);
        }
    }
}

// Called when Delete empties the list. Scan, Delete and Clear are disabled, and the main window's
// status asks for folders.
void TSelectFolderForm::notReadyScan() {
    OKBtn->setEnabled(false);
    BtnRemove->setEnabled(false);
    BtnClear->setEnabled(false);
    setMainStatus(QStringLiteral("Please select folders"));
}

// Reloads the controls from app.state.options, so values changed elsewhere show here.
void TSelectFolderForm::FormActivate() {
    showOptions();
    setPageStatus(QStringLiteral("Please specify a directory."));
}

// Also done at creation: a window manager may show the dialog without activating it.
void TSelectFolderForm::showOptions() {
    TrackBar1->setValue(app.state.options.speedControl);
    // For example, a cmpMode of 3 selects index 2, "Name+CRC(Exact)".
    ComboBox1->setCurrentIndex(app.state.options.cmpMode - 1);
}

void TSelectFolderForm::BtnAddClick() {
    AddFileToMenu();
}

void TSelectFolderForm::BtnRemoveClick() {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    // With SingleSelection at most one item is selected, so the front item is the only one.
    removeRow(selected.front());
    if (ListView1->topLevelItemCount() == 0) {
        notReadyScan();
    }
}

void TSelectFolderForm::BtnClearClick() {
    ListView1->clear();
}

void TSelectFolderForm::CancelBtn1Click() {
    // Hides app.AddFileForm. The listed folders and the options stay as they are.
    app.AddFileForm->hide();
}

void TSelectFolderForm::ListView1Change() {
    // Enabled exactly when at least one row is listed.
    OKBtn->setEnabled(ListView1->topLevelItemCount() > 0);
}

void TSelectFolderForm::ListView1MouseDown(Qt::MouseButton button, const QPoint& pos,
                                           const QPoint& globalPos) {
    if (button != Qt::RightButton) {
        return;
    }
    // The menu belongs to the row under the mouse.
    if (QTreeWidgetItem* item = ListView1->itemAt(pos)) {
        // With single selection, making the row current also selects it.
        ListView1->setCurrentItem(item);
    }
    // A right click on empty space keeps the earlier selection, so the menu acts on that row. With
    // nothing selected, no menu appears.
    if (!ListView1->selectedItems().isEmpty()) {
        PopupMenu1->popup(globalPos);
    }
}

void TSelectFolderForm::DeleteFolder1Click() {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    if (!selected.isEmpty()) {
        removeRow(selected.front());
    }
}

void TSelectFolderForm::ComboBox1Select() {
    // Adds 1 to turn the combo index into cmpMode, the inverse of showOptions.
    app.state.options.cmpMode = ComboBox1->currentIndex() + 1;
}

void TSelectFolderForm::TrackBar1Change() {
    app.state.options.speedControl = TrackBar1->value();
}

void TSelectFolderForm::dragEnterEvent(QDragEnterEvent* event) {
    // Any URL drag is accepted here. Filtering to local directories happens on drop.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void TSelectFolderForm::dropEvent(QDropEvent* event) {
    HandleDropFiles(event->mimeData()->urls());
    // The drop is accepted even when none of its URLs were added.
    event->acceptProposedAction();
}

bool TSelectFolderForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            ListView1MouseDown(mouse->button(), mouse->position().toPoint(),
                               mouse->globalPosition().toPoint());
            // Returning true keeps the right press from the tree, so the tree's own press handling
            // does not run. Other presses pass through.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- the scan driver ----------------------------------------------------------------------

void TSelectFolderForm::OKBtnClick() {
    // Does nothing while another long operation runs.
    if (app.busy()) {
        return;
    }
    // Scan is refused with a notice when the list is empty.
    if (ListView1->topLevelItemCount() == 0) {
        app.dialogs().message(this, kTitle, QStringLiteral("Please select folders to scan."),
                              Dialogs::Buttons::Ok, Dialogs::Icon::None);
        return;
    }
    app.AddFileForm->hide();
    // The guard keeps the application busy through the whole synchronous StartScan. It is released
    // when this function returns, after the progress window is hidden.
    BusyGuard operation(app);
    StartScan();
    QLineEdit* filter = app.EmbeddedResultForm->Edit2;
    // The filter box goes back to its hint text, greyed like a placeholder.
    filter->setText(QString::fromLatin1(kFilterHint));
    filter->setStyleSheet(QStringLiteral("color: #808080;"));
    app.SearchingForm->hide();
}

void TSelectFolderForm::lockForScan() {
    TMainForm& main = *app.MainForm;
    TSearchResultForm& result = *app.EmbeddedResultForm;
    result.Edit2->setText(QString::fromLatin1(kFilterHint));
    // The list lets go of the records before they are freed.
    result.ClearList();
    ResetScanResults(app.state.scan);
    main.setStatusText(QString());
    result.Edit2->hide();
    result.show();
    // The main window's toolbar commands stay off until unlockAfterScan.
    for (QToolButton* b : {main.StartBtn, main.SettingBtn, main.LogBtn, main.ChartBtn}) {
        b->setEnabled(false);
    }
    result.Label5->clear();
    OKBtn->setEnabled(false);
    result.Label1->clear();
    for (QPushButton* b : {BtnAdd, BtnRemove, BtnClear}) {
        b->setEnabled(false);
    }
    // Shown again, it could stay below the main window raised at the end of the last scan.
    app.SearchingForm->show();
    // raise comes after show so the window ends up in front.
    app.SearchingForm->raise();
    // The menus are enabled again near the end of StartScan, not in unlockAfterScan.
    setMenuEnabled(main.File1, false);
    setMenuEnabled(main.ool1, false);
    setMenuEnabled(main.Help1, false);
    main.SelectBtn->setEnabled(false);
    main.SolveBtn->setEnabled(false);
    app.SettingForm->Button1->setEnabled(false);
}

void TSelectFolderForm::unlockAfterScan() {
    TMainForm& main = *app.MainForm;
    TSearchResultForm& result = *app.EmbeddedResultForm;
    for (QToolButton* b : {main.StartBtn, main.SettingBtn, main.LogBtn, main.ChartBtn}) {
        b->setEnabled(true);
    }
    result.Edit2->show();
    result.ListView1->show();
    main.SelectBtn->setEnabled(true);
    main.SolveBtn->setEnabled(true);
    app.SettingForm->Button1->setEnabled(true);
    for (QPushButton* b : {OKBtn, BtnRemove, BtnClear, BtnAdd}) {
        b->setEnabled(true);
    }
    result.Label1->setText(QStringLiteral("Scan Finished"));
    // Timer1, started in StartScan before the walk, is stopped here once the walk has returned.
    result.Timer1->stop();
}

void TSelectFolderForm::StartScan() {
    lockForScan();

    ScanOptions& options = app.state.options;
    // The controls are read again so the scan uses what they show, even if the stored options
    // differ.
    options.speedControl = TrackBar1->value();
    options.cmpMode = ComboBox1->currentIndex() + 1;
    // DoNotSearchHiddenFiles is the saved option: an unsaved tick in an open settings dialog
    // does not count. The scan keeps to the options it started with, whatever is saved meanwhile.
    const ScanOptions taken = options;
    ScanCounters& counters = app.state.scan.counters;
    // The counters start again from zero time before the timer starts.
    counters.ElapsedSeconds = 0;
    counters.ElapsedText = "0:00:00";
    app.EmbeddedResultForm->Timer1->start();
    app.SearchingForm->Label3->setText(
        QString::fromStdString(ModeLine(taken.cmpMode, taken.speedControl)));

    {
        // SearchingForm receives the walk's reports. The block ends the walk before the unlock
        // below.
        FolderWalk walk(taken, app.state.scan, app.state.crc, *app.SearchingForm);
        const std::vector<std::string> rows = folderRows();
        // RowsToScan chooses which row indexes are walked, and each index is used to read from
        // rows.
        for (const size_t row : RowsToScan(rows)) {
            walk.SearchFile2(rows[row]);
        }
    } // the distinct files go with the walk

    unlockAfterScan();
    app.EmbeddedResultForm->ArrangeScanResult2();

    TrimMemory();
    // Pending events are handled before the main window is restored and raised.
    QCoreApplication::processEvents();
    TMainForm& main = *app.MainForm;
    // A minimised main window is restored first, because raising alone would not bring it into
    // view.
    if (main.isMinimized()) {
        main.showNormal();
    }
    main.raise();
    main.activateWindow();

    setMenuEnabled(main.File1, true);
    setMenuEnabled(main.ool1, true);
    setMenuEnabled(main.Help1, true);
    // The chart gets the counts and sizes of this scan whether or not it is shown.
    app.ChartForm->setChart(counters.ScannedCount, counters.DuplicateCount,
                            counters.TotalScannedSize, counters.DuplicateSize);
    app.EmbeddedResultForm->Label5->setText(QString::fromStdString(SummaryLine(
        taken.cmpMode, counters.ScannedCount, counters.DuplicateCount, counters.GroupCount)));
    // The chart window appears only when the showChart flag is set.
    if (app.state.flags.showChart) {
        app.ChartForm->show();
        app.ChartForm->raise();
    }
}

/*
 * Lets the user pick a table size and a file type, choose a folder, walk it through the `scan`
 * member, and list the largest files found as checkable rows. The user can then delete, recycle or
 * move either the selected row (right-click menu) or all checked rows (buttons), with a log entry
 * for each action when the logging switch is on. Each row keeps its file size and the path's raw
 * bytes as item data. File actions read these back and hand the size over as what the walk saw.
 * Scans and file actions run under a `BusyGuard`, and every entry point returns early while the
 * application is busy. Showing the window reloads settings through the set form. Closing it raises
 * the stop flag and closes the set and chart windows.
 */
#include "gui/tools/F100Largest.h"

#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "gui/main/MainForm.h"
#include "gui/platform/PathChoice.h"
#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"
#include "gui/platform/Controls.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/Trash.h"
#include "gui/platform/WindowPlacement.h"
#include "core/results/ActionLogFile.h"
#include "gui/results/FileActionNotices.h"
#include "gui/scan/Searching.h"
#include "gui/tools/Chart100.h"
#include "gui/tools/F100Set.h"
#include "core/tools/LargestActions.h"
#include "core/tools/TypeLists.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyle>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kTitle = QStringLiteral("Ferrowind");
const QString kConfirm = QStringLiteral("Confirm");
const QString kFolderTitle = QStringLiteral("Please specify a directory");
// This column shows the path text and also holds, under `UserRole`, the path's bytes that
// `rowPath` reads back.
constexpr int kPathColumn = 2;

// The item the user chose from the list, or -1 when the box holds typed text.
int chosenItem(const QComboBox* box) {
    const int index = box->currentIndex();
    // If the user picks item 1 and then edits its text so it no longer matches that item, the
    // result is -1, and the caller treats it as typed text.
    return index >= 0 && box->currentText() == box->itemText(index) ? index : -1;
}

// Editable with `NoInsert`, so typed text is never added as an item; `chosenItem` relies on this
// to tell typed text from a chosen item.
QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items, int selected) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setCurrentIndex(selected);
    return box;
}

// The name and path columns of a row, and the path's bytes behind them.
void setRowPath(QTreeWidgetItem* row, const std::string& path) {
    // The name column shows only the last part of the path.
    row->setText(1, FileNameText(NamePart(path)));
    row->setText(kPathColumn, FileNameText(path));
    // The columns hold display text; the file actions use this byte copy, through `rowPath`, as
    // the path to act on.
    row->setData(kPathColumn, Qt::UserRole, QByteArray::fromStdString(path));
}

QTreeWidgetItem* newRow(const FileTER& entry) {
    // Column 0 shows the size as locale text, and its `UserRole` keeps the exact byte count that
    // `expectedFile` reads back.
    auto* row = new QTreeWidgetItem({LocaleBytesToStr(entry.FileSize)});
    row->setData(0, Qt::UserRole, static_cast<qint64>(entry.FileSize));
    setRowPath(row, entry.FileName);
    // Without `ItemIsEditable` no text can be changed in place; the check box marks rows for the
    // batch actions.
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

} // namespace

TF100LargestFileForm::TF100LargestFileForm(Application& app)
    : QDialog(app.MainForm, kDialogFrame | Qt::WindowMinMaxButtonsHint), app(app) {
    setObjectName("F100LargestFileForm");
    setWindowTitle(QStringLiteral("Largest Files Remover"));
    CenterOnScreenAtFirstShow(this);

    // Item 1, the 50-file table, is chosen at first; `Button1Click` maps the index into
    // `kLargestTopNChoices`.
    ComboBox1 = comboBox(this, "ComboBox1",
                         {"Largest 10 Files ", "Largest 50 Files ", "Largest 100 Files ",
                          "Largest 200 Files ", "Largest 500 Files "},
                         1);
    // Index 0 means any type; indexes 1 to 6 map to `typeLists.inTabOrder()[index - 1]` in
    // `Button1Click`.
    ComboBox2 = comboBox(this, "ComboBox2",
                         {"Any Type of Files", "Documents", "Pictures", "Compressed Files",
                          "Video Files", "Music Files", "User-defined"},
                         0);
    SpeedButton1 = new QToolButton(this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setIcon(ToolbarIcon(ToolbarPicture::Settings));
    SpeedButton1->setToolTip(QStringLiteral("File Type Setting"));
    SpeedButton1->setAutoRaise(true);
    SpeedButton1->setFixedSize(26, 24);
    SpeedButton1->setIconSize(QSize(16, 16));
    // A skin's button padding would leave no room for the picture.
    SpeedButton1->setStyleSheet(QStringLiteral("padding: 1px;"));
    connect(SpeedButton1, &QToolButton::clicked, this, &TF100LargestFileForm::SpeedButton1Click);

    Button1 = NamedButton("Button1", "Scan", this);
    Button1->setIcon(ToolbarIcon(ToolbarPicture::FindDuplicates));
    Button1->setIconSize(QSize(24, 24));
    Button1->setMinimumHeight(36);
    QFont bold = Button1->font();
    bold.setBold(true);
    Button1->setFont(bold);
    connect(Button1, &QPushButton::clicked, this, &TF100LargestFileForm::Button1Click);

    Button6 = NamedButton("Button6", "Charts", this);
    Button4 = NamedButton("Button4", "Select All", this);
    Button5 = NamedButton("Button5", "Unselect All", this);
    Button2 = NamedButton("Button2", "Delete Selected", this);
    Button3 = NamedButton("Button3", "Move Selected", this);
    // These stay off until a scan ends: `setScanControlsEnabled(true)` turns on all of them except
    // `Button6`, which `Button1Click` enables only when the window is still visible.
    for (QPushButton* b : {Button6, Button4, Button5, Button2, Button3}) {
        b->setEnabled(false);
    }
    connect(Button6, &QPushButton::clicked, this, &TF100LargestFileForm::Button6Click);
    connect(Button4, &QPushButton::clicked, this, &TF100LargestFileForm::Button4Click);
    connect(Button5, &QPushButton::clicked, this, &TF100LargestFileForm::Button5Click);
    connect(Button2, &QPushButton::clicked, this, &TF100LargestFileForm::Button2Click);

    ListView1 = new QTreeWidget(this);
    ListView1->setObjectName("ListView1");
    ListView1->setRootIsDecorated(false);
    ListView1->setUniformRowHeights(true);
    // The popup-menu actions act on the one selected row; the buttons act on the checked rows,
    // whatever is selected.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setHeaderLabels({"Size", "File Name", "Path"});
    ListView1->header()->setStretchLastSection(false);
    // The designed 90 pixels, or what the widest size text takes beside its check box.
    const int checkBox = ListView1->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    ListView1->setColumnWidth(
        0, std::max(90, ListView1->fontMetrics().horizontalAdvance("1023.99 KB ") + checkBox + 16));
    ListView1->setColumnWidth(1, 200);
    ListView1->setColumnWidth(2, 600);
    ListView1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The menu is placed at the click point, mapped from viewport to screen coordinates.
    connect(ListView1, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        ListView1MouseDown(ListView1->viewport()->mapToGlobal(pos));
    });
    connect(ListView1, &QTreeWidget::itemDoubleClicked, this,
            &TF100LargestFileForm::ListView1DblClick);
    // Every change of a row: its check box, its texts, the selection, its removal.
    connect(ListView1, &QTreeWidget::itemChanged, this, &TF100LargestFileForm::ListView1Change);
    connect(ListView1, &QTreeWidget::itemSelectionChanged, this,
            &TF100LargestFileForm::ListView1Change);
    // Deleting a row's item removes its row, so this keeps the count right after every delete and
    // recycle.
    connect(ListView1->model(), &QAbstractItemModel::rowsRemoved, this,
            &TF100LargestFileForm::ListView1Change);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    OpenFolder1 = PopupMenu1->addAction(QStringLiteral("Open Folder"));
    OpenFolder1->setObjectName("OpenFolder1");
    Delete1 = PopupMenu1->addAction(QStringLiteral("Delete"));
    Delete1->setObjectName("Delete1");
    MovetoRecycleBin1 = PopupMenu1->addAction(QStringLiteral("Move to Recycle Bin"));
    MovetoRecycleBin1->setObjectName("MovetoRecycleBin1");
    MoveSelected1 = PopupMenu1->addAction(QStringLiteral("Move to Folder"));
    MoveSelected1->setObjectName("MoveSelected1");
    connect(OpenFolder1, &QAction::triggered, this, &TF100LargestFileForm::OpenFolder1Click);
    connect(Delete1, &QAction::triggered, this, &TF100LargestFileForm::Delete1Click);
    connect(MovetoRecycleBin1, &QAction::triggered, this,
            &TF100LargestFileForm::MovetoRecycleBin1Click);
    connect(MoveSelected1, &QAction::triggered, this, &TF100LargestFileForm::MoveSelected1Click);

    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    Delete2 = PopupMenu2->addAction(QStringLiteral("Delete(Permanently Remove)"));
    Delete2->setObjectName("Delete2");
    MovetoRecycleBin2 = PopupMenu2->addAction(QStringLiteral("Move to Recycle Bin"));
    MovetoRecycleBin2->setObjectName("MovetoRecycleBin2");
    connect(Delete2, &QAction::triggered, this, &TF100LargestFileForm::Delete2Click);
    connect(MovetoRecycleBin2, &QAction::triggered, this,
            &TF100LargestFileForm::MovetoRecycleBin2Click);
    connect(Button3, &QPushButton::clicked, this, &TF100LargestFileForm::Button3Click);

    // `StatusBarWithPanel` sets `StatusPanel` through the pointer; `setStatusCount` writes into
    // it.
    StatusBar1 = StatusBarWithPanel(this, &StatusPanel, true);

    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(ComboBox1);
    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(2);
    typeRow->addWidget(ComboBox2, 1);
    typeRow->addWidget(SpeedButton1);
    left->addLayout(typeRow);
    left->addSpacing(6);
    left->addWidget(Button1);
    left->addStretch(1);
    for (QPushButton* b : {Button6, Button4, Button5, Button2, Button3}) {
        left->addWidget(b);
    }
    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 0);
    auto* leftPanel = new QWidget(this);
    leftPanel->setLayout(left);
    leftPanel->setFixedWidth(176);
    left->setContentsMargins(0, 0, 0, 0);
    body->addWidget(leftPanel);
    body->addWidget(ListView1, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(body, 1);
    column->addWidget(StatusBar1);
    setMinimumSize(592, 373);
    resize(592, 373);
}

TF100LargestFileForm::~TF100LargestFileForm() = default;

std::string TF100LargestFileForm::rowPath(const QTreeWidgetItem* row) {
    // The bytes that `setRowPath` stored; a `QVariant` with no data gives an empty byte array and
    // so an empty path.
    return row->data(kPathColumn, Qt::UserRole).toByteArray().toStdString();
}

ExpectedFile TF100LargestFileForm::expectedFile(const QTreeWidgetItem* row) {
    // Only the size recorded at scan time is given; the second part is left empty.
    return {row->data(0, Qt::UserRole).toLongLong(), std::nullopt};
}

QTreeWidgetItem* TF100LargestFileForm::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = ListView1->selectedItems();
    // Single selection means at most one item here; `nullptr` when nothing is selected.
    return selected.isEmpty() ? nullptr : selected.front();
}

void TF100LargestFileForm::setScanControlsEnabled(bool enabled) {
    // `Button6` is left out, because `Button1Click` manages the chart button on its own.
    for (QWidget* w : std::initializer_list<QWidget*>{ComboBox1, ComboBox2, SpeedButton1, Button1,
                                                      Button4, Button5, Button2, Button3}) {
        w->setEnabled(enabled);
    }
}

void TF100LargestFileForm::setStatusCount() {
    // For example, 50 rows show "50 Objects".
    StatusPanel->setText(QString::number(ListView1->topLevelItemCount()) + " Objects");
}

void TF100LargestFileForm::Button1Click() {
    // A file action or another scan holds the busy state; this click is then ignored.
    if (app.busy()) {
        return;
    }
    const int size = chosenItem(ComboBox1);
    // Typed table-size text keeps the previous scan's `LargestTopN`.
    if (size >= 0) {
        // `kLargestTopNChoices` needs one entry for each of `ComboBox1`'s five items.
        scan.LargestTopN = kLargestTopNChoices[static_cast<size_t>(size)];
    }
    scan.LargestExtList.clear();
    scan.LargestAllTypes = false;
    // For example, "User-defined" is item 6, which reads `inTabOrder()[5]`. Typed text (-1) leaves
    // the extension list empty and all-types off.
    const int type = chosenItem(ComboBox2);
    if (type == 0) {
        scan.LargestAllTypes = true;
    } else if (type > 0) {
        scan.LargestExtList =
            SplitTypeText(*app.state.typeLists.inTabOrder()[static_cast<size_t>(type - 1)]);
    }
    // This is also reached when the chosen list splits into no types at all, such as an empty
    // user-defined list.
    if (scan.LargestExtList.empty() && !scan.LargestAllTypes) {
        app.dialogs().message(this, kTitle,
                              "There is no file type in '" + ComboBox2->currentText() + "'",
                              Dialogs::Buttons::Ok, Dialogs::Icon::None);
        return;
    }

    // The old table and rows are dropped before the folder is asked for, so cancelling leaves the
    // list empty.
    scan.Reset();
    ListView1->clear();
    const std::optional<std::string> chosen = ChooseFolder(
        app.dialogs(), this, QStringLiteral("Please select folders to scan duplicates."));
    if (!chosen) {
        return;
    }
    // An empty answer only refreshes the count, which shows 0 objects.
    if (chosen->empty()) {
        setStatusCount();
        return;
    }

    // The guard lasts through the walk and filling the list. The stop flag is cleared so that a
    // stop left by an earlier close does not end this walk at once.
    BusyGuard operation(app);
    app.state.LargestStop = false;
    setScanControlsEnabled(false);
    // `setScanControlsEnabled` does not cover `Button6`, so it is turned off separately.
    Button6->setEnabled(false);
    TSearchingForm& progress = *app.SearchingForm;
    progress.show();
    progress.raise();
    progress.Label2->clear();
    progress.Label3->clear();
    // The walk reports to the progress form and watches `LargestStop`, which `FormClose` sets.
    ScanFolder(*chosen);
    progress.hide();
    setScanControlsEnabled(true);
    FillTopList();
    Button1->setText(QStringLiteral("Start"));
    // Closed during the walk: the rows wait for the next showing; nothing else is shown.
    if (!isVisible()) {
        return;
    }
    // The chart slices come from the finished scan, with numbers written using the locale's
    // decimal separator.
    app.Chart100Form->setCharts(LargestChartSlices(scan, DecimalSeparatorOf()));
    app.Chart100Form->show();
    Button6->setEnabled(true);
    setStatusCount();
}

void TF100LargestFileForm::ScanFolder(const std::string& dir) {
    // The shared stop flag is passed to the walk so a close can end it.
    scan.ScanFolder(dir, *app.SearchingForm, app.state.LargestStop);
}

void TF100LargestFileForm::FillTopList() {
    QList<QTreeWidgetItem*> rows;
    // Rows are made in the order the scan returns its entries and added in one call.
    for (const FileTER& entry : scan.FillTopList()) {
        rows.append(newRow(entry));
    }
    ListView1->addTopLevelItems(rows);
}

void TF100LargestFileForm::FormShow() {
    // This refills the set form's tabs and `app.state.typeLists` from the settings file, which the
    // type choice in `Button1Click` reads.
    app.F100SetForm->loadSetting();
}

void TF100LargestFileForm::FormClose() {
    // A walk still in progress sees the flag and stops.
    app.state.LargestStop = true;
    app.F100SetForm->close();
    app.Chart100Form->close();
}

void TF100LargestFileForm::ListView1Change() {
    setStatusCount();
}

void TF100LargestFileForm::ListView1MouseDown(const QPoint& globalPos) {
    // With no row selected, the right click shows nothing.
    if (selectedRow()) {
        PopupMenu1->popup(globalPos);
    }
}

void TF100LargestFileForm::ListView1DblClick() {
    // A double-click acts on the selected row, just like the menu's Open Folder.
    OpenFolder1Click();
}

void TF100LargestFileForm::OpenFolder1Click() {
    if (const QTreeWidgetItem* row = selectedRow()) {
        // The file is shown in its folder by the desktop.
        app.desktop().revealFile(rowPath(row));
    }
}

void TF100LargestFileForm::Button2Click() {
    // The menu with delete and recycle for the checked rows appears at the mouse pointer, and only
    // when the list has rows.
    if (ListView1->topLevelItemCount() > 0) {
        PopupMenu2->popup(QCursor::pos());
    }
}

void TF100LargestFileForm::Button4Click() {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        // Each change emits `itemChanged`, so the status count is rewritten once per row.
        ListView1->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
}

void TF100LargestFileForm::Button5Click() {
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        ListView1->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
}

void TF100LargestFileForm::Button6Click() {
    app.Chart100Form->show();
    app.Chart100Form->raise();
}

void TF100LargestFileForm::SpeedButton1Click() {
    app.F100SetForm->show();
    app.F100SetForm->raise();
    app.F100SetForm->activateWindow();
}

// ---- the file actions ------------------------------------------------------------------

std::vector<TF100LargestFileForm::CheckedRow> TF100LargestFileForm::checkedRows() const {
    std::vector<CheckedRow> rows;
    for (int i = 0; i < ListView1->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = ListView1->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) {
            // `i` is the row's place now, and the path is copied now. The item pointer stays valid
            // only until that row is deleted, which is why `actOnCheckedRows` works backwards.
            rows.push_back({item, i, rowPath(item)});
        }
    }
    return rows;
}

bool TF100LargestFileForm::confirm(const QString& text) {
    return app.dialogs().message(this, kConfirm, text, Dialogs::Buttons::YesNo,
                                 Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

// The paths go into a details area that scrolls, so that hundreds of them fit on the screen.
bool TF100LargestFileForm::confirmRows(const QString& text, const std::vector<CheckedRow>& rows) {
    QString list;
    for (const CheckedRow& row : rows) {
        // One path per line.
        list += FileNameText(row.path) + "\n";
    }
    return app.dialogs().messageWithDetails(this, kConfirm, text, list, Dialogs::Buttons::YesNo,
                                            Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

void TF100LargestFileForm::tell(const QString& text) {
    app.dialogs().message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

// A file that is gone or changed since the walk is left alone, and the user is told why.
bool TF100LargestFileForm::toldWhyNot(const std::string& path, const FileOpResult& result) {
    // Only a `Changed` outcome gets its own message. Any other failure returns false so that the
    // caller shows its own message.
    if (result.outcome != FileOpResult::Outcome::Changed) {
        return false;
    }
    tell(LeftAloneText(path, result));
    return true;
}

void TF100LargestFileForm::logEntry(const ActionLogEntry& entry, const LocalDateTime& day) {
    // With logging off, nothing is written. Problems with the log are reported through `tell`.
    if (app.state.flags.logFileResolve) {
        LogDoneAction(entry, day, [this](const QString& text) { tell(text); });
    }
}

std::optional<std::string> TF100LargestFileForm::chooseFolder() {
    return ChooseFolder(app.dialogs(), this, kFolderTitle);
}

void TF100LargestFileForm::Delete1Click() {
    QTreeWidgetItem* row = selectedRow();
    if (app.busy() || !row) {
        return;
    }
    // The guard covers the confirm dialog too, so no other action or scan starts while it is open.
    BusyGuard operation(app);
    const std::string path = rowPath(row);
    if (!confirm("Are you sure to delete file" + FileNameText(path) + " ? ")) {
        return;
    }
    const FileOpResult result = DeleteFilePermanently(path, expectedFile(row));
    if (!result.done()) {
        if (!toldWhyNot(path, result)) {
            tell("Can not delete file " + FileNameText(path));
        }
        return;
    }
    // Deleting the item removes its row, which updates the count through `rowsRemoved`.
    delete row;
    // One time value serves both the log text and the log's day.
    const LocalDateTime now = app.now();
    logEntry(DeleteFileLogEntry(path, LogTimeText(now)), now);
}

void TF100LargestFileForm::MovetoRecycleBin1Click() {
    QTreeWidgetItem* row = selectedRow();
    if (app.busy() || !row) {
        return;
    }
    BusyGuard operation(app);
    const std::string path = rowPath(row);
    if (!confirm("Are you sure to move file" + FileNameText(path) + " to recycle bin ? ")) {
        return;
    }
    const FileOpResult result = MoveToTrash(path, expectedFile(row));
    if (!result.done()) {
        if (!toldWhyNot(path, result)) {
            tell("Can not move " + FileNameText(path) + " to recycle bin");
        }
        return;
    }
    // The row goes only after the file has really gone to the trash.
    delete row;
    const LocalDateTime now = app.now();
    logEntry(RecycleFileLogEntry(path, LogTimeText(now)), now);
}

void TF100LargestFileForm::MoveSelected1Click() {
    if (app.busy() || !selectedRow()) {
        return;
    }
    BusyGuard operation(app);
    const std::optional<std::string> folder = chooseFolder();
    // Read again after the folder dialog, so the move acts on the row selected now.
    QTreeWidgetItem* row = selectedRow();
    if (!folder || !row) {
        return;
    }
    const std::string path = rowPath(row);
    if (!confirm("Are you sure to move file " + FileNameText(path) + " to folder " +
                 FileNameText(*folder) + "? ")) {
        return;
    }
    // A name already taken there gets a number in front: the move never replaces a file.
    const std::string target = FreeTarget(WithTrailingSlash(*folder), NamePart(path));
    const FileOpResult result = MoveFileNoReplace(path, target, expectedFile(row));
    if (!result.done()) {
        if (!toldWhyNot(path, result)) {
            tell("Can not move " + FileNameText(path) + " to " + FileNameText(target) + ": " +
                 QString::fromStdString(result.reason) + ".");
        }
        return;
    }
    // The row stays in the list with its new path; its size column is unchanged.
    setRowPath(row, target);
    const LocalDateTime now = app.now();
    logEntry(MoveFileLogEntry(path, target, LogTimeText(now)), now);
}

// The log's day file is opened before the first file is touched, so that a log that cannot be
// written stops the action while nothing is done yet.
void TF100LargestFileForm::actOnCheckedRows(const std::vector<CheckedRow>& rows,
                                            const LocalDateTime& day, std::string header,
                                            const RowAction& act) {
    const TellUser tellUser = [this](const QString& text) { tell(text); };
    std::optional<ActionLogBatch> log;
    if (app.state.flags.logFileResolve) {
        // When the log cannot be opened, this returns before any file is touched.
        log = OpenBatchLog(day, std::move(header), tellUser);
        if (!log) {
            return;
        }
    }
    // From the last row up, so that a removed row moves none still to be done.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        // A failed row gets no log line and no message of its own. For example, checked rows at
        // places 2, 5 and 9 are done as 9, 5, 2.
        if (std::optional<std::string> detail = act(*row); detail && log) {
            log->add(std::move(*detail));
        }
    }
    if (log) {
        // The batch log is saved once, after every row has been tried.
        SaveBatchLog(*log, tellUser);
    }
}

void TF100LargestFileForm::Delete2Click() {
    if (app.busy()) {
        return;
    }
    BusyGuard operation(app);
    // The rows and paths are fixed before the confirmation, and that list is what gets acted on.
    const std::vector<CheckedRow> rows = checkedRows();
    if (rows.empty() ||
        !confirmRows(QStringLiteral("Are you sure to delete the files below ?"), rows)) {
        return;
    }
    const LocalDateTime now = app.now();
    actOnCheckedRows(rows, now, BatchDeleteLogHeader(DateStamp(now)),
                     [](const CheckedRow& row) -> std::optional<std::string> {
                         // A failure leaves the row and its file where they are.
                         if (!DeleteFilePermanently(row.path, expectedFile(row.item)).done()) {
                             return std::nullopt;
                         }
                         delete row.item;
                         // `row.index` is the place at the start of the action, so the log numbers
                         // match the list as it stood before any deletion.
                         return LargestBatchDeleteLogDetail(row.index, row.path);
                     });
}

void TF100LargestFileForm::MovetoRecycleBin2Click() {
    if (app.busy()) {
        return;
    }
    BusyGuard operation(app);
    const std::vector<CheckedRow> rows = checkedRows();
    if (rows.empty() ||
        !confirmRows(QStringLiteral("Are you sure to move the files below to Recycle Bin ?"),
                     rows)) {
        return;
    }
    const LocalDateTime now = app.now();
    actOnCheckedRows(rows, now, BatchRecycleLogHeader(DateStamp(now)),
                     [](const CheckedRow& row) -> std::optional<std::string> {
                         if (!MoveToTrash(row.path, expectedFile(row.item)).done()) {
                             return std::nullopt;
                         }
                         delete row.item;
                         return BatchRecycleLogDetail(row.index, row.path);
                     });
}

void TF100LargestFileForm::Button3Click() {
    if (app.busy()) {
        return;
    }
    BusyGuard operation(app);
    // The folder is asked for before the checked rows are collected; with none checked, the answer
    // is dropped.
    const std::optional<std::string> chosen = chooseFolder();
    if (!chosen) {
        return;
    }
    const std::vector<CheckedRow> rows = checkedRows();
    if (rows.empty() ||
        !confirmRows("Are you sure to move the files below to " + FileNameText(*chosen) + " ?",
                     rows)) {
        return;
    }
    // The trailing slash lets `FreeTarget` join the folder and the name directly.
    const std::string folder = WithTrailingSlash(*chosen);
    const LocalDateTime now = app.now();
    actOnCheckedRows(rows, now, BatchMoveLogHeader(LogTimeText(now)),
                     [&folder](const CheckedRow& row) -> std::optional<std::string> {
                         // A name already taken there gets a number in front.
                         const std::string target = FreeTarget(folder, NamePart(row.path));
                         if (!MoveFileNoReplace(row.path, target, expectedFile(row.item)).done()) {
                             return std::nullopt;
                         }
                         // A moved row stays in the list, showing its new path.
                         setRowPath(row.item, target);
                         return BatchMoveLogDetail(row.index, row.path, target);
                     });
}

void TF100LargestFileForm::showEvent(QShowEvent* event) {
    // Restored from the task bar, the window is not shown anew.
    if (!event->spontaneous()) {
        FormShow();
    }
    QDialog::showEvent(event);
}

void TF100LargestFileForm::closeEvent(QCloseEvent* event) {
    // Every close runs `FormClose` and is accepted, including closes from Escape and from the
    // close box.
    FormClose();
    event->accept();
}

// Escape closes the window as its close box does.
void TF100LargestFileForm::reject() {
    close();
}

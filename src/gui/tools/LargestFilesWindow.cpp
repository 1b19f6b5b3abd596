/*
 * Builds a dialog where the user picks how many files to list and of which type, then a folder. A
 * background walk collects the largest matching files, and they fill a checkable table. The walk
 * runs on another thread through `work`, holding a shared Walk. endWalk takes its result back on
 * the window's side, fills the rows and asks for the charts. A BusyGuard on `busy` covers the walk
 * and every file action, and updateCommands follows `busy` to disable the commands meanwhile. File
 * actions go through `runner`, each on the FileRecord kept in a row; showDone then removes the row
 * or rewrites it for the file's new place.
 */
#include "gui/tools/LargestFilesWindow.h"

#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"
#include "core/results/FileActionRules.h"
#include "core/scan/OperationFailure.h"
#include "core/tools/TypeLists.h"
#include "gui/main/Settings.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/PathChoice.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/scan/ProgressRelay.h"
#include "gui/scan/SearchProgress.h"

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
// The column where setRowFile writes the full path.
constexpr int kPathColumn = 2;

// The item the user chose from the list, or -1 when the box holds typed text.
int chosenItem(const QComboBox* box) {
    const int index = box->currentIndex();
    // Example: the list holds "Largest 50 Files " at index 1; if the user edits the text to "75",
    // currentIndex stays 1 but the texts differ, so -1 comes back and the caller keeps its earlier
    // value.
    return index >= 0 && box->currentText() == box->itemText(index) ? index : -1;
}

// Typed text is never added to the list, so item indexes keep matching the tables the callers
// index with them; `selected` is shown at the start.
QComboBox* comboBox(QWidget* parent, const char* name, const QStringList& items, int selected) {
    auto* box = new QComboBox(parent);
    box->setObjectName(name);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(items);
    box->setCurrentIndex(selected);
    return box;
}

// A row's file: the record an action re-checks, and the name and path columns that show it.
void setRowFile(QTreeWidgetItem* row, const FileRecord& file) {
    const std::string path = listedPath(file);
    row->setText(1, fileNameText(namePart(path)));
    row->setText(kPathColumn, fileNameText(path));
    // The whole record rides in column 0's user data, where fileRecord reads it back; the two
    // texts are for show.
    row->setData(0, Qt::UserRole, QVariant::fromValue(file));
}

QTreeWidgetItem* newRow(const LargestFileEntry& entry) {
    // Column 0 shows the size as locale text; the flags make the row checkable and selectable but
    // not editable, and it starts unchecked.
    auto* row = new QTreeWidgetItem({localeSizeText(entry.size)});
    setRowFile(row, entry.record());
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

} // namespace

LargestFilesWindow::LargestFilesWindow(const FileActionServices& services, DesktopOpener& desktop,
                                       QWidget* parent)
    : QDialog(parent, kDialogFrame | Qt::WindowMinMaxButtonsHint),
      host(services, this, FileList::LargestFiles), busy(services.busy), dialogs(services.dialogs),
      settings(services.settings), progress(services.progress), desktop(desktop), runner(host),
      work(services.threads) {
    setObjectName("largestFilesWindow");
    setWindowTitle(QStringLiteral("Largest Files Remover"));
    centerOnScreenAtFirstShow(this);
    buildChoices();
    buildButtons();
    buildFileView();
    buildMenus();
    // The helper also stores the status bar's label in statusPanel, which setStatusCount writes.
    statusBar = statusBarWithPanel(this, &statusPanel, true);
    buildLayout();
    // Charts have nothing to show until a walk has ended; endWalk enables the button.
    chartsButton->setEnabled(false);
    // With listReady still false, this leaves the list commands disabled.
    updateCommands();
    // From here on the commands follow each change of `busy`, and a stop request from it ends a
    // running walk.
    connect(&busy, &BusyState::busyChanged, this, &LargestFilesWindow::updateCommands);
    connect(&busy, &BusyState::stopRequested, this, &LargestFilesWindow::stopWalk);
}

LargestFilesWindow::~LargestFilesWindow() = default;

void LargestFilesWindow::buildChoices() {
    // Each index of this list is the index into kLargestTopNChoices that onScanClicked uses; index
    // 1 is shown at first.
    tableSizeCombo = comboBox(this, "tableSizeCombo",
                              {"Largest 10 Files ", "Largest 50 Files ", "Largest 100 Files ",
                               "Largest 200 Files ", "Largest 500 Files "},
                              1);
    // Index 0 means any type; a later index n picks the type list at n - 1 in tab order, in
    // onScanClicked.
    fileTypeCombo = comboBox(this, "fileTypeCombo",
                             {"Any Type of Files", "Documents", "Pictures", "Compressed Files",
                              "Video Files", "Music Files", "User-defined"},
                             0);
    editTypesButton = new QToolButton(this);
    editTypesButton->setObjectName("editTypesButton");
    editTypesButton->setIcon(toolbarIcon(ToolbarPicture::Settings));
    editTypesButton->setToolTip(QStringLiteral("File Type Setting"));
    editTypesButton->setAutoRaise(true);
    editTypesButton->setFixedSize(26, 24);
    editTypesButton->setIconSize(QSize(16, 16));
    // A skin's button padding would leave no room for the picture.
    editTypesButton->setStyleSheet(QStringLiteral("padding: 1px;"));
    connect(editTypesButton, &QToolButton::clicked, this, &LargestFilesWindow::onEditTypesClicked);
}

void LargestFilesWindow::buildButtons() {
    scanButton = namedButton("scanButton", "Scan", this);
    scanButton->setIcon(toolbarIcon(ToolbarPicture::FindDuplicates));
    scanButton->setIconSize(QSize(24, 24));
    scanButton->setMinimumHeight(36);
    QFont bold = scanButton->font();
    bold.setBold(true);
    scanButton->setFont(bold);
    connect(scanButton, &QPushButton::clicked, this, &LargestFilesWindow::onScanClicked);

    chartsButton = namedButton("chartsButton", "Charts", this);
    selectAllButton = namedButton("selectAllButton", "Select All", this);
    unselectAllButton = namedButton("unselectAllButton", "Unselect All", this);
    removeCheckedButton = namedButton("removeCheckedButton", "Delete Selected", this);
    moveCheckedButton = namedButton("moveCheckedButton", "Move Selected", this);
    connect(chartsButton, &QPushButton::clicked, this, &LargestFilesWindow::onChartsClicked);
    connect(selectAllButton, &QPushButton::clicked, this, &LargestFilesWindow::onSelectAllClicked);
    connect(unselectAllButton, &QPushButton::clicked, this,
            &LargestFilesWindow::onUnselectAllClicked);
    connect(removeCheckedButton, &QPushButton::clicked, this,
            &LargestFilesWindow::onRemoveCheckedClicked);
    connect(moveCheckedButton, &QPushButton::clicked, this,
            &LargestFilesWindow::onMoveCheckedClicked);
}

void LargestFilesWindow::buildFileView() {
    fileView = new QTreeWidget(this);
    fileView->setObjectName("fileView");
    fileView->setRootIsDecorated(false);
    fileView->setUniformRowHeights(true);
    fileView->setSelectionMode(QAbstractItemView::SingleSelection);
    fileView->setSelectionBehavior(QAbstractItemView::SelectRows);
    fileView->setHeaderLabels({"Size", "File Name", "Path"});
    fileView->header()->setStretchLastSection(false);
    // The designed 90 pixels, or what the widest size text takes beside its check box.
    const int checkBox = fileView->style()->pixelMetric(QStyle::PM_IndicatorWidth);
    // Example: if the sample text takes 70 pixels and the check box 13, the width is 70 + 13 + 16
    // = 99, above 90; with a smaller font the 90 stays.
    fileView->setColumnWidth(
        0, std::max(90, fileView->fontMetrics().horizontalAdvance("1023.99 KB ") + checkBox + 16));
    fileView->setColumnWidth(1, 200);
    fileView->setColumnWidth(2, 600);
    fileView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fileView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        // The click point comes in viewport coordinates; the menu is placed in screen coordinates.
        onRowContextMenuRequested(fileView->viewport()->mapToGlobal(pos));
    });
    connect(fileView, &QTreeWidget::itemDoubleClicked, this,
            &LargestFilesWindow::onRowDoubleClicked);
    // Every change of a row: its check box, its texts, the selection, its removal.
    connect(fileView, &QTreeWidget::itemChanged, this, &LargestFilesWindow::onRowsChanged);
    connect(fileView, &QTreeWidget::itemSelectionChanged, this, &LargestFilesWindow::onRowsChanged);
    connect(fileView->model(), &QAbstractItemModel::rowsRemoved, this,
            &LargestFilesWindow::onRowsChanged);
}

void LargestFilesWindow::buildMenus() {
    rowMenu = new QMenu(this);
    rowMenu->setObjectName("rowMenu");
    openFolderAction = namedAction(rowMenu, "openFolderAction", "Open Folder", this,
                                   &LargestFilesWindow::onOpenFolderTriggered);
    deleteRowAction = namedAction(rowMenu, "deleteRowAction", "Delete", this,
                                  &LargestFilesWindow::onDeleteRowTriggered);
    trashRowAction = namedAction(rowMenu, "trashRowAction", "Move to Recycle Bin", this,
                                 &LargestFilesWindow::onTrashRowTriggered);
    moveRowAction = namedAction(rowMenu, "moveRowAction", "Move to Folder", this,
                                &LargestFilesWindow::onMoveRowTriggered);

    removeCheckedMenu = new QMenu(this);
    removeCheckedMenu->setObjectName("removeCheckedMenu");
    deleteCheckedAction =
        namedAction(removeCheckedMenu, "deleteCheckedAction", "Delete(Permanently Remove)", this,
                    &LargestFilesWindow::onDeleteCheckedTriggered);
    trashCheckedAction = namedAction(removeCheckedMenu, "trashCheckedAction", "Move to Recycle Bin",
                                     this, &LargestFilesWindow::onTrashCheckedTriggered);
}

void LargestFilesWindow::buildLayout() {
    auto* left = new QVBoxLayout;
    left->setSpacing(6);
    left->addWidget(tableSizeCombo);
    auto* typeRow = new QHBoxLayout;
    typeRow->setSpacing(2);
    typeRow->addWidget(fileTypeCombo, 1);
    typeRow->addWidget(editTypesButton);
    left->addLayout(typeRow);
    left->addSpacing(6);
    left->addWidget(scanButton);
    left->addStretch(1);
    for (QPushButton* b : {chartsButton, selectAllButton, unselectAllButton, removeCheckedButton,
                           moveCheckedButton}) {
        left->addWidget(b);
    }
    auto* body = new QHBoxLayout;
    body->setContentsMargins(6, 6, 6, 0);
    auto* leftPanel = new QWidget(this);
    leftPanel->setLayout(left);
    // The left panel keeps a fixed width, so widening the window gives all new room to the table,
    // which has the stretch.
    leftPanel->setFixedWidth(176);
    left->setContentsMargins(0, 0, 0, 0);
    body->addWidget(leftPanel);
    body->addWidget(fileView, 1);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(4);
    column->addLayout(body, 1);
    column->addWidget(statusBar);
    setMinimumSize(592, 373);
    resize(592, 373);
}

// Goes by the stored record, not by the path column's text.
std::string LargestFilesWindow::rowPath(const QTreeWidgetItem* row) {
    return listedPath(fileRecord(row));
}

FileRecord LargestFilesWindow::fileRecord(const QTreeWidgetItem* row) {
    return row->data(0, Qt::UserRole).value<FileRecord>();
}

QTreeWidgetItem* LargestFilesWindow::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = fileView->selectedItems();
    // The view allows a single selection, so the first item is the only one.
    return selected.isEmpty() ? nullptr : selected.front();
}

// While a long operation runs, nothing here can start another or touch the rows; the list
// commands wait for the first walk.
void LargestFilesWindow::updateCommands() {
    const bool idle = !busy.busy();
    for (QWidget* w : std::initializer_list<QWidget*>{tableSizeCombo, fileTypeCombo,
                                                      editTypesButton, scanButton}) {
        w->setEnabled(idle);
    }
    for (QPushButton* b :
         {selectAllButton, unselectAllButton, removeCheckedButton, moveCheckedButton}) {
        b->setEnabled(idle && listReady);
    }
    // Open Folder is not in this list, so it stays usable during a long operation.
    for (QAction* action : {deleteRowAction, trashRowAction, moveRowAction}) {
        action->setEnabled(idle);
    }
}

void LargestFilesWindow::setStatusCount() {
    // Counts the table's rows as they are now, so each removed row lowers it.
    statusPanel->setText(QString::number(fileView->topLevelItemCount()) + " Objects");
}

void LargestFilesWindow::onScanClicked() {
    // Nothing starts while an operation holds `busy`.
    if (busy.busy()) {
        return;
    }
    // Typed text gives -1 and keeps the table size of the last scan.
    const int size = chosenItem(tableSizeCombo);
    if (size >= 0) {
        scan.topN = kLargestTopNChoices[static_cast<size_t>(size)];
    }
    // Both type fields are reset, so a choice from an earlier scan cannot linger.
    scan.extensions.clear();
    scan.allTypes = false;
    const int type = chosenItem(fileTypeCombo);
    // Example: "Documents" is item 1 and reads the first type list in tab order; typed text gives
    // -1, leaves extensions empty and allTypes false, and so reaches the message below.
    if (type == 0) {
        scan.allTypes = true;
    } else if (type > 0) {
        scan.extensions =
            splitTypeText(*settings.typeLists().inTabOrder()[static_cast<size_t>(type - 1)]);
    }
    // Also reached by a type list whose text splits into no extension.
    if (scan.extensions.empty() && !scan.allTypes) {
        dialogs.message(this, kTitle,
                        "There is no file type in '" + fileTypeCombo->currentText() + "'",
                        Dialogs::Buttons::Ok, Dialogs::Icon::None);
        return;
    }

    // The old result and rows go before the folder is asked for, so a cancel leaves the list
    // empty.
    scan.reset();
    fileView->clear();
    const std::optional<std::string> chosen =
        ::chooseFolder(dialogs, this, QStringLiteral("Please select folders to scan duplicates."));
    if (!chosen) {
        return;
    }
    // An empty answer starts no walk; the cleared list shows 0 Objects.
    if (chosen->empty()) {
        setStatusCount();
        return;
    }

    // The guard lives in `operation` until endWalk, so the commands stay disabled for the whole
    // walk, past this method's return.
    operation = std::make_unique<BusyGuard>(busy);
    chartsButton->setEnabled(false);
    startWalk(*chosen);
}

// What the walk's thread has of its own: nothing of it is the window's.
struct LargestFilesWindow::Walk {
    Walk(const LargestScan& chosen, std::string folder, WalkTestHooks hooks)
        : found(chosen), folder(std::move(folder)), hooks(std::move(hooks)) {}

    // Filled only by the walk's thread until endWalk takes it.
    LargestWalk found;
    const std::string folder;
    const WalkTestHooks hooks;
    // Atomic: set on the window's side and read by the walk's thread.
    std::atomic<bool> stop{false};
};

void LargestFilesWindow::startWalk(const std::string& folder) {
    // The thread's lambda keeps its own share of the Walk, so the Walk stays alive when endWalk
    // drops `walk` while the thread still runs.
    walk = std::make_shared<Walk>(scan, folder, testHooks);
    progress.showSearch(QString());
    work.start([walk = walk, &progress = progress, this](const WorkReplies& replies) {
        ProgressRelay relay(replies, progress);
        // A failure comes back as text in `failure`, and endWalk still lists what was found before
        // it.
        const std::optional<std::string> failure = runCatching(
            [&] { walk->found.scanFolder(walk->folder, relay, walk->stop, walk->hooks); });
        // The end of the walk is posted back through the replies, to run endWalk on the window's
        // side.
        replies.post([this, failure] { endWalk(failure, false); });
    });
}

void LargestFilesWindow::stopWalk() {
    // With no walk running there is nothing to end.
    if (walk) {
        endWalk(std::nullopt, false);
    }
}

// What the walk found so far is the result, whether its thread is still inside a system call
// or not: anything it finds later is dropped.
void LargestFilesWindow::endWalk(const std::optional<std::string>& failure, bool windowClosing) {
    // `ending` is destroyed only when this method returns, so busyChanged, and with it
    // updateCommands, comes after listReady and the rows are set.
    const std::unique_ptr<BusyGuard> ending = std::move(operation); // the commands come back last
    // Tells the thread to stop before the result is taken from it.
    walk->stop = true;
    scan = walk->found.take();
    walk.reset();
    work.letGo();
    progress.hideSearch();
    // From now on updateCommands can enable the list commands.
    listReady = true;
    fillRows();
    scanButton->setText(QStringLiteral("Start"));
    if (failure) {
        dialogs.message(this, kTitle,
                        QString::fromStdString("The scan could not go on: " + *failure +
                                               ". The largest files found so far are listed."),
                        Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
    // Closed during the walk: the rows wait for the next showing; nothing else is shown.
    if (windowClosing || !isVisible()) {
        return;
    }
    // The slice texts are made with the locale's decimal separator.
    emit chartsRequested(largestChartSlices(scan, decimalSeparatorOf()));
    chartsButton->setEnabled(true);
    setStatusCount();
}

void LargestFilesWindow::fillRows() {
    QList<QTreeWidgetItem*> rows;
    // All rows are added in one call instead of one by one.
    for (const LargestFileEntry& entry : scan.fillTopList()) {
        rows.append(newRow(entry));
    }
    fileView->addTopLevelItems(rows);
}

void LargestFilesWindow::onShown() {
    // Type lists edited elsewhere are read again each time the window is shown, before a scan can
    // use them.
    settings.reloadTypeLists();
}

void LargestFilesWindow::onClosing() {
    // A running walk is ended first, so its rows are there for the next showing.
    if (walk) {
        endWalk(std::nullopt, true);
    }
    emit closing();
}

void LargestFilesWindow::onRowsChanged() {
    setStatusCount();
}

void LargestFilesWindow::onRowContextMenuRequested(const QPoint& globalPos) {
    // Without a selected row there is nothing for the menu to act on.
    if (selectedRow()) {
        rowMenu->popup(globalPos);
    }
}

void LargestFilesWindow::onRowDoubleClicked() {
    onOpenFolderTriggered();
}

void LargestFilesWindow::onOpenFolderTriggered() {
    if (const QTreeWidgetItem* row = selectedRow()) {
        desktop.revealFile(this, rowPath(row));
    }
}

void LargestFilesWindow::onRemoveCheckedClicked() {
    if (fileView->topLevelItemCount() > 0) {
        // The menu offers permanent deletion or the recycle bin, for the checked rows.
        removeCheckedMenu->popup(QCursor::pos());
    }
}

void LargestFilesWindow::onSelectAllClicked() {
    for (int i = 0; i < fileView->topLevelItemCount(); ++i) {
        // Each setCheckState that changes a state emits itemChanged, so onRowsChanged runs once
        // for each such row.
        fileView->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
}

void LargestFilesWindow::onUnselectAllClicked() {
    for (int i = 0; i < fileView->topLevelItemCount(); ++i) {
        fileView->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
}

void LargestFilesWindow::onChartsClicked() {
    emit chartsShowRequested();
}

void LargestFilesWindow::onEditTypesClicked() {
    emit fileTypesRequested();
}

// ---- the file actions ------------------------------------------------------------------

std::vector<LargestFilesWindow::CheckedRow> LargestFilesWindow::checkedRows() const {
    // `index` is the row's place at this moment, before any row is removed.
    std::vector<CheckedRow> rows;
    for (int i = 0; i < fileView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = fileView->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) {
            rows.push_back({item, i});
        }
    }
    return rows;
}

bool LargestFilesWindow::confirm(const QString& text) {
    return dialogs.message(this, kConfirm, text, Dialogs::Buttons::YesNo,
                           Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

// The paths go into a details area that scrolls, so that hundreds of them fit on the screen.
bool LargestFilesWindow::confirmRows(const QString& text, const std::vector<CheckedRow>& rows) {
    QString list;
    for (const CheckedRow& row : rows) {
        // One path per line.
        list += fileNameText(rowPath(row.item)) + "\n";
    }
    return dialogs.messageWithDetails(this, kConfirm, text, list, Dialogs::Buttons::YesNo,
                                      Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

std::optional<std::string> LargestFilesWindow::chooseFolder() {
    return ::chooseFolder(dialogs, this, kFolderTitle);
}

// A name already taken there gets a number in front: a move never replaces a file.
MoveTarget LargestFilesWindow::moveTarget(const std::string& folder, const FileRecord& file) {
    return {folder, {}, std::string(namePart(file.below)), true};
}

void LargestFilesWindow::showDone(QTreeWidgetItem* row, const FileActionRequest& request,
                                  const MoveResult& result) {
    // Delete and Trash both take the row away; deleting the item also takes it out of the view,
    // whose rowsRemoved signal updates the status count.
    if (request.action != FileAction::Move) {
        delete row;
        return;
    }
    FileRecord moved = request.file;
    // A move keeps the row and points it at the new folder, the name the move chose and the file's
    // new id and change record, so a later action checks against the moved file.
    moved.listedFolder = request.target.folder;
    moved.below = result.name;
    moved.id = result.id;
    moved.changed = result.changed;
    setRowFile(row, moved);
}

void LargestFilesWindow::onDeleteRowTriggered() {
    removeRow(FileAction::Delete);
}

void LargestFilesWindow::onTrashRowTriggered() {
    removeRow(FileAction::Trash);
}

void LargestFilesWindow::removeRow(FileAction action) {
    QTreeWidgetItem* row = selectedRow();
    if (busy.busy() || !row) {
        return;
    }
    // The guard holds `busy` through the question and the action, so nothing else starts
    // meanwhile.
    BusyGuard operation(busy);
    const QString path = fileNameText(rowPath(row));
    if (!confirm(action == FileAction::Delete
                     ? "Are you sure to delete file" + path + " ? "
                     : "Are you sure to move file" + path + " to recycle bin ? ")) {
        return;
    }
    // The request carries the row's stored record, for the runner's re-check before acting.
    const FileActionRequest request{action, fileRecord(row), {}};
    runner.runOne(request, [&](const MoveResult& result) { showDone(row, request, result); });
}

void LargestFilesWindow::onMoveRowTriggered() {
    if (busy.busy() || !selectedRow()) {
        return;
    }
    BusyGuard operation(busy);
    const std::optional<std::string> folder = chooseFolder();
    // Read again after the folder dialog; the move goes on only if a row is still selected then.
    QTreeWidgetItem* row = selectedRow();
    if (!folder || !row) {
        return;
    }
    const std::string path = rowPath(row);
    if (!confirm("Are you sure to move file " + fileNameText(path) + " to folder " +
                 fileNameText(*folder) + "? ")) {
        return;
    }
    const FileRecord file = fileRecord(row);
    const FileActionRequest request{FileAction::Move, file, moveTarget(*folder, file)};
    runner.runOne(request, [&](const MoveResult& result) { showDone(row, request, result); });
}

void LargestFilesWindow::actOnCheckedRows(FileAction action, const std::vector<CheckedRow>& rows,
                                          const std::optional<std::string>& folder) {
    // `rows` holds the checked rows top down, so item 0 is the last: with rows at places 0, 3 and
    // 5, item 0 is the row at 5 and item 2 the row at 0.
    const auto rowOf = [&rows](size_t item) { return rows[rows.size() - 1 - item]; };
    FileBatch batch;
    batch.action = action;
    // Each file is numbered by its row's place in the list, handed over as row.index.
    batch.numbering = BatchNumbering::ListPlace;
    batch.count = rows.size();
    batch.prepare = [&](size_t item) -> std::optional<BatchFile> {
        const CheckedRow row = rowOf(item);
        const FileRecord file = fileRecord(row.item);
        // Without a folder, as for Delete and Trash, the target stays empty.
        MoveTarget target = folder ? moveTarget(*folder, file) : MoveTarget{};
        return BatchFile{{action, file, std::move(target)}, row.index};
    };
    batch.done = [&](size_t item, const FileActionRequest& request, const MoveResult& result) {
        showDone(rowOf(item).item, request, result);
    };
    runner.runBatch(batch);
}

void LargestFilesWindow::onDeleteCheckedTriggered() {
    removeChecked(FileAction::Delete);
}

void LargestFilesWindow::onTrashCheckedTriggered() {
    removeChecked(FileAction::Trash);
}

void LargestFilesWindow::removeChecked(FileAction action) {
    if (busy.busy()) {
        return;
    }
    BusyGuard operation(busy);
    const std::vector<CheckedRow> rows = checkedRows();
    // No checked rows means nothing is asked and nothing is done.
    if (rows.empty() ||
        !confirmRows(action == FileAction::Delete
                         ? QStringLiteral("Are you sure to delete the files below ?")
                         : QStringLiteral("Are you sure to move the files below to Recycle Bin ?"),
                     rows)) {
        return;
    }
    actOnCheckedRows(action, rows);
}

void LargestFilesWindow::onMoveCheckedClicked() {
    if (busy.busy()) {
        return;
    }
    BusyGuard operation(busy);
    const std::optional<std::string> chosen = chooseFolder();
    // A cancelled folder choice ends here, before any row is gathered.
    if (!chosen) {
        return;
    }
    // Moving a file into the folder it lies in would do nothing: it is left out of the question.
    std::vector<CheckedRow> rows = checkedRows();
    TargetFolderCheck inFolder;
    // TargetFolderCheck decides each file; the rows dropped here stay checked and untouched.
    std::erase_if(rows, [&](const CheckedRow& row) {
        const FileRecord file = fileRecord(row.item);
        return inFolder.isInTargetFolder(file, moveTarget(*chosen, file));
    });
    // If every checked file already lies in that folder, nothing is asked.
    if (rows.empty() ||
        !confirmRows("Are you sure to move the files below to " + fileNameText(*chosen) + " ?",
                     rows)) {
        return;
    }
    actOnCheckedRows(FileAction::Move, rows, *chosen);
}

void LargestFilesWindow::showEvent(QShowEvent* event) {
    // Restored from the task bar, the window is not shown anew.
    if (!event->spontaneous()) {
        onShown();
    }
    QDialog::showEvent(event);
}

void LargestFilesWindow::closeEvent(QCloseEvent* event) {
    onClosing();
    // The window closes in every case; onClosing has already ended a running walk.
    event->accept();
}

// Escape closes the window as its close box does.
void LargestFilesWindow::reject() {
    close();
}

#include "gui/tools/LargestFilesWindow.h"

#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"
#include "core/results/ActionLogWriter.h"
#include "core/tools/TypeLists.h"
#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/Controls.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/PathChoice.h"
#include "gui/platform/Trash.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/results/FileActionNotices.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/tools/FileTypesDialog.h"
#include "gui/tools/LargestFilesChartWindow.h"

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
constexpr int kPathColumn = 2;

// The item the user chose from the list, or -1 when the box holds typed text.
int chosenItem(const QComboBox* box) {
    const int index = box->currentIndex();
    return index >= 0 && box->currentText() == box->itemText(index) ? index : -1;
}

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
    row->setText(1, fileNameText(namePart(path)));
    row->setText(kPathColumn, fileNameText(path));
    row->setData(kPathColumn, Qt::UserRole, QByteArray::fromStdString(path));
}

QTreeWidgetItem* newRow(const LargestFileEntry& entry) {
    auto* row = new QTreeWidgetItem({localeSizeText(entry.size)});
    row->setData(0, Qt::UserRole, static_cast<qint64>(entry.size));
    setRowPath(row, entry.path);
    row->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    row->setCheckState(0, Qt::Unchecked);
    return row;
}

} // namespace

LargestFilesWindow::LargestFilesWindow(Application& app)
    : QDialog(app.mainWindow, kDialogFrame | Qt::WindowMinMaxButtonsHint), app(app) {
    setObjectName("largestFilesWindow");
    setWindowTitle(QStringLiteral("Largest Files Remover"));
    centerOnScreenAtFirstShow(this);

    tableSizeCombo = comboBox(this, "tableSizeCombo",
                              {"Largest 10 Files ", "Largest 50 Files ", "Largest 100 Files ",
                               "Largest 200 Files ", "Largest 500 Files "},
                              1);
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
    for (QPushButton* b : {chartsButton, selectAllButton, unselectAllButton, removeCheckedButton,
                           moveCheckedButton}) {
        b->setEnabled(false);
    }
    connect(chartsButton, &QPushButton::clicked, this, &LargestFilesWindow::onChartsClicked);
    connect(selectAllButton, &QPushButton::clicked, this, &LargestFilesWindow::onSelectAllClicked);
    connect(unselectAllButton, &QPushButton::clicked, this,
            &LargestFilesWindow::onUnselectAllClicked);
    connect(removeCheckedButton, &QPushButton::clicked, this,
            &LargestFilesWindow::onRemoveCheckedClicked);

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
    fileView->setColumnWidth(
        0, std::max(90, fileView->fontMetrics().horizontalAdvance("1023.99 KB ") + checkBox + 16));
    fileView->setColumnWidth(1, 200);
    fileView->setColumnWidth(2, 600);
    fileView->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(fileView, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        onRowContextMenuRequested(fileView->viewport()->mapToGlobal(pos));
    });
    connect(fileView, &QTreeWidget::itemDoubleClicked, this,
            &LargestFilesWindow::onRowDoubleClicked);
    // Every change of a row: its check box, its texts, the selection, its removal.
    connect(fileView, &QTreeWidget::itemChanged, this, &LargestFilesWindow::onRowsChanged);
    connect(fileView, &QTreeWidget::itemSelectionChanged, this, &LargestFilesWindow::onRowsChanged);
    connect(fileView->model(), &QAbstractItemModel::rowsRemoved, this,
            &LargestFilesWindow::onRowsChanged);

    rowMenu = new QMenu(this);
    rowMenu->setObjectName("rowMenu");
    openFolderAction = rowMenu->addAction(QStringLiteral("Open Folder"));
    openFolderAction->setObjectName("openFolderAction");
    deleteRowAction = rowMenu->addAction(QStringLiteral("Delete"));
    deleteRowAction->setObjectName("deleteRowAction");
    trashRowAction = rowMenu->addAction(QStringLiteral("Move to Recycle Bin"));
    trashRowAction->setObjectName("trashRowAction");
    moveRowAction = rowMenu->addAction(QStringLiteral("Move to Folder"));
    moveRowAction->setObjectName("moveRowAction");
    connect(openFolderAction, &QAction::triggered, this,
            &LargestFilesWindow::onOpenFolderTriggered);
    connect(deleteRowAction, &QAction::triggered, this, &LargestFilesWindow::onDeleteRowTriggered);
    connect(trashRowAction, &QAction::triggered, this, &LargestFilesWindow::onTrashRowTriggered);
    connect(moveRowAction, &QAction::triggered, this, &LargestFilesWindow::onMoveRowTriggered);

    removeCheckedMenu = new QMenu(this);
    removeCheckedMenu->setObjectName("removeCheckedMenu");
    deleteCheckedAction =
        removeCheckedMenu->addAction(QStringLiteral("Delete(Permanently Remove)"));
    deleteCheckedAction->setObjectName("deleteCheckedAction");
    trashCheckedAction = removeCheckedMenu->addAction(QStringLiteral("Move to Recycle Bin"));
    trashCheckedAction->setObjectName("trashCheckedAction");
    connect(deleteCheckedAction, &QAction::triggered, this,
            &LargestFilesWindow::onDeleteCheckedTriggered);
    connect(trashCheckedAction, &QAction::triggered, this,
            &LargestFilesWindow::onTrashCheckedTriggered);
    connect(moveCheckedButton, &QPushButton::clicked, this,
            &LargestFilesWindow::onMoveCheckedClicked);

    statusBar = statusBarWithPanel(this, &statusPanel, true);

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

LargestFilesWindow::~LargestFilesWindow() = default;

std::string LargestFilesWindow::rowPath(const QTreeWidgetItem* row) {
    return row->data(kPathColumn, Qt::UserRole).toByteArray().toStdString();
}

ExpectedFile LargestFilesWindow::expectedFile(const QTreeWidgetItem* row) {
    return {row->data(0, Qt::UserRole).toLongLong(), std::nullopt};
}

QTreeWidgetItem* LargestFilesWindow::selectedRow() const {
    const QList<QTreeWidgetItem*> selected = fileView->selectedItems();
    return selected.isEmpty() ? nullptr : selected.front();
}

void LargestFilesWindow::setScanControlsEnabled(bool enabled) {
    for (QWidget* w : std::initializer_list<QWidget*>{
             tableSizeCombo, fileTypeCombo, editTypesButton, scanButton, selectAllButton,
             unselectAllButton, removeCheckedButton, moveCheckedButton}) {
        w->setEnabled(enabled);
    }
}

void LargestFilesWindow::setStatusCount() {
    statusPanel->setText(QString::number(fileView->topLevelItemCount()) + " Objects");
}

void LargestFilesWindow::onScanClicked() {
    if (app.busy()) {
        return;
    }
    const int size = chosenItem(tableSizeCombo);
    if (size >= 0) {
        scan.topN = kLargestTopNChoices[static_cast<size_t>(size)];
    }
    scan.extensions.clear();
    scan.allTypes = false;
    const int type = chosenItem(fileTypeCombo);
    if (type == 0) {
        scan.allTypes = true;
    } else if (type > 0) {
        scan.extensions =
            splitTypeText(*app.state.typeLists.inTabOrder()[static_cast<size_t>(type - 1)]);
    }
    if (scan.extensions.empty() && !scan.allTypes) {
        app.dialogs().message(this, kTitle,
                              "There is no file type in '" + fileTypeCombo->currentText() + "'",
                              Dialogs::Buttons::Ok, Dialogs::Icon::None);
        return;
    }

    scan.reset();
    fileView->clear();
    const std::optional<std::string> chosen = ::chooseFolder(
        app.dialogs(), this, QStringLiteral("Please select folders to scan duplicates."));
    if (!chosen) {
        return;
    }
    if (chosen->empty()) {
        setStatusCount();
        return;
    }

    BusyGuard operation(app);
    app.state.largestScanStopRequested = false;
    setScanControlsEnabled(false);
    chartsButton->setEnabled(false);
    ProgressWindow& progress = *app.progressWindow;
    progress.show();
    progress.raise();
    progress.countsLabel->clear();
    progress.modeLabel->clear();
    scanFolder(*chosen);
    progress.hide();
    setScanControlsEnabled(true);
    fillRows();
    scanButton->setText(QStringLiteral("Start"));
    // Closed during the walk: the rows wait for the next showing; nothing else is shown.
    if (!isVisible()) {
        return;
    }
    app.largestFilesChartWindow->setCharts(largestChartSlices(scan, decimalSeparatorOf()));
    app.largestFilesChartWindow->show();
    chartsButton->setEnabled(true);
    setStatusCount();
}

void LargestFilesWindow::scanFolder(const std::string& dir) {
    scan.scanFolder(dir, *app.progressWindow, app.state.largestScanStopRequested);
}

void LargestFilesWindow::fillRows() {
    QList<QTreeWidgetItem*> rows;
    for (const LargestFileEntry& entry : scan.fillTopList()) {
        rows.append(newRow(entry));
    }
    fileView->addTopLevelItems(rows);
}

void LargestFilesWindow::onShown() {
    app.fileTypesDialog->loadPages();
}

void LargestFilesWindow::onClosing() {
    app.state.largestScanStopRequested = true;
    app.fileTypesDialog->close();
    app.largestFilesChartWindow->close();
}

void LargestFilesWindow::onRowsChanged() {
    setStatusCount();
}

void LargestFilesWindow::onRowContextMenuRequested(const QPoint& globalPos) {
    if (selectedRow()) {
        rowMenu->popup(globalPos);
    }
}

void LargestFilesWindow::onRowDoubleClicked() {
    onOpenFolderTriggered();
}

void LargestFilesWindow::onOpenFolderTriggered() {
    if (const QTreeWidgetItem* row = selectedRow()) {
        app.desktop().revealFile(rowPath(row));
    }
}

void LargestFilesWindow::onRemoveCheckedClicked() {
    if (fileView->topLevelItemCount() > 0) {
        removeCheckedMenu->popup(QCursor::pos());
    }
}

void LargestFilesWindow::onSelectAllClicked() {
    for (int i = 0; i < fileView->topLevelItemCount(); ++i) {
        fileView->topLevelItem(i)->setCheckState(0, Qt::Checked);
    }
}

void LargestFilesWindow::onUnselectAllClicked() {
    for (int i = 0; i < fileView->topLevelItemCount(); ++i) {
        fileView->topLevelItem(i)->setCheckState(0, Qt::Unchecked);
    }
}

void LargestFilesWindow::onChartsClicked() {
    app.largestFilesChartWindow->show();
    app.largestFilesChartWindow->raise();
}

void LargestFilesWindow::onEditTypesClicked() {
    app.fileTypesDialog->show();
    app.fileTypesDialog->raise();
    app.fileTypesDialog->activateWindow();
}

// ---- the file actions ------------------------------------------------------------------

std::vector<LargestFilesWindow::CheckedRow> LargestFilesWindow::checkedRows() const {
    std::vector<CheckedRow> rows;
    for (int i = 0; i < fileView->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = fileView->topLevelItem(i);
        if (item->checkState(0) == Qt::Checked) {
            rows.push_back({item, i, rowPath(item)});
        }
    }
    return rows;
}

bool LargestFilesWindow::confirm(const QString& text) {
    return app.dialogs().message(this, kConfirm, text, Dialogs::Buttons::YesNo,
                                 Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

// The paths go into a details area that scrolls, so that hundreds of them fit on the screen.
bool LargestFilesWindow::confirmRows(const QString& text, const std::vector<CheckedRow>& rows) {
    QString list;
    for (const CheckedRow& row : rows) {
        list += fileNameText(row.path) + "\n";
    }
    return app.dialogs().messageWithDetails(this, kConfirm, text, list, Dialogs::Buttons::YesNo,
                                            Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

void LargestFilesWindow::tell(const QString& text) {
    app.dialogs().message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

// A file that is gone or changed since the walk is left alone, and the user is told why.
bool LargestFilesWindow::toldWhyNot(const std::string& path, const FileOpResult& result) {
    if (result.outcome != FileOpResult::Outcome::Changed) {
        return false;
    }
    tell(leftAloneText(path, result));
    return true;
}

void LargestFilesWindow::logEntry(const ActionLogEntry& entry, const LocalDateTime& day) {
    if (app.state.flags.logFileResolve) {
        logDoneAction(entry, day, [this](const QString& text) { tell(text); });
    }
}

std::optional<std::string> LargestFilesWindow::chooseFolder() {
    return ::chooseFolder(app.dialogs(), this, kFolderTitle);
}

void LargestFilesWindow::onDeleteRowTriggered() {
    QTreeWidgetItem* row = selectedRow();
    if (app.busy() || !row) {
        return;
    }
    BusyGuard operation(app);
    const std::string path = rowPath(row);
    if (!confirm("Are you sure to delete file" + fileNameText(path) + " ? ")) {
        return;
    }
    const FileOpResult result = deleteFilePermanently(path, expectedFile(row));
    if (!result.done()) {
        if (!toldWhyNot(path, result)) {
            tell("Can not delete file " + fileNameText(path));
        }
        return;
    }
    delete row;
    const LocalDateTime now = app.now();
    logEntry(deleteFileLogEntry(path, logTimeText(now)), now);
}

void LargestFilesWindow::onTrashRowTriggered() {
    QTreeWidgetItem* row = selectedRow();
    if (app.busy() || !row) {
        return;
    }
    BusyGuard operation(app);
    const std::string path = rowPath(row);
    if (!confirm("Are you sure to move file" + fileNameText(path) + " to recycle bin ? ")) {
        return;
    }
    const FileOpResult result = moveToTrash(path, expectedFile(row));
    if (!result.done()) {
        if (!toldWhyNot(path, result)) {
            tell("Can not move " + fileNameText(path) + " to recycle bin");
        }
        return;
    }
    delete row;
    const LocalDateTime now = app.now();
    logEntry(recycleFileLogEntry(path, logTimeText(now)), now);
}

void LargestFilesWindow::onMoveRowTriggered() {
    if (app.busy() || !selectedRow()) {
        return;
    }
    BusyGuard operation(app);
    const std::optional<std::string> folder = chooseFolder();
    QTreeWidgetItem* row = selectedRow();
    if (!folder || !row) {
        return;
    }
    const std::string path = rowPath(row);
    if (!confirm("Are you sure to move file " + fileNameText(path) + " to folder " +
                 fileNameText(*folder) + "? ")) {
        return;
    }
    // A name already taken there gets a number in front: the move never replaces a file.
    const std::string target = freeTarget(withTrailingSlash(*folder), namePart(path));
    const FileOpResult result = moveFileNoReplace(path, target, expectedFile(row));
    if (!result.done()) {
        if (!toldWhyNot(path, result)) {
            tell("Can not move " + fileNameText(path) + " to " + fileNameText(target) + ": " +
                 QString::fromStdString(result.reason) + ".");
        }
        return;
    }
    setRowPath(row, target);
    const LocalDateTime now = app.now();
    logEntry(moveFileLogEntry(path, target, logTimeText(now)), now);
}

// The log's day file is opened before the first file is touched, so that a log that cannot be
// written stops the action while nothing is done yet.
void LargestFilesWindow::actOnCheckedRows(const std::vector<CheckedRow>& rows,
                                          const LocalDateTime& day, std::string header,
                                          const RowAction& act) {
    const TellUser tellUser = [this](const QString& text) { tell(text); };
    std::optional<ActionLogBatch> log;
    if (app.state.flags.logFileResolve) {
        log = openBatchLog(day, std::move(header), tellUser);
        if (!log) {
            return;
        }
    }
    // From the last row up, so that a removed row moves none still to be done.
    for (auto row = rows.rbegin(); row != rows.rend(); ++row) {
        if (std::optional<std::string> detail = act(*row); detail && log) {
            log->add(std::move(*detail));
        }
    }
    if (log) {
        saveBatchLog(*log, tellUser);
    }
}

void LargestFilesWindow::onDeleteCheckedTriggered() {
    if (app.busy()) {
        return;
    }
    BusyGuard operation(app);
    const std::vector<CheckedRow> rows = checkedRows();
    if (rows.empty() ||
        !confirmRows(QStringLiteral("Are you sure to delete the files below ?"), rows)) {
        return;
    }
    const LocalDateTime now = app.now();
    actOnCheckedRows(rows, now, batchDeleteLogHeader(dateStamp(now)),
                     [](const CheckedRow& row) -> std::optional<std::string> {
                         if (!deleteFilePermanently(row.path, expectedFile(row.item)).done()) {
                             return std::nullopt;
                         }
                         delete row.item;
                         return largestBatchDeleteLogDetail(row.index, row.path);
                     });
}

void LargestFilesWindow::onTrashCheckedTriggered() {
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
    actOnCheckedRows(rows, now, batchRecycleLogHeader(dateStamp(now)),
                     [](const CheckedRow& row) -> std::optional<std::string> {
                         if (!moveToTrash(row.path, expectedFile(row.item)).done()) {
                             return std::nullopt;
                         }
                         delete row.item;
                         return batchRecycleLogDetail(row.index, row.path);
                     });
}

void LargestFilesWindow::onMoveCheckedClicked() {
    if (app.busy()) {
        return;
    }
    BusyGuard operation(app);
    const std::optional<std::string> chosen = chooseFolder();
    if (!chosen) {
        return;
    }
    const std::vector<CheckedRow> rows = checkedRows();
    if (rows.empty() ||
        !confirmRows("Are you sure to move the files below to " + fileNameText(*chosen) + " ?",
                     rows)) {
        return;
    }
    const std::string folder = withTrailingSlash(*chosen);
    const LocalDateTime now = app.now();
    actOnCheckedRows(rows, now, batchMoveLogHeader(logTimeText(now)),
                     [&folder](const CheckedRow& row) -> std::optional<std::string> {
                         // A name already taken there gets a number in front.
                         const std::string target = freeTarget(folder, namePart(row.path));
                         if (!moveFileNoReplace(row.path, target, expectedFile(row.item)).done()) {
                             return std::nullopt;
                         }
                         setRowPath(row.item, target);
                         return batchMoveLogDetail(row.index, row.path, target);
                     });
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
    event->accept();
}

// Escape closes the window as its close box does.
void LargestFilesWindow::reject() {
    close();
}

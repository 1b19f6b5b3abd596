#include "gui/results/ResultWindow.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"
#include "core/results/ActionLogWriter.h"
#include "core/results/CheckRules.h"
#include "core/results/FileActionRules.h"
#include "core/results/NameFilter.h"
#include "core/results/ResultRows.h"
#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/PathChoice.h"
#include "gui/platform/Trash.h"
#include "gui/results/FileActionNotices.h"
#include "gui/results/ResultModel.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <QTime>
#include <QTimer>
#include <cmath>
#include <cstdlib>

namespace {

// Below this the Path column would vanish in a narrow window.
constexpr int kMinPathWidth = 100;
// A cell's margins and focus frame beside its text.
constexpr int kCellPadding = 16;

const QString kTitle = QStringLiteral("Ferrowind");
const QString kConfirm = QStringLiteral("Confirm");
const QString kFolderTitle = QStringLiteral("Please specify a directory");

// How often a batch that no longer asks lets the windows repaint.
constexpr int kPumpIntervalMs = 100;

std::string fileBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

} // namespace

ResultWindow::ResultWindow(Application& app, QWidget* parent) : QWidget(parent), app(app) {
    for (int i = 0; i < kStateImageCount; ++i) {
        stateImages[static_cast<size_t>(i)] = stateImage(i);
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    scanStatusLabel = new QLabel(this);
    scanStatusLabel->setObjectName("scanStatusLabel");
    scanStatusLabel->setContentsMargins(4, 2, 4, 2);
    scanStatusLabel->setTextFormat(Qt::PlainText);
    grid->addWidget(scanStatusLabel, 0, 0);
    nameFilterEdit = new QLineEdit(this);
    nameFilterEdit->setObjectName("nameFilterEdit");
    nameFilterEdit->setText(QString::fromLatin1(kFilterHint));
    nameFilterEdit->setStyleSheet(QStringLiteral("color: #808080;"));
    nameFilterEdit->hide();
    nameFilterEdit->installEventFilter(this);
    connect(nameFilterEdit, &QLineEdit::textChanged, this, &ResultWindow::onNameFilterEdited);
    grid->addWidget(nameFilterEdit, 0, 0); // covers scanStatusLabel while shown
    scanSummaryLabel = new QLabel(this);
    scanSummaryLabel->setObjectName("scanSummaryLabel");
    scanSummaryLabel->setContentsMargins(4, 2, 4, 2);
    scanSummaryLabel->setTextFormat(Qt::PlainText);
    grid->addWidget(scanSummaryLabel, 1, 0);

    resultView = new QTableView(this);
    resultView->setObjectName("resultView");
    model = new ResultModel(*this, this);
    resultView->setModel(model);
    resultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    resultView->setSelectionMode(QAbstractItemView::SingleSelection);
    resultView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    resultView->setShowGrid(false);
    resultView->setWordWrap(false);
    resultView->setIconSize(QSize(16, 16));
    resultView->verticalHeader()->hide();
    resultView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    resultView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    resultView->horizontalHeader()->setHighlightSections(false);
    resultView->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (size_t c = 0; c < kResultColumns.size(); ++c) {
        resultView->setColumnWidth(static_cast<int>(c), kResultColumns[c].width);
    }
    resultView->setColumnWidth(kModifiedColumn,
                               std::max(kResultColumns[kModifiedColumn].width, modifiedWidth()));
    resultView->installEventFilter(this);
    resultView->viewport()->installEventFilter(this);
    grid->addWidget(resultView, 2, 0);
    grid->setRowStretch(2, 1);

    rowMenu = new QMenu(this);
    rowMenu->setObjectName("rowMenu");
    showInFolderAction =
        rowMenu->addAction(stateIcon(kOpenFolderImage), QStringLiteral("Open Folder"));
    showInFolderAction->setObjectName("showInFolderAction");
    connect(showInFolderAction, &QAction::triggered, this, &ResultWindow::onShowInFolderTriggered);
    const auto item = [this](const char* name, int icon, const char* caption,
                             void (ResultWindow::*handler)()) {
        QAction* action = rowMenu->addAction(stateIcon(icon), QString::fromLatin1(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    deleteAction = item("deleteAction", stateImageIndex(RowState::Deleted),
                        "Delete(Permanently Remove)", &ResultWindow::onDeleteTriggered);
    moveToTrashAction = item("moveToTrashAction", stateImageIndex(RowState::MovedToTrash),
                             "Move to Recycle Bin", &ResultWindow::onMoveToTrashTriggered);
    renameAction = item("renameAction", stateImageIndex(RowState::Renamed), "Rename ",
                        &ResultWindow::onRenameTriggered);
    moveToFolderAction = item("moveToFolderAction", kClosedFolderImage, "Move to Folder ",
                              &ResultWindow::onMoveToFolderTriggered);
    moveWithStructureAction = item("moveWithStructureAction", kClosedFolderImage,
                                   "Move to Folder(With File Directory Structure)",
                                   &ResultWindow::onMoveWithStructureTriggered);
    connect(rowMenu, &QMenu::aboutToShow, this, &ResultWindow::onRowMenuAboutToShow);
    doneRowMenu = new QMenu(this);
    doneRowMenu->setObjectName("doneRowMenu");
    openFolderAction =
        doneRowMenu->addAction(stateIcon(kOpenFolderImage), QStringLiteral("Open Folder"));
    openFolderAction->setObjectName("openFolderAction");
    connect(openFolderAction, &QAction::triggered, this, &ResultWindow::onOpenFolderTriggered);

    elapsedTimer = new QTimer(this);
    elapsedTimer->setObjectName("elapsedTimer");
    elapsedTimer->setInterval(1000);
    connect(elapsedTimer, &QTimer::timeout, this, &ResultWindow::onElapsedTimerTick);
}

ResultWindow::~ResultWindow() = default;

QIcon ResultWindow::stateIcon(int image) const {
    return QIcon(stateImages[static_cast<size_t>(image)]);
}

// Wide enough for the locale's widest date and time: every month, a two-digit day, hours
// before and after noon.
int ResultWindow::modifiedWidth() const {
    const QFontMetrics metrics(resultView->font());
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int hour : {10, 23}) {
            const int32_t dos = packDosDateTime({2088, month, 28, hour, 58, 58});
            widest = std::max(widest, metrics.horizontalAdvance(dosDateTimeText(dos)));
        }
    }
    return widest + kCellPadding;
}

void ResultWindow::renumber(bool resetStates) {
    DuplicateList& list = app.state.scan.duplicates;
    numberRows(list, resetStates);
    rows.clear();
    rows.reserve(list.size());
    for (DuplicateRow& rec : list) {
        rows.push_back(&rec);
    }
    showRows(app.state.scan.counters.duplicateCount);
}

void ResultWindow::showRows(int64_t count) {
    model->setRowCount(count);
    app.mainWindow->setStatusText(QString::number(count) + " Objects");
    resultView->viewport()->update();
}

void ResultWindow::showNewScanResult() {
    renumber(true);
}

void ResultWindow::showAllRows() {
    renumber(false);
}

void ResultWindow::clearRows() {
    model->setRowCount(0);
    rows.clear();
}

void ResultWindow::onNameFilterClicked() {
    if (nameFilterEdit->text() == QLatin1String(kFilterHint)) {
        // The skin's text colour: black would vanish on a dark skin.
        nameFilterEdit->setStyleSheet(QString());
        nameFilterEdit->clear();
    }
}

void ResultWindow::onNameFilterEdited() {
    const QByteArray text = nameFilterEdit->text().toUtf8();
    const std::string_view filter = trimmed(std::string_view(text.data(), text.size()));
    if (filter.empty() || filter == kFilterHint) {
        showAllRows();
    } else {
        showFilteredRows();
    }
}

void ResultWindow::showFilteredRows() {
    model->setRowCount(0);
    const std::string pattern = filterPattern(nameFilterEdit->text().toStdString());
    filterRows(app.state.scan.duplicates, pattern, rows);
    showRows(static_cast<int64_t>(rows.size()));
}

void ResultWindow::applyRule(void (*rule)(DuplicateList&)) {
    if (app.busy()) {
        return;
    }
    rule(app.state.scan.duplicates);
    model->allRowsChanged();
    resultView->viewport()->repaint();
}

void ResultWindow::checkAll() {
    applyRule(checkEveryRow);
}

void ResultWindow::uncheckAll() {
    applyRule(uncheckEveryRow);
}

void ResultWindow::invertChecks() {
    applyRule(invertEveryCheck);
}

void ResultWindow::checkAllButFirst() {
    applyRule(checkAllButFirstOfEachGroup);
}

void ResultWindow::checkOldest() {
    applyRule(checkOldestOfEachGroup);
}

void ResultWindow::checkNewest() {
    applyRule(checkNewestOfEachGroup);
}

DuplicateRow* ResultWindow::recordOfRow(int64_t row) const {
    if (row < 0 || row >= static_cast<int64_t>(rows.size())) {
        return nullptr;
    }
    return rows[static_cast<size_t>(row)];
}

void ResultWindow::fillRowItem(ResultRowItem& item) const {
    const DuplicateRow* rec = recordOfRow(item.row);
    if (!rec) {
        return;
    }
    item.groupText = QString::number(rec->shownGroup);
    item.stateIndex = stateImageIndex(rec->state);
    item.otherColumns = {
        fileNameText(rec->name()),
        fileNameText(rec->path()),
        sizeColumnText(rec->size),
        dosDateTimeText(static_cast<int32_t>(static_cast<uint32_t>(rec->modified))),
        rec->crc == -1 ? QStringLiteral("-") : QString::number(rec->crc),
        fileNameText(rec->mp3Title()),
        fileNameText(rec->mp3Artist()),
        fileNameText(rec->mp3Album()),
    };
}

QColor ResultWindow::rowBackground(const ResultRowItem& item) const {
    if (item.groupText.toLongLong() % 2 != 0) {
        return QColor(166, 202, 240);
    }
    return QColor(192, 220, 192);
}

int ResultWindow::selectedRow() const {
    const QModelIndexList selected = resultView->selectionModel()->selectedRows();
    return selected.isEmpty() ? -1 : selected.front().row();
}

DuplicateRow* ResultWindow::selectedRecord() const {
    return recordOfRow(selectedRow());
}

QRect ResultWindow::stateImageRect(int row) const {
    const QModelIndex index = model->index(row, 0);
    if (!index.isValid()) {
        return {};
    }
    // Laid out as the view's delegate lays out the cell.
    QStyleOptionViewItem option;
    option.initFrom(resultView->viewport());
    option.rect = resultView->visualRect(index);
    option.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.decorationSize = resultView->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.text = index.data().toString();
    option.icon = QIcon(index.data(Qt::DecorationRole).value<QPixmap>());
    return resultView->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option,
                                               resultView);
}

bool ResultWindow::isOnStateImage(const QPoint& pos) const {
    const QModelIndex index = resultView->indexAt(pos);
    return index.isValid() && index.column() == 0 && stateImageRect(index.row()).contains(pos);
}

void ResultWindow::onStateImageClicked(const QPoint& pos) {
    if (app.busy() || !isOnStateImage(pos)) {
        return;
    }
    const int row = resultView->indexAt(pos).row();
    if (DuplicateRow* rec = recordOfRow(row); rec && isUntouched(rec->state)) {
        rec->state = rec->checked() ? RowState::Unchecked : RowState::Checked;
        model->rowChanged(row);
    }
    resultView->selectRow(row);
    resultView->viewport()->update();
}

void ResultWindow::onRowDoubleClicked(const QPoint& pos) {
    if (isOnStateImage(pos)) {
        return;
    }
    const DuplicateRow* rec = selectedRecord();
    if (!rec || isFileGone(rec->state)) {
        return;
    }
    app.desktop().openPath(rec->fullPath());
}

void ResultWindow::onResultViewPressed(Qt::MouseButton button, const QPoint& pos,
                                       const QPoint& globalPos) {
    if (button != Qt::RightButton) {
        return;
    }
    // The menu belongs to the row under the mouse.
    if (const QModelIndex index = resultView->indexAt(pos); index.isValid()) {
        resultView->selectRow(index.row());
    }
    const DuplicateRow* rec = selectedRecord();
    if (!rec) {
        return;
    }
    QMenu* menu = isUntouched(rec->state) ? rowMenu : doneRowMenu;
    menu->popup(globalPos);
}

void ResultWindow::onShowInFolderTriggered() {
    const DuplicateRow* rec = selectedRecord();
    if (!rec || isFileGone(rec->state)) {
        return;
    }
    app.desktop().revealFile(rec->fullPath());
}

void ResultWindow::onOpenFolderTriggered() {
    if (const DuplicateRow* rec = selectedRecord()) {
        app.desktop().openPath(rec->path());
    }
}

void ResultWindow::onResultViewResized() {
    const int rule = static_cast<int>(std::trunc((resultView->width() - 550) * 0.6));
    resultView->setColumnWidth(kPathColumn, std::max(kMinPathWidth, rule));
}

void ResultWindow::onElapsedTimerTick() {
    ScanCounters& counters = app.state.scan.counters;
    ++counters.elapsedSeconds;
    counters.elapsedText =
        secondsToTimeText(static_cast<int32_t>(static_cast<uint32_t>(counters.elapsedSeconds)))
            .toStdString();
}

QString ResultWindow::secondsToTimeText(int32_t seconds) {
    // The time of day of seconds / 86400 days; a negative count shows its distance from
    // midnight, as a date-time before day 0 does.
    const int secondsOfDay = static_cast<int>(std::llabs(static_cast<int64_t>(seconds) % 86400));
    return QLocale().toString(QTime(0, 0).addSecs(secondsOfDay), longTimeFormat());
}

QString ResultWindow::sizeColumnText(int64_t bytes) {
    return localeSizeText(bytes);
}

bool ResultWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == nameFilterEdit && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        onNameFilterClicked();
    } else if (watched == resultView && event->type() == QEvent::Resize) {
        onResultViewResized();
    } else if (watched == resultView->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            pressedStateRow = isOnStateImage(pos) ? resultView->indexAt(pos).row() : -1;
        } else {
            onResultViewPressed(mouse->button(), pos, mouse->globalPosition().toPoint());
            return true;
        }
    } else if (watched == resultView->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A click: pressed and released over the same row's state image.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && pressedStateRow >= 0 && isOnStateImage(pos) &&
            resultView->indexAt(pos).row() == pressedStateRow) {
            onStateImageClicked(pos);
        }
        pressedStateRow = -1;
    } else if (watched == resultView->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            onRowDoubleClicked(mouse->position().toPoint());
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- file actions -------------------------------------------------------------------------

bool ResultWindow::nameTakenIn(const std::string& folder, std::string_view name) {
    return entryExists(folder + std::string(name));
}

DuplicateRow* ResultWindow::actionRow() const {
    DuplicateRow* rec = selectedRecord();
    return rec && isUntouched(rec->state) ? rec : nullptr;
}

bool ResultWindow::confirm(const QString& text) {
    return app.dialogs().message(this, kConfirm, text, Dialogs::Buttons::YesCancel,
                                 Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

void ResultWindow::tell(const QString& text) {
    app.dialogs().message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

std::optional<std::string> ResultWindow::askFileName(const QString& caption, const QString& prompt,
                                                     const std::string& value) {
    const QString shown = QFile::decodeName(QByteArray::fromStdString(value));
    QString entry = shown;
    for (;;) {
        const std::optional<QString> typed = app.dialogs().inputBox(this, caption, prompt, entry);
        if (!typed) {
            return std::nullopt;
        }
        // Left as shown, the value keeps its bytes, also those that are no valid text.
        const std::string name = *typed == shown ? value : fileBytes(*typed);
        if (isUsableFileName(name)) {
            return name;
        }
        tell(QStringLiteral("Please enter a file name: it must not be empty, \".\" or \"..\", "
                            "and must not contain \"/\"."));
        entry = *typed;
    }
}

std::optional<std::string> ResultWindow::askFreeName(const std::string& folder,
                                                     const QString& prompt, std::string value) {
    while (nameTakenIn(folder, value)) {
        std::optional<std::string> typed = askFileName(QString(), prompt, value);
        if (!typed) {
            return std::nullopt;
        }
        value = std::move(*typed);
    }
    return value;
}

void ResultWindow::markDone(DuplicateRow& rec, RowState done) {
    rec.state = done;
    if (rec.listRow >= 0 && rec.listRow < model->rowCount()) {
        model->rowChanged(static_cast<int>(rec.listRow));
    }
}

void ResultWindow::writeLogEntry(const ActionLogEntry& entry, const LocalDateTime& day) {
    if (app.state.flags.logFileResolve) {
        logDoneAction(entry, day, [this](const QString& text) { tell(text); });
    }
}

void ResultWindow::onRowMenuAboutToShow() {
    for (auto [action, caption] :
         {std::pair{renameAction, "Rename "}, std::pair{moveToFolderAction, "Move to Folder "},
          std::pair{moveWithStructureAction, "Move to Folder(With File Directory Structure)"}}) {
        action->setEnabled(true);
        action->setText(QString::fromLatin1(caption));
    }
    // A network share has no trash.
    const DuplicateRow* rec = selectedRecord();
    moveToTrashAction->setEnabled(rec && !isOnRemoteFileSystem(rec->path()));
}

void ResultWindow::onDeleteTriggered() {
    DuplicateRow* rec = actionRow();
    if (app.busy() || !rec) {
        return;
    }
    BusyGuard operation(app);
    const std::string full = rec->fullPath();
    if (!confirm("Are you sure to delete " + fileNameText(full) + "(Permanently Remove)?")) {
        return;
    }
    const FileOpResult result = deleteFilePermanently(full, expectedFileOf(*rec));
    if (result.outcome == FileOpResult::Outcome::Changed) {
        tell(leftAloneText(full, result));
    }
    if (!result.done()) {
        return;
    }
    markDone(*rec, RowState::Deleted);
    const LocalDateTime now = app.now();
    writeLogEntry(deleteFileLogEntry(full, logTimeText(now)), now);
}

void ResultWindow::onMoveToTrashTriggered() {
    DuplicateRow* rec = actionRow();
    if (app.busy() || !rec) {
        return;
    }
    BusyGuard operation(app);
    const std::string full = rec->fullPath();
    if (!confirm("Are you sure to move " + fileNameText(full) + " to Recycle Bin?")) {
        return;
    }
    const FileOpResult result = moveToTrash(full, expectedFileOf(*rec));
    if (result.outcome == FileOpResult::Outcome::Changed) {
        tell(leftAloneText(full, result));
    } else if (!result.done()) {
        tell("Could not move " + fileNameText(full) +
             " to the Recycle Bin: " + QString::fromStdString(result.reason) + ".");
    }
    if (!result.done()) {
        return;
    }
    markDone(*rec, RowState::MovedToTrash);
    const LocalDateTime now = app.now();
    writeLogEntry(recycleFileLogEntry(full, logTimeText(now)), now);
}

void ResultWindow::onRenameTriggered() {
    DuplicateRow* rec = actionRow();
    if (app.busy() || !rec) {
        return;
    }
    BusyGuard operation(app);
    const std::string name(rec->name());
    const std::string full = rec->fullPath();
    std::optional<std::string> newName = askFileName("Rename file" + fileNameText(name),
                                                     QStringLiteral("Please input new name"), name);
    if (!newName) {
        return;
    }
    newName = askFreeName(rec->path(),
                          " '" + fileNameText(name) +
                              "' already exits in folder, please input a new file name",
                          *newName);
    if (!newName || *newName == name) {
        return;
    }
    if (!renameFileNoReplace(full, rec->path() + *newName).done()) {
        return;
    }
    app.state.scan.duplicates.setName(*rec, *newName);
    markDone(*rec, RowState::Renamed);
    const LocalDateTime now = app.now();
    writeLogEntry(renameFileLogEntry(full, *newName, logTimeText(now)), now);
}

void ResultWindow::onMoveToFolderTriggered() {
    moveRow(false);
}

void ResultWindow::onMoveWithStructureTriggered() {
    moveRow(true);
}

void ResultWindow::moveRow(bool withStructure) {
    if (app.busy() || !actionRow()) {
        return;
    }
    BusyGuard operation(app);
    app.state.flags.moveWithFolderStructure = withStructure;
    const std::optional<std::string> chosen = chooseFolder(app.dialogs(), this, kFolderTitle);
    DuplicateRow* rec = actionRow();
    if (!chosen || !rec) {
        return;
    }
    const std::string name(rec->name());
    const std::string full = rec->fullPath();
    const std::string folder = targetFolder(*chosen, rec->path(), withStructure);
    if (!confirm("Are you sure to move " + fileNameText(full) + " to " +
                 fileNameText(folder + name) + " ?")) {
        return;
    }
    const std::optional<std::string> newName = askFreeName(
        folder,
        "File " + fileNameText(name) + " already exists in '" + fileNameText(folder) + "'.\r\n" +
            " Enter a new file name to continue, Click Cancel to cancel moving",
        name);
    if (!newName) {
        return;
    }
    const std::string target = folder + *newName;
    const FileOpResult result = moveFileNoReplace(full, target, expectedFileOf(*rec));
    if (result.outcome == FileOpResult::Outcome::Changed) {
        tell(leftAloneText(full, result));
    }
    if (!result.done()) {
        return;
    }
    app.state.scan.duplicates.setPath(*rec, folder);
    app.state.scan.duplicates.setName(*rec, *newName);
    markDone(*rec, RowState::MovedToFolder);
    const LocalDateTime now = app.now();
    writeLogEntry(moveFileLogEntry(full, target, logTimeText(now)), now);
}

// ---- batch file actions -------------------------------------------------------------------

void ResultWindow::runBatch(const LocalDateTime& start, std::string header,
                            const std::function<QString(const DuplicateRow&)>& question,
                            const BatchAct& act) {
    if (app.busy()) {
        return;
    }
    BusyGuard operation(app);
    const TellUser tellUser = [this](const QString& text) { tell(text); };
    std::optional<ActionLogBatch> log;
    if (app.state.flags.logFileResolve) {
        log = openBatchLog(start, std::move(header), tellUser);
        if (!log) {
            return;
        }
    }
    // The rows shown when the batch starts: a filter typed while it runs changes nothing.
    std::vector<DuplicateRow*> batch;
    for (DuplicateRow& rec : app.state.scan.duplicates) {
        if (takesPartInBatch(rec)) {
            batch.push_back(&rec);
        }
    }
    bool askEach = true;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (DuplicateRow* row : batch) {
        DuplicateRow& rec = *row;
        if (askEach) {
            const Dialogs::Button answer = app.dialogs().message(
                this, kConfirm, question(rec), Dialogs::Buttons::YesCancelNoToAllYesToAll,
                Dialogs::Icon::Question);
            if (answer == Dialogs::Button::NoToAll) {
                break;
            }
            if (answer == Dialogs::Button::YesToAll) {
                askEach = false;
            } else if (answer != Dialogs::Button::Yes) {
                continue;
            }
        }
        act(rec, log ? &*log : nullptr);
        // Commands that could change the list are refused meanwhile.
        if (sinceEvents.elapsed() >= kPumpIntervalMs) {
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
    }
    if (log) {
        saveBatchLog(*log, tellUser);
    }
}

void ResultWindow::deleteChecked() {
    const LocalDateTime start = app.now();
    runBatch(
        start, batchDeleteLogHeader(dateStamp(start)),
        [](const DuplicateRow& rec) {
            return "Are you sure to delete " + fileNameText(rec.fullPath()) +
                   "(Permanently Remove)?";
        },
        [this](DuplicateRow& rec, ActionLogBatch* log) {
            const std::string full = rec.fullPath();
            if (!deleteFilePermanently(full, expectedFileOf(rec)).done()) {
                return;
            }
            markDone(rec, RowState::Deleted);
            if (log) {
                log->add(batchDeleteLogDetail(log->count() + 1, full));
            }
        });
}

void ResultWindow::moveCheckedToTrash() {
    const LocalDateTime start = app.now();
    runBatch(
        start, batchRecycleLogHeader(dateStamp(start)),
        [](const DuplicateRow& rec) {
            return "Are you sure to move " + fileNameText(rec.fullPath()) + " to Recycle Bin?";
        },
        [this](DuplicateRow& rec, ActionLogBatch* log) {
            // A network share has no trash.
            if (isOnRemoteFileSystem(rec.path())) {
                return;
            }
            const std::string full = rec.fullPath();
            if (moveToTrash(full, expectedFileOf(rec)).done()) {
                markDone(rec, RowState::MovedToTrash);
                if (log) {
                    log->add(batchRecycleLogDetail(log->count() + 1, full));
                }
            } else if (log) {
                log->add(batchRecycleFailedLogDetail(log->count() + 1, full));
            }
        });
}

void ResultWindow::moveCheckedToFolder(const std::string& dir) {
    const auto folderOf = [this, dir](const DuplicateRow& rec) {
        return targetFolder(dir, rec.path(), app.state.flags.moveWithFolderStructure);
    };
    const LocalDateTime start = app.now();
    runBatch(
        start, batchMoveLogHeader(logTimeText(start)),
        [folderOf](const DuplicateRow& rec) {
            return "Are you sure to move " + fileNameText(rec.fullPath()) + " to " +
                   fileNameText(folderOf(rec) + std::string(rec.name())) + " ?";
        },
        [this, folderOf](DuplicateRow& rec, ActionLogBatch* log) {
            const std::string full = rec.fullPath();
            const std::string folder = folderOf(rec);
            // A name taken in the target folder gets a number before it.
            const std::string target = freeTarget(folder, rec.name());
            if (!moveFileNoReplace(full, target, expectedFileOf(rec)).done()) {
                return;
            }
            app.state.scan.duplicates.setPath(rec, folder);
            app.state.scan.duplicates.setName(rec, std::string_view(target).substr(folder.size()));
            markDone(rec, RowState::MovedToFolder);
            if (log) {
                log->add(batchMoveLogDetail(log->count() + 1, full, target));
            }
        });
}

void ResultWindow::renameChecked(const QString& prefix) {
    const std::string prefixBytes = fileBytes(prefix);
    const LocalDateTime start = app.now();
    runBatch(
        start, batchRenameLogHeader(dateStamp(start)),
        [prefixBytes](const DuplicateRow& rec) {
            return "Are you sure to rename " + fileNameText(rec.fullPath()) + " to " +
                   fileNameText(prefixBytes + std::string(rec.name())) + " ?";
        },
        [this, prefixBytes](DuplicateRow& rec, ActionLogBatch* log) {
            const std::string full = rec.fullPath();
            const std::optional<std::string> newName =
                askFreeName(rec.path(),
                            " '" + fileNameText(rec.name()) +
                                "' already exits in folder, please input a new file name",
                            prefixBytes + std::string(rec.name()));
            if (!newName || !renameFileNoReplace(full, rec.path() + *newName).done()) {
                return;
            }
            app.state.scan.duplicates.setName(rec, *newName);
            markDone(rec, RowState::Renamed);
            if (log) {
                log->add(batchRenameLogDetail(log->count() + 1, full, rec.fullPath()));
            }
        });
}

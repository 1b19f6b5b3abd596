/*
 * Lists the duplicate records of the last scan in a table and carries out file actions on them.
 * The form keeps rows, pointers to records of the application's duplicate list, which the model
 * reads through recordOfRow and ListView1Data; renumber rebuilds it from the whole list and
 * ShowSearchFile from the filter box. A record's image is its state: 0 and 1 (unchecked, checked)
 * can still be acted on, while markDone sets 2, 3, 4 or 6 after a trash move, rename, move or
 * delete. Single actions come from the context menu, batches from runBatch; both hold a BusyGuard
 * meanwhile.
 */
#include "gui/results/SearchResult.h"

#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "gui/main/MainForm.h"
#include "gui/platform/PathChoice.h"
#include "core/platform/DosDateTime.h"
#include "core/platform/FileOps.h"
#include "core/platform/PathText.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/Trash.h"
#include "core/results/ActionLogFile.h"
#include "gui/results/FileActionNotices.h"
#include "core/results/FileActionRules.h"
#include "core/results/NameFilter.h"
#include "gui/results/ResultModel.h"
#include "core/results/ResultRows.h"
#include "core/results/SelectionRules.h"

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

// Converts text to the local 8-bit file-name encoding through QFile::encodeName, so typed names
// compare with the stored byte names.
std::string fileBytes(const QString& text) {
    return QFile::encodeName(text).toStdString();
}

} // namespace

TSearchResultForm::TSearchResultForm(Application& app, QWidget* parent)
    : QWidget(parent), app(app) {
    // Loads every state image by index; the menu icons below pick entries 2 to 6 from this list.
    for (int i = 0; i < kStateImageCount; ++i) {
        ImageList1[static_cast<size_t>(i)] = StateImage(i);
    }

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Label1->setContentsMargins(4, 2, 4, 2);
    Label1->setTextFormat(Qt::PlainText);
    grid->addWidget(Label1, 0, 0);
    Edit2 = new QLineEdit(this);
    Edit2->setObjectName("Edit2");
    // The hint is set before textChanged is connected, so it does not start a first filtering.
    Edit2->setText(QString::fromLatin1(kFilterHint));
    Edit2->setStyleSheet(QStringLiteral("color: #808080;"));
    Edit2->hide();
    // Filtered so that a left press can clear the hint; see eventFilter.
    Edit2->installEventFilter(this);
    connect(Edit2, &QLineEdit::textChanged, this, &TSearchResultForm::Edit2Change);
    grid->addWidget(Edit2, 0, 0); // covers Label1 while shown
    Label5 = new QLabel(this);
    Label5->setObjectName("Label5");
    Label5->setContentsMargins(4, 2, 4, 2);
    Label5->setTextFormat(Qt::PlainText);
    grid->addWidget(Label5, 1, 0);

    ListView1 = new QTableView(this);
    ListView1->setObjectName("ListView1");
    model = new ResultModel(*this, this);
    ListView1->setModel(model);
    ListView1->setSelectionBehavior(QAbstractItemView::SelectRows);
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->verticalHeader()->hide();
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Fixed row height: one line of text plus 6 pixels.
    ListView1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (size_t c = 0; c < kListColumns.size(); ++c) {
        ListView1->setColumnWidth(static_cast<int>(c), kListColumns[c].width);
    }
    // The Modified column takes its table width or the measured date width, whichever is larger.
    ListView1->setColumnWidth(kModifiedColumn,
                              std::max(kListColumns[kModifiedColumn].width, modifiedWidth()));
    ListView1->installEventFilter(this);
    // The viewport's filter sees the mouse presses, the view's own filter its resizes.
    ListView1->viewport()->installEventFilter(this);
    grid->addWidget(ListView1, 2, 0);
    grid->setRowStretch(2, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    OpenPath1 = PopupMenu1->addAction(QIcon(ImageList1[4]), QStringLiteral("Open Folder"));
    OpenPath1->setObjectName("OpenPath1");
    connect(OpenPath1, &QAction::triggered, this, &TSearchResultForm::OpenPath1Click);
    // Adds one menu entry with an icon from ImageList1, names it and connects it to its handler.
    const auto item = [this](const char* name, int icon, const char* caption,
                             void (TSearchResultForm::*handler)()) {
        QAction* action = PopupMenu1->addAction(QIcon(ImageList1[static_cast<size_t>(icon)]),
                                                QString::fromLatin1(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    Delete1 = item("Delete1", 6, "Delete(Permanently Remove)", &TSearchResultForm::Delete1Click);
    MovetoRecycleBin1 = item("MovetoRecycleBin1", 2, "Move to Recycle Bin",
                             &TSearchResultForm::MovetoRecycleBin1Click);
    Rename1 = item("Rename1", 3, "Rename ", &TSearchResultForm::Rename1Click);
    MovetoFolder1 =
        item("MovetoFolder1", 5, "Move to Folder ", &TSearchResultForm::MovetoFolder1Click);
    Moveto1 = item("Moveto1", 5, "Move to Folder(With File Directory Structure)",
                   &TSearchResultForm::Moveto1Click);
    // Captions and enabled states are reset each time the menu opens; see PopupMenu1Popup.
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TSearchResultForm::PopupMenu1Popup);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    OpenFolder1 = PopupMenu2->addAction(QIcon(ImageList1[4]), QStringLiteral("Open Folder"));
    OpenFolder1->setObjectName("OpenFolder1");
    connect(OpenFolder1, &QAction::triggered, this, &TSearchResultForm::OpenFolder1Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Ticks once a second; each tick adds one second to the scan's elapsed time.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TSearchResultForm::Timer1Timer);
}

TSearchResultForm::~TSearchResultForm() = default;

// Wide enough for the locale's widest date and time: every month, a two-digit day, hours
// before and after noon.
int TSearchResultForm::modifiedWidth() const {
    // Measures 24 sample date-times (12 months, two hours each) and keeps the widest, plus the
    // cell padding.
    const QFontMetrics metrics(ListView1->font());
    int widest = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int hour : {10, 23}) {
            const int32_t dos = PackDosDateTime({2088, month, 28, hour, 58, 58});
            widest = std::max(widest, metrics.horizontalAdvance(DosDateTimeText(dos)));
        }
    }
    return widest + kCellPadding;
}

void TSearchResultForm::renumber(bool resetStates) {
    TDupList& list = app.state.scan.DupList;
    // NumberRows renumbers the list, resetting row states only when asked; rows then takes one
    // pointer per record, in list order.
    NumberRows(list, resetStates);
    rows.clear();
    rows.reserve(list.size());
    for (GMyRec& rec : list) {
        rows.push_back(&rec);
    }
    // The row count comes from the scan's duplicate counter; any row past the end of rows is drawn
    // empty, since recordOfRow returns null for it.
    showRows(app.state.scan.counters.DuplicateCount);
}

void TSearchResultForm::showRows(int64_t count) {
    // The status text shows the same count the model is given.
    model->setRowCount(count);
    app.MainForm->setStatusText(QString::number(count) + " Objects");
    ListView1->viewport()->update();
}

void TSearchResultForm::ArrangeScanResult2() {
    // Resets row states; ArrangeScanResult keeps them, as when the filter is cleared.
    renumber(true);
}

void TSearchResultForm::ArrangeScanResult() {
    renumber(false);
}

void TSearchResultForm::ClearList() {
    // The model is emptied before rows is cleared, so the view stops reading through the pointers
    // first.
    model->setRowCount(0);
    rows.clear();
}

void TSearchResultForm::Edit2Click() {
    // Only the grey hint is cleared on a press; text the user typed stays.
    if (Edit2->text() == QLatin1String(kFilterHint)) {
        // The skin's text colour: black would vanish on a dark skin.
        Edit2->setStyleSheet(QString());
        Edit2->clear();
    }
}

void TSearchResultForm::Edit2Change() {
    const QByteArray text = Edit2->text().toUtf8();
    const std::string_view trimmed = Trimmed(std::string_view(text.data(), text.size()));
    // Blank input or the hint itself shows the whole list again without resetting states. For
    // example, two typed spaces trim to empty and list everything.
    if (trimmed.empty() || trimmed == kFilterHint) {
        ArrangeScanResult();
    } else {
        ShowSearchFile();
    }
}

void TSearchResultForm::ShowSearchFile() {
    // Emptied first, so the view never reads rows while FilterRows refills it.
    model->setRowCount(0);
    const std::string pattern = FilterPattern(Edit2->text().toStdString());
    FilterRows(app.state.scan.DupList, pattern, rows);
    showRows(static_cast<int64_t>(rows.size()));
}

void TSearchResultForm::applyRule(void (*rule)(TDupList&)) {
    // Refused while a file action or batch holds the application busy.
    if (app.busy()) {
        return;
    }
    rule(app.state.scan.DupList);
    // Every row is reported changed, since a rule may touch any record; repaint draws at once
    // rather than on a later event.
    model->allRowsChanged();
    ListView1->viewport()->repaint();
}

void TSearchResultForm::selectAll() {
    applyRule(CheckAll);
}

void TSearchResultForm::unselect() {
    applyRule(UncheckAll);
}

void TSearchResultForm::inverse() {
    applyRule(InvertChecks);
}

void TSearchResultForm::selectAllExceptFirst() {
    applyRule(CheckAllButFirst);
}

void TSearchResultForm::SelectOldestFolders() {
    applyRule(CheckOldest);
}

void TSearchResultForm::SelectNewestFolders() {
    applyRule(CheckNewest);
}

GMyRec* TSearchResultForm::recordOfRow(int64_t row) const {
    // Out-of-range rows, including the -1 meaning no selection, give null; callers test for it.
    if (row < 0 || row >= static_cast<int64_t>(rows.size())) {
        return nullptr;
    }
    return rows[static_cast<size_t>(row)];
}

void TSearchResultForm::ListView1Data(ListItem& item) const {
    const GMyRec* rec = recordOfRow(item.Index);
    if (!rec) {
        return;
    }
    // The caption is the group number; ListView1CustomDrawItem colours rows by its parity.
    item.Caption = QString::number(rec->groupNum2);
    item.StateIndex = rec->image;
    // Only the low 32 bits of modified are passed on, read as a packed DOS date-time; a CRC of -1
    // shows as a dash.
    item.SubItems = {
        FileNameText(rec->name()),
        FileNameText(rec->path()),
        BytesToStr(rec->size),
        DosDateTimeText(static_cast<int32_t>(static_cast<uint32_t>(rec->modified))),
        rec->CRC == -1 ? QStringLiteral("-") : QString::number(rec->CRC),
        FileNameText(rec->Mp3Title()),
        FileNameText(rec->Mp3Artist()),
        FileNameText(rec->Mp3Album()),
    };
}

QColor TSearchResultForm::ListView1CustomDrawItem(const ListItem& item) const {
    // Odd groups take one colour and even groups the other, so neighbouring groups alternate; a
    // negative odd number also leaves a non-zero remainder.
    if (item.Caption.toLongLong() % 2 != 0) {
        return QColor(166, 202, 240);
    }
    return QColor(192, 220, 192);
}

int TSearchResultForm::selectedRow() const {
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    // With single selection this is the one selected row, or -1.
    return selected.isEmpty() ? -1 : selected.front().row();
}

GMyRec* TSearchResultForm::selectedRecord() const {
    return recordOfRow(selectedRow());
}

QRect TSearchResultForm::stateImageRect(int row) const {
    const QModelIndex index = model->index(row, 0);
    if (!index.isValid()) {
        return {};
    }
    // Laid out as the view's delegate lays out the cell.
    QStyleOptionViewItem option;
    option.initFrom(ListView1->viewport());
    option.rect = ListView1->visualRect(index);
    option.features = QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasDisplay;
    option.decorationSize = ListView1->iconSize();
    option.decorationPosition = QStyleOptionViewItem::Left;
    option.decorationAlignment = Qt::AlignCenter;
    option.displayAlignment = Qt::AlignLeft | Qt::AlignVCenter;
    option.text = index.data().toString();
    option.icon = QIcon(index.data(Qt::DecorationRole).value<QPixmap>());
    // Gives the state image's rectangle inside the cell, so clicks elsewhere in column 0 do not
    // toggle.
    return ListView1->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option,
                                              ListView1);
}

bool TSearchResultForm::onStateImage(const QPoint& pos) const {
    const QModelIndex index = ListView1->indexAt(pos);
    // Only column 0 holds the state image.
    return index.isValid() && index.column() == 0 && stateImageRect(index.row()).contains(pos);
}

void TSearchResultForm::ListView1Click(const QPoint& pos) {
    if (app.busy() || !onStateImage(pos)) {
        return;
    }
    const int row = ListView1->indexAt(pos).row();
    // Only unchecked and checked rows toggle; a row already acted on keeps its image but is still
    // selected.
    if (GMyRec* rec = recordOfRow(row); rec && (rec->image == 0 || rec->image == 1)) {
        rec->check = !rec->check;
        rec->image = rec->check ? 1 : 0;
        model->rowChanged(row);
    }
    ListView1->selectRow(row);
    ListView1->viewport()->update();
}

void TSearchResultForm::ListView1DblClick(const QPoint& pos) {
    // A double click on the state image is left to the toggle. Opening is skipped for rows whose
    // file was deleted or trashed.
    if (onStateImage(pos)) {
        return;
    }
    const GMyRec* rec = selectedRecord();
    if (!rec || rec->image == 2 || rec->image == 6) {
        return;
    }
    app.desktop().openPath(rec->fullPath());
}

void TSearchResultForm::ListView1MouseDown(Qt::MouseButton button, const QPoint& pos,
                                           const QPoint& globalPos) {
    if (button != Qt::RightButton) {
        return;
    }
    // The menu belongs to the row under the mouse.
    if (const QModelIndex index = ListView1->indexAt(pos); index.isValid()) {
        ListView1->selectRow(index.row());
    }
    const GMyRec* rec = selectedRecord();
    if (!rec) {
        return;
    }
    // Rows still open to action get the full menu; rows already acted on get only Open Folder.
    QMenu* menu = rec->image == 0 || rec->image == 1 ? PopupMenu1 : PopupMenu2;
    menu->popup(globalPos);
}

void TSearchResultForm::OpenPath1Click() {
    const GMyRec* rec = selectedRecord();
    if (!rec || rec->image == 2 || rec->image == 6) {
        return;
    }
    // Reveals the file itself, while OpenFolder1Click opens its folder and works even for deleted
    // rows.
    app.desktop().revealFile(rec->fullPath());
}

void TSearchResultForm::OpenFolder1Click() {
    if (const GMyRec* rec = selectedRecord()) {
        app.desktop().openPath(rec->path());
    }
}

void TSearchResultForm::ListView1Resize() {
    // The Path column takes 60% of what the view has beyond 550 pixels, but at least
    // kMinPathWidth. Example: a 900-pixel view gives trunc(350 × 0.6) = 210; a 700-pixel view
    // gives 90, which is raised to 100.
    const int rule = static_cast<int>(std::trunc((ListView1->width() - 550) * 0.6));
    ListView1->setColumnWidth(kPathColumn, std::max(kMinPathWidth, rule));
}

void TSearchResultForm::Timer1Timer() {
    ScanCounters& counters = app.state.scan.counters;
    // The text is rebuilt from the whole count on each tick.
    ++counters.ElapsedSeconds;
    counters.ElapsedText =
        SecondsToTimeText(static_cast<int32_t>(static_cast<uint32_t>(counters.ElapsedSeconds)))
            .toStdString();
}

QString TSearchResultForm::SecondsToTimeText(int32_t seconds) {
    // The time of day of seconds / 86400 days; a negative count shows its distance from
    // midnight, as a date-time before day 0 does.
    const int secondsOfDay = static_cast<int>(std::llabs(static_cast<int64_t>(seconds) % 86400));
    return QLocale().toString(QTime(0, 0).addSecs(secondsOfDay), LongTimeFormat());
}

QString TSearchResultForm::BytesToStr(int64_t i64Size) {
    return LocaleBytesToStr(i64Size);
}

bool TSearchResultForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Edit2 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Edit2Click();
    } else if (watched == ListView1 && event->type() == QEvent::Resize) {
        ListView1Resize();
    } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton) {
            // Remembers which row's state image was pressed, or -1, so the release can check it
            // lands on the same row.
            pressedStateRow = onStateImage(pos) ? ListView1->indexAt(pos).row() : -1;
        } else {
            ListView1MouseDown(mouse->button(), pos, mouse->globalPosition().toPoint());
            // Non-left presses are consumed, so the view does not handle them; ListView1MouseDown
            // selects the row itself.
            return true;
        }
    } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonRelease) {
        // A click: pressed and released over the same row's state image.
        const auto* mouse = static_cast<QMouseEvent*>(event);
        const QPoint pos = mouse->position().toPoint();
        if (mouse->button() == Qt::LeftButton && pressedStateRow >= 0 && onStateImage(pos) &&
            ListView1->indexAt(pos).row() == pressedStateRow) {
            ListView1Click(pos);
        }
        // Cleared on every release, so a later release without a press over a state image cannot
        // toggle.
        pressedStateRow = -1;
    } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            ListView1DblClick(mouse->position().toPoint());
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- file actions -------------------------------------------------------------------------

bool TSearchResultForm::FileExistsIn(const std::string& Folder, std::string_view Name) {
    // Folder is joined as it stands, so it must already end with its separator.
    return EntryExists(Folder + std::string(Name));
}

GMyRec* TSearchResultForm::actionRow() const {
    GMyRec* rec = selectedRecord();
    // Only rows not yet acted on (image 0 or 1) qualify for an action.
    return rec && (rec->image == 0 || rec->image == 1) ? rec : nullptr;
}

bool TSearchResultForm::confirm(const QString& text) {
    // True only for Yes; Cancel or closing the box counts as a refusal.
    return app.dialogs().message(this, kConfirm, text, Dialogs::Buttons::YesCancel,
                                 Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

void TSearchResultForm::tell(const QString& text) {
    app.dialogs().message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

std::optional<std::string> TSearchResultForm::askFileName(const QString& caption,
                                                          const QString& prompt,
                                                          const std::string& value) {
    // Decoded for display only; the original bytes are kept unless the text is edited.
    const QString shown = QFile::decodeName(QByteArray::fromStdString(value));
    QString entry = shown;
    // Asks again until the name is usable or the dialog is cancelled, showing the last typed text
    // each time.
    for (;;) {
        const std::optional<QString> typed = app.dialogs().inputBox(this, caption, prompt, entry);
        if (!typed) {
            return std::nullopt;
        }
        // Left as shown, the value keeps its bytes, also those that are no valid text.
        const std::string name = *typed == shown ? value : fileBytes(*typed);
        if (IsUsableFileName(name)) {
            return name;
        }
        tell(QStringLiteral("Please enter a file name: it must not be empty, \".\" or \"..\", "
                            "and must not contain \"/\"."));
        entry = *typed;
    }
}

std::optional<std::string> TSearchResultForm::askFreeName(const std::string& folder,
                                                          const QString& prompt,
                                                          std::string value) {
    // Asks only while the name is taken, so a free name returns at once without a dialog;
    // cancelling returns nullopt.
    while (FileExistsIn(folder, value)) {
        std::optional<std::string> typed = askFileName(QString(), prompt, value);
        if (!typed) {
            return std::nullopt;
        }
        value = std::move(*typed);
    }
    return value;
}

void TSearchResultForm::markDone(GMyRec& rec, int32_t image) {
    rec.image = image;
    // A done row is also marked checked.
    rec.check = true;
    // rec.No is the record's row number; the model row is refreshed only when it lies within the
    // model's row count.
    if (rec.No >= 0 && rec.No < model->rowCount()) {
        model->rowChanged(static_cast<int>(rec.No));
    }
}

void TSearchResultForm::logEntry(const ActionLogEntry& entry, const LocalDateTime& day) {
    // Logs only when the log-file flag is on; LogDoneAction reports its own failures through tell.
    if (app.state.flags.logFileResolve) {
        LogDoneAction(entry, day, [this](const QString& text) { tell(text); });
    }
}

void TSearchResultForm::PopupMenu1Popup() {
    // Restores the three captions and enables them each time the menu opens.
    for (auto [action, caption] :
         {std::pair{Rename1, "Rename "}, std::pair{MovetoFolder1, "Move to Folder "},
          std::pair{Moveto1, "Move to Folder(With File Directory Structure)"}}) {
        action->setEnabled(true);
        action->setText(QString::fromLatin1(caption));
    }
    // A network share has no trash.
    const GMyRec* rec = selectedRecord();
    // Also disabled when no row is selected.
    MovetoRecycleBin1->setEnabled(rec && !IsOnRemoteFileSystem(rec->path()));
}

void TSearchResultForm::Delete1Click() {
    GMyRec* rec = actionRow();
    if (app.busy() || !rec) {
        return;
    }
    // Held from before the confirmation to the end, so other commands stay refused while the
    // dialog is open.
    BusyGuard operation(app);
    const std::string full = rec->fullPath();
    if (!confirm("Are you sure to delete " + FileNameText(full) + "(Permanently Remove)?")) {
        return;
    }
    // A Changed outcome is reported through LeftAloneText; the row is marked and logged only when
    // done() holds.
    const FileOpResult result = DeleteFilePermanently(full, ExpectedFileOf(*rec));
    if (result.outcome == FileOpResult::Outcome::Changed) {
        tell(LeftAloneText(full, result));
    }
    if (!result.done()) {
        return;
    }
    markDone(*rec, 6);
    const LocalDateTime now = app.now();
    logEntry(DeleteFileLogEntry(full, LogTimeText(now)), now);
}

void TSearchResultForm::MovetoRecycleBin1Click() {
    GMyRec* rec = actionRow();
    if (app.busy() || !rec) {
        return;
    }
    BusyGuard operation(app);
    const std::string full = rec->fullPath();
    if (!confirm("Are you sure to move " + FileNameText(full) + " to Recycle Bin?")) {
        return;
    }
    const FileOpResult result = MoveToTrash(full, ExpectedFileOf(*rec));
    if (result.outcome == FileOpResult::Outcome::Changed) {
        tell(LeftAloneText(full, result));
    } else if (!result.done()) {
        tell("Could not move " + FileNameText(full) +
             " to the Recycle Bin: " + QString::fromStdString(result.reason) + ".");
    }
    if (!result.done()) {
        return;
    }
    markDone(*rec, 2);
    const LocalDateTime now = app.now();
    logEntry(RecycleFileLogEntry(full, LogTimeText(now)), now);
}

void TSearchResultForm::Rename1Click() {
    GMyRec* rec = actionRow();
    if (app.busy() || !rec) {
        return;
    }
    BusyGuard operation(app);
    const std::string name(rec->name());
    const std::string full = rec->fullPath();
    std::optional<std::string> newName = askFileName("Rename file" + FileNameText(name),
                                                     QStringLiteral("Please input new name"), name);
    if (!newName) {
        return;
    }
    // Checks the chosen name against the same folder; a taken name asks again.
    newName = askFreeName(rec->path(),
                          " '" + FileNameText(name) +
                              "' already exits in folder, please input a new file name",
                          *newName);
    // An unchanged name needs no rename and leaves no log entry.
    if (!newName || *newName == name) {
        return;
    }
    // On failure the list and the row stay unchanged.
    if (!RenameFileNoReplace(full, rec->path() + *newName).done()) {
        return;
    }
    // The list learns the new name before the row is marked, so the refreshed row shows it.
    app.state.scan.DupList.setName(*rec, *newName);
    markDone(*rec, 3);
    const LocalDateTime now = app.now();
    logEntry(RenameFileLogEntry(full, *newName, LogTimeText(now)), now);
}

void TSearchResultForm::MovetoFolder1Click() {
    moveRow(false);
}

void TSearchResultForm::Moveto1Click() {
    moveRow(true);
}

void TSearchResultForm::moveRow(bool withStructure) {
    if (app.busy() || !actionRow()) {
        return;
    }
    BusyGuard operation(app);
    // Stored before the folder dialog; moveToFolder's batch moves read it later.
    app.state.flags.moveWithFolderStructure = withStructure;
    const std::optional<std::string> chosen = ChooseFolder(app.dialogs(), this, kFolderTitle);
    // Looked up again after the folder dialog, so the action uses the row selected when it closes.
    GMyRec* rec = actionRow();
    if (!chosen || !rec) {
        return;
    }
    const std::string name(rec->name());
    const std::string full = rec->fullPath();
    // TargetFolder builds the destination from the chosen folder, the row's path and the structure
    // flag.
    const std::string folder = TargetFolder(*chosen, rec->path(), withStructure);
    if (!confirm("Are you sure to move " + FileNameText(full) + " to " +
                 FileNameText(folder + name) + " ?")) {
        return;
    }
    // A name already taken in the target folder asks for another; the file's own name is the
    // default.
    const std::optional<std::string> newName = askFreeName(
        folder,
        "File " + FileNameText(name) + " already exists in '" + FileNameText(folder) + "'.\r\n" +
            " Enter a new file name to continue, Click Cancel to cancel moving",
        name);
    if (!newName) {
        return;
    }
    const std::string target = folder + *newName;
    const FileOpResult result = MoveFileNoReplace(full, target, ExpectedFileOf(*rec));
    if (result.outcome == FileOpResult::Outcome::Changed) {
        tell(LeftAloneText(full, result));
    }
    if (!result.done()) {
        return;
    }
    // Both path and name are updated, so the row shows the new location.
    app.state.scan.DupList.setPath(*rec, folder);
    app.state.scan.DupList.setName(*rec, *newName);
    markDone(*rec, 4);
    const LocalDateTime now = app.now();
    logEntry(MoveFileLogEntry(full, target, LogTimeText(now)), now);
}

// ---- batch file actions -------------------------------------------------------------------

void TSearchResultForm::runBatch(const LocalDateTime& start, std::string header,
                                 const std::function<QString(const GMyRec&)>& question,
                                 const BatchAct& act) {
    // A batch does nothing while another operation is busy.
    if (app.busy()) {
        return;
    }
    BusyGuard operation(app);
    const TellUser tellUser = [this](const QString& text) { tell(text); };
    std::optional<ActionLogBatch> log;
    if (app.state.flags.logFileResolve) {
        // If logging is on and the log cannot be opened, the whole batch is skipped before any
        // file is touched.
        log = OpenBatchLog(start, std::move(header), tellUser);
        if (!log) {
            return;
        }
    }
    // The rows shown when the batch starts: a filter typed while it runs changes nothing.
    std::vector<GMyRec*> batch;
    for (GMyRec& rec : app.state.scan.DupList) {
        if (TakesPartInBatch(rec)) {
            batch.push_back(&rec);
        }
    }
    bool askEach = true;
    QElapsedTimer sinceEvents;
    sinceEvents.start();
    for (GMyRec* row : batch) {
        GMyRec& rec = *row;
        // YesToAll turns asking off for the rest of the batch, NoToAll ends it, and any answer
        // other than Yes skips only this row.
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
        // The log pointer is null when logging is off.
        act(rec, log ? &*log : nullptr);
        // Commands that could change the list are refused meanwhile.
        if (sinceEvents.elapsed() >= kPumpIntervalMs) {
            // Events are pumped at most every kPumpIntervalMs; while asking, the dialogs pump them
            // anyway.
            QCoreApplication::processEvents();
            sinceEvents.restart();
        }
    }
    // Saved also after NoToAll, covering the rows acted on so far.
    if (log) {
        SaveBatchLog(*log, tellUser);
    }
}

void TSearchResultForm::BatchDelete() {
    const LocalDateTime start = app.now();
    runBatch(
        start, BatchDeleteLogHeader(DateStamp(start)),
        [](const GMyRec& rec) {
            return "Are you sure to delete " + FileNameText(rec.fullPath()) +
                   "(Permanently Remove)?";
        },
        [this](GMyRec& rec, ActionLogBatch* log) {
            const std::string full = rec.fullPath();
            if (!DeleteFilePermanently(full, ExpectedFileOf(rec)).done()) {
                return;
            }
            markDone(rec, 6);
            if (log) {
                // Entries are numbered from 1 in the order written; failed deletes are not logged.
                log->add(BatchDeleteLogDetail(log->count() + 1, full));
            }
        });
}

void TSearchResultForm::moveToRecycle() {
    const LocalDateTime start = app.now();
    runBatch(
        start, BatchRecycleLogHeader(DateStamp(start)),
        [](const GMyRec& rec) {
            return "Are you sure to move " + FileNameText(rec.fullPath()) + " to Recycle Bin?";
        },
        [this](GMyRec& rec, ActionLogBatch* log) {
            // A network share has no trash.
            if (IsOnRemoteFileSystem(rec.path())) {
                // Remote rows are skipped without a log entry.
                return;
            }
            const std::string full = rec.fullPath();
            if (MoveToTrash(full, ExpectedFileOf(rec)).done()) {
                markDone(rec, 2);
                if (log) {
                    log->add(BatchRecycleLogDetail(log->count() + 1, full));
                }
            } else if (log) {
                // Failed trash moves are logged too and take the next number.
                log->add(BatchRecycleFailedLogDetail(log->count() + 1, full));
            }
        });
}

void TSearchResultForm::moveToFolder(const std::string& Dir) {
    // Dir is captured by value; the structure flag is read at each call, as moveRow last set it.
    const auto folderOf = [this, Dir](const GMyRec& rec) {
        return TargetFolder(Dir, rec.path(), app.state.flags.moveWithFolderStructure);
    };
    const LocalDateTime start = app.now();
    runBatch(
        start, BatchMoveLogHeader(LogTimeText(start)),
        [folderOf](const GMyRec& rec) {
            return "Are you sure to move " + FileNameText(rec.fullPath()) + " to " +
                   FileNameText(folderOf(rec) + std::string(rec.name())) + " ?";
        },
        [this, folderOf](GMyRec& rec, ActionLogBatch* log) {
            const std::string full = rec.fullPath();
            const std::string folder = folderOf(rec);
            // A name taken in the target folder gets a number before it.
            const std::string target = FreeTarget(folder, rec.name());
            if (!MoveFileNoReplace(full, target, ExpectedFileOf(rec)).done()) {
                return;
            }
            app.state.scan.DupList.setPath(rec, folder);
            // The new name is target without its folder prefix, so target must begin with folder.
            // Example: folder /a/ and target /a/x.txt give x.txt.
            app.state.scan.DupList.setName(rec, std::string_view(target).substr(folder.size()));
            markDone(rec, 4);
            if (log) {
                log->add(BatchMoveLogDetail(log->count() + 1, full, target));
            }
        });
}

void TSearchResultForm::changeFileName(const QString& Prefix) {
    // The prefix is converted to file-name bytes once, before the batch starts.
    const std::string prefix = fileBytes(Prefix);
    const LocalDateTime start = app.now();
    runBatch(
        start, BatchRenameLogHeader(DateStamp(start)),
        [prefix](const GMyRec& rec) {
            return "Are you sure to rename " + FileNameText(rec.fullPath()) + " to " +
                   FileNameText(prefix + std::string(rec.name())) + " ?";
        },
        [this, prefix](GMyRec& rec, ActionLogBatch* log) {
            const std::string full = rec.fullPath();
            // Each row's new name is the prefix plus its name, so old_ and a.txt give old_a.txt. A
            // taken name asks for another, and cancelling skips the row.
            const std::optional<std::string> newName =
                askFreeName(rec.path(),
                            " '" + FileNameText(rec.name()) +
                                "' already exits in folder, please input a new file name",
                            prefix + std::string(rec.name()));
            if (!newName || !RenameFileNoReplace(full, rec.path() + *newName).done()) {
                return;
            }
            app.state.scan.DupList.setName(rec, *newName);
            markDone(rec, 3);
            if (log) {
                // Logged with the new full path, read after setName.
                log->add(BatchRenameLogDetail(log->count() + 1, full, rec.fullPath()));
            }
        });
}

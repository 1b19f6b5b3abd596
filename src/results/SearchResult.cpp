/*
 * Shows the scan's duplicate list in a table. rows holds pointers to the records of the scan's
 * DupList, and the model's row numbers index it through recordOfRow. renumber fills rows from the
 * whole list, while ShowSearchFile fills it with only the records that match the filter typed in
 * Edit2. Mouse events reach the form through eventFilter, which toggles check marks, opens files
 * or shows a row's menu. The selection rules change the records in place and then redraw every
 * row.
 */
#include "results/SearchResult.h"

#include "app/Application.h"
#include "app/Artwork.h"
#include "app/MainForm.h"
#include "platform/qt/LocaleText.h"
#include "results/NameFilter.h"
#include "results/ResultModel.h"
#include "results/ResultRows.h"
#include "results/SelectionRules.h"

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

// Unlike FileNameText, this passes control and bidirectional characters through unchanged.
QString displayText(std::string_view bytes) {
    return QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size()));
}

} // namespace

TSearchResultForm::TSearchResultForm(Application& app, QWidget* parent)
    : QWidget(parent), app(app) {
    // Each state image is built once; image 4 also serves as the icon of both menus' Open Folder
    // action.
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
    // The grey hint fills the box until a left click clears it in Edit2Click; Edit2Change treats
    // the hint text like an empty filter.
    Edit2->setText(QString::fromLatin1(kFilterHint));
    Edit2->setStyleSheet(QStringLiteral("color: #808080;"));
    Edit2->hide();
    // Left presses on Edit2 go through eventFilter so the hint can be cleared.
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
    // One row at a time: selectedRow and the menus read only the first selected row.
    ListView1->setSelectionMode(QAbstractItemView::SingleSelection);
    ListView1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    ListView1->setShowGrid(false);
    ListView1->setWordWrap(false);
    ListView1->setIconSize(QSize(16, 16));
    ListView1->verticalHeader()->hide();
    // Fixed rows one text line plus 6 pixels tall, e.g. 22 pixels for a 16-pixel line, leave room
    // for the 16-pixel state images.
    ListView1->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    ListView1->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    ListView1->horizontalHeader()->setHighlightSections(false);
    ListView1->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (size_t c = 0; c < kListColumns.size(); ++c) {
        ListView1->setColumnWidth(static_cast<int>(c), kListColumns[c].width);
    }
    ListView1->installEventFilter(this);
    // The viewport needs its own filter because mouse presses over the cells go to it rather than
    // to the table.
    ListView1->viewport()->installEventFilter(this);
    grid->addWidget(ListView1, 2, 0);
    grid->setRowStretch(2, 1);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    OpenPath1 = PopupMenu1->addAction(QIcon(ImageList1[4]), QStringLiteral("Open Folder"));
    OpenPath1->setObjectName("OpenPath1");
    connect(OpenPath1, &QAction::triggered, this, &TSearchResultForm::OpenPath1Click);
    PopupMenu2 = new QMenu(this);
    PopupMenu2->setObjectName("PopupMenu2");
    OpenFolder1 = PopupMenu2->addAction(QIcon(ImageList1[4]), QStringLiteral("Open Folder"));
    OpenFolder1->setObjectName("OpenFolder1");
    connect(OpenFolder1, &QAction::triggered, this, &TSearchResultForm::OpenFolder1Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // Fires once a second; each tick adds one to the elapsed seconds and rewrites their text.
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TSearchResultForm::Timer1Timer);
}

TSearchResultForm::~TSearchResultForm() = default;

// Renumbers the records, then points rows at every record of DupList in list order, and shows the
// count kept in the scan counters rather than rows.size().
void TSearchResultForm::renumber(bool resetStates) {
    TDupList& list = app.state.scan.DupList;
    // resetStates is true when called from ArrangeScanResult2 and false when called from
    // ArrangeScanResult.
    NumberRows(list, resetStates);
    rows.clear();
    rows.reserve(list.size());
    for (GMyRec& rec : list) {
        rows.push_back(&rec);
    }
    showRows(app.state.scan.counters.DuplicateCount);
}

void TSearchResultForm::showRows(int64_t count) {
    // The model's row count, not rows.size(), bounds what the table asks for; recordOfRow gives
    // null for any row beyond rows.
    model->setRowCount(count);
    app.MainForm->setStatusText(QString::number(count) + " Objects");
    ListView1->viewport()->update();
}

void TSearchResultForm::ArrangeScanResult2() {
    renumber(true);
}

void TSearchResultForm::ArrangeScanResult() {
    renumber(false);
}

void TSearchResultForm::ClearList() {
    // The model is emptied first, so the table never holds rows that rows no longer has.
    model->setRowCount(0);
    rows.clear();
}

void TSearchResultForm::Edit2Click() {
    // Only while the hint is shown. Clearing it turns the text black and, through textChanged,
    // shows the full list again.
    if (Edit2->text() == QLatin1String(kFilterHint)) {
        Edit2->setStyleSheet(QStringLiteral("color: #000000;"));
        Edit2->clear();
    }
}

void TSearchResultForm::Edit2Change() {
    const QByteArray text = Edit2->text().toUtf8();
    const std::string_view trimmed = TrimFilterText(std::string_view(text.data(), text.size()));
    // An empty filter or the hint text itself shows the full list; any other text filters it.
    if (trimmed.empty() || trimmed == kFilterHint) {
        ArrangeScanResult();
    } else {
        ShowSearchFile();
    }
}

void TSearchResultForm::ShowSearchFile() {
    // The table is emptied before FilterRows refills rows, so it never shows more rows than rows
    // holds.
    model->setRowCount(0);
    const std::string pattern = FilterPattern(Edit2->text().toStdString());
    FilterRows(app.state.scan.DupList, pattern, rows);
    // Unlike renumber, the count shown is the number of matching rows.
    showRows(static_cast<int64_t>(rows.size()));
}

// Does nothing while the application is busy. Otherwise the rule changes the records in place, and
// every row is redrawn at once with repaint rather than a queued update.
void TSearchResultForm::applyRule(void (*rule)(TDupList&)) {
    if (app.busy()) {
        return;
    }
    rule(app.state.scan.DupList);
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

// Null for a negative row, such as -1 from selectedRow when nothing is selected, or for a row past
// the end of rows.
GMyRec* TSearchResultForm::recordOfRow(int64_t row) const {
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
    // Column 0 shows the group number, which ListView1CustomDrawItem also reads to choose the row
    // colour.
    item.Caption = QString::number(rec->groupNum2);
    item.StateIndex = rec->image;
    // The modified time passes through uint32_t to int32_t so its bit pattern is kept; a CRC of -1
    // shows as "-".
    item.SubItems = {
        displayText(rec->name()),
        displayText(rec->path()),
        BytesToStr(rec->size),
        DosDateTimeText(static_cast<int32_t>(static_cast<uint32_t>(rec->modified))),
        rec->CRC == -1 ? QStringLiteral("-") : QString::number(rec->CRC),
        displayText(rec->Mp3Title()),
        displayText(rec->Mp3Artist()),
        displayText(rec->Mp3Album()),
    };
}

QColor TSearchResultForm::ListView1CustomDrawItem(const ListItem& item) const {
    // Groups alternate colours by the parity of their number: odd is blue, even is green. A
    // caption that is not a number reads as 0 and so is green.
    if (item.Caption.toLongLong() % 2 != 0) {
        return QColor(166, 202, 240);
    }
    return QColor(192, 220, 192);
}

int TSearchResultForm::selectedRow() const {
    const QModelIndexList selected = ListView1->selectionModel()->selectedRows();
    // -1 when nothing is selected.
    return selected.isEmpty() ? -1 : selected.front().row();
}

GMyRec* TSearchResultForm::selectedRecord() const {
    return recordOfRow(selectedRow());
}

// Finds where the state image of a row's first cell lies by asking the style for the decoration
// rectangle of an option built like the view's own; gives an empty rectangle for a row outside the
// model.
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
    // Text and icon are set as the cell has them, since the style places the decoration by both.
    option.icon = QIcon(index.data(Qt::DecorationRole).value<QPixmap>());
    return ListView1->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option,
                                              ListView1);
}

bool TSearchResultForm::onStateImage(const QPoint& pos) const {
    const QModelIndex index = ListView1->indexAt(pos);
    // Only column 0 carries the state image, so presses in other columns never toggle a check.
    return index.isValid() && index.column() == 0 && stateImageRect(index.row()).contains(pos);
}

void TSearchResultForm::ListView1Click(const QPoint& pos) {
    // When busy or away from the image, a left press only changes the selection through the view's
    // own handling.
    if (app.busy() || !onStateImage(pos)) {
        return;
    }
    const int row = ListView1->indexAt(pos).row();
    // Only state images 0 and 1 toggle, and the image follows the check: checked is 1, unchecked
    // is 0; rows in other states keep their image.
    if (GMyRec* rec = recordOfRow(row); rec && (rec->image == 0 || rec->image == 1)) {
        rec->check = !rec->check;
        rec->image = rec->check ? 1 : 0;
        model->rowChanged(row);
    }
    // The row is selected even when its state cannot change.
    ListView1->selectRow(row);
    ListView1->viewport()->update();
}

void TSearchResultForm::ListView1DblClick(const QPoint& pos) {
    // A double click on the state image opens nothing.
    if (onStateImage(pos)) {
        return;
    }
    const GMyRec* rec = selectedRecord();
    // Records with image 2 or 6 are never opened here, nor revealed in OpenPath1Click.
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
    // Rows with image 0 or 1 get the menu that reveals the file itself; all others get the one
    // that opens the record's folder.
    QMenu* menu = rec->image == 0 || rec->image == 1 ? PopupMenu1 : PopupMenu2;
    menu->popup(globalPos);
}

void TSearchResultForm::OpenPath1Click() {
    const GMyRec* rec = selectedRecord();
    if (!rec || rec->image == 2 || rec->image == 6) {
        return;
    }
    app.desktop().revealFile(rec->fullPath());
}

void TSearchResultForm::OpenFolder1Click() {
    if (const GMyRec* rec = selectedRecord()) {
        // Opens the record's folder path whatever its image.
        app.desktop().openPath(rec->path());
    }
}

void TSearchResultForm::ListView1Resize() {
    // Path gets 60% of the width beyond 550 pixels, truncated: a 1000-pixel table gives (1000 -
    // 550) * 0.6 = 270. Up to 716 pixels the 100-pixel minimum applies.
    const int rule = static_cast<int>(std::trunc((ListView1->width() - 550) * 0.6));
    ListView1->setColumnWidth(kPathColumn, std::max(kMinPathWidth, rule));
}

void TSearchResultForm::Timer1Timer() {
    ScanCounters& counters = app.state.scan.counters;
    // The count goes up by one per tick, not by the clock.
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
    // Left presses on Edit2 clear the hint and still reach the edit, since the filter lets them
    // through.
    if (watched == Edit2 && event->type() == QEvent::MouseButtonPress &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        Edit2Click();
    } else if (watched == ListView1 && event->type() == QEvent::Resize) {
        ListView1Resize();
    } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        // Left presses go on to the view after the state-image check. Any other button opens the
        // row menu and is consumed, so the view does not act on it.
        if (mouse->button() == Qt::LeftButton) {
            ListView1Click(mouse->position().toPoint());
        } else {
            ListView1MouseDown(mouse->button(), mouse->position().toPoint(),
                               mouse->globalPosition().toPoint());
            return true;
        }
    } else if (watched == ListView1->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            ListView1DblClick(mouse->position().toPoint());
        }
    }
    return QWidget::eventFilter(watched, event);
}

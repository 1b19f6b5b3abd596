/*
 * The action-log viewer window: lists the days of the log folder, loads the selected day on a work
 * thread and shows that day's actions and the detail lines of one action. Activation restarts a
 * short timer whose tick refills the day list, selects its last row and starts loading with
 * `selectLastAction` set. The thread fills a shared LoadedDay, and showLoadedDay takes its lines
 * and actions on the window's thread. `dayLines`, `actions` and `shownDetails` hold the shown
 * data, and the two LogTableModel cell functions read them at paint time, so each must be replaced
 * before its model's row count is set. stopLoading runs before each delete and on close, so a day
 * still coming in is not shown over a changed list.
 */
#include "gui/results/LogViewerWindow.h"

#include "core/results/ActionLogFolder.h"
#include "gui/main/Settings.h"
#include "gui/platform/Controls.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/WindowActivationFilter.h"
#include "gui/platform/WindowPlacement.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHideEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <cerrno>
#include <functional>
#include <memory>
#include <new>
#include <system_error>

// A list that holds no texts: it asks for a cell when the view paints it.
class LogTableModel : public QAbstractTableModel {
public:
    using Cell = std::function<QVariant(int row, int column, int role)>;

    // `headers` fixes the column count; `cell` is asked for every index the view paints, so the
    // model stores no texts of its own.
    LogTableModel(QStringList headers, Cell cell, QObject* parent)
        : QAbstractTableModel(parent), headers(std::move(headers)), cell(std::move(cell)) {}

    // A reset rather than row inserts: the view drops every index and its selection and asks for
    // all cells again, so the data that `cell` reads must already be replaced.
    void setRowCount(size_t count) {
        beginResetModel();
        rows = static_cast<int>(count);
        endResetModel();
    }

    // A flat table: only the invisible root has rows.
    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : rows;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return index.isValid() ? cell(index.row(), index.column(), role) : QVariant();
    }
    // Only the horizontal header shows text; a section past `headers` gets an empty string from
    // value().
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            return headers.value(section);
        }
        return {};
    }

private:
    QStringList headers;
    Cell cell;
    // Zero until setRowCount, so a new view shows no rows and calls `cell` for none.
    int rows = 0;
};

namespace {

// The caption of every warning and question this window shows.
const QString kTitle = QStringLiteral("Ferrowind");

// The day list. A change of the selected day reports through itemSelectionChanged; a click
// on the day that is selected already reports here, as does the release of the right button,
// whose press leaves the selection alone.
class DayListBox : public QListWidget {
public:
    DayListBox(QWidget* parent, std::function<void()> onClickSelected,
               std::function<void(const QPoint&)> onRightUp)
        : QListWidget(parent), onClickSelected(std::move(onClickSelected)),
          onRightUp(std::move(onRightUp)) {}

protected:
    // A right press returns before the base class, so it neither moves the selection nor the
    // current item. The flag is cleared first, so that a selection change made by this press sets
    // it again.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            return;
        }
        selectionChangedByClick = false;
        QListWidget::mousePressEvent(event);
    }
    // The right release reports its position in viewport coordinates. A left release over a
    // selected item, with no selection change since the press, reports a click on the day already
    // selected; a change of day was already reported through itemSelectionChanged.
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            onRightUp(event->position().toPoint());
            return;
        }
        QListWidget::mouseReleaseEvent(event);
        const QListWidgetItem* item = itemAt(event->position().toPoint());
        if (event->button() == Qt::LeftButton && !selectionChangedByClick && item &&
            item->isSelected()) {
            onClickSelected();
        }
    }
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override {
        // Marks the current press as one that changed the selection, so its release does not
        // report a second time.
        selectionChangedByClick = true;
        QListWidget::selectionChanged(selected, deselected);
    }

private:
    std::function<void()> onClickSelected;
    std::function<void(const QPoint&)> onRightUp;
    bool selectionChangedByClick = false;
};

// A report list of whole rows: showing a row scrolls up or down only, since a column far wider
// than the list would otherwise be scrolled away from its start. Reports each mouse press once
// the press has selected its row.
class ReportListView : public QTableView {
public:
    explicit ReportListView(QWidget* parent, std::function<void()> onMouseDown = {})
        : QTableView(parent), onMouseDown(std::move(onMouseDown)) {}

    // Keeps the horizontal scroll position: with a 1300-wide action column, a scroll to a row
    // would otherwise move the view sideways too.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        const int left = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(left);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // The base class runs first, so the press has selected its row by the time the callback
        // reads the selection.
        QTableView::mousePressEvent(event);
        if (onMouseDown) {
            onMouseDown();
        }
    }

private:
    std::function<void()> onMouseDown;
};

// The model is set before the widths, since a column gets a width only once the model has given
// it. Widths go to columns 0, 1, … in order.
void setUpReportList(QTableView* view, LogTableModel* model, std::initializer_list<int> widths) {
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->verticalHeader()->hide();
    // One row height for all rows: a day of many thousand lines scrolls at once.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Font height plus 6 pixels of padding, the same for every row.
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    int column = 0;
    for (const int width : widths) {
        view->setColumnWidth(column++, width);
    }
}

// Uses the view's size, so no terminating null is needed.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// A line of the log as a cell shows it: a long one cut, with an ellipsis.
QString cellText(std::string_view line) {
    // The ellipsis (U+2026) is added only when shownPart gave fewer characters than the line has.
    const std::string_view shown = shownPart(line);
    return shown.size() == line.size() ? text(shown) : text(shown) + QChar(0x2026);
}

// The system error category's text for an error number, as used for load and delete failures.
QString reasonText(int error) {
    return QString::fromStdString(std::system_category().message(error));
}

} // namespace

// The widgets are built before layOut, which places them in the grid.
LogViewerWindow::LogViewerWindow(Settings& settings, Dialogs& dialogs, WorkThreads& threads,
                                 QWidget* parent)
    : QDialog(parent, kDialogFrame | Qt::WindowMinMaxButtonsHint), settings(settings),
      dialogs(dialogs), dayLoad(threads) {
    setObjectName("logViewerWindow");
    setWindowTitle(QStringLiteral("Application Log"));
    centerOnScreenAtFirstShow(this);
    buildDays();
    buildActions();
    buildDetails();
    buildControls();
    layOut();
    setMinimumSize(625, 450);
    resize(634, 463);
    new WindowActivationFilter(this, [this] { onActivated(); });
    // A day's thread that ends without a result (it threw) leaves nothing loading.
    connect(&dayLoad, &BackgroundWork::finished, this, [this] { showLoading(false); });
}

LogViewerWindow::~LogViewerWindow() = default;

void LogViewerWindow::buildDays() {
    daysLabel = namedLabel("daysLabel", "Date:", this, true);
    // The day list reports two things, both handled here: a click on the day already selected
    // reloads that day, and a right release opens the day menu.
    dayList = new DayListBox(
        this, [this] { onDaySelected(); },
        [this](const QPoint& pos) { onDayListRightClicked(pos); });
    dayList->setObjectName("dayList");
    dayList->setFixedWidth(150);
    connect(dayList, &QListWidget::itemSelectionChanged, this, &LogViewerWindow::onDaySelected);
    deleteAllButton = namedButton("deleteAllButton", "Delete All Log", this, 100);
    connect(deleteAllButton, &QPushButton::clicked, this, &LogViewerWindow::onDeleteAllClicked);
    dayMenu = new QMenu(this);
    dayMenu->setObjectName("dayMenu");
    deleteDayAction = dayMenu->addAction(QStringLiteral("Delete"));
    deleteDayAction->setObjectName("deleteDayAction");
    connect(deleteDayAction, &QAction::triggered, this, &LogViewerWindow::onDeleteDayTriggered);
}

void LogViewerWindow::buildActions() {
    actionsLabel = namedLabel("actionsLabel", "Actions:", this, true);
    loadingLabel = namedLabel("loadingLabel", "Loading...", this);
    loadingLabel->hide();
    // Reads `actions` whenever a cell is painted. Any row past its end, and any role other than
    // display, gives an empty value.
    actionModel = new LogTableModel(
        {QStringLiteral("Time"), QStringLiteral("Action")},
        [this](int row, int column, int role) -> QVariant {
            if (role != Qt::DisplayRole || static_cast<size_t>(row) >= actions.size()) {
                return {};
            }
            const LogAction& action = actionOfRow(row);
            // Column 0 shows the time; any other column shows the action text.
            return cellText(column == 0 ? action.time : action.action);
        },
        this);
    actionView = new ReportListView(this, [this] { onActionPressed(); });
    actionView->setObjectName("actionView");
    setUpReportList(actionView, actionModel, {70, 1300});
}

void LogViewerWindow::buildDetails() {
    detailModel = new LogTableModel(
        {QStringLiteral("Details")},
        [this](int row, int, int role) -> QVariant {
            // Rows past `shownDetails` give nothing for any role.
            if (static_cast<size_t>(row) >= shownDetails.size()) {
                return {};
            }
            switch (role) {
            case Qt::DisplayRole:
                return detailText(row);
            case Qt::BackgroundRole:
                return detailBackground(row);
            case Qt::ForegroundRole:
                // The row colours are light whatever the skin.
                return QColor(Qt::black);
            default:
                return {};
            }
        },
        this);
    detailView = new ReportListView(this);
    detailView->setObjectName("detailView");
    setUpReportList(detailView, detailModel, {1500});
    // A white base and black text, so that Plain rows, which are drawn white, match the empty part
    // of the list.
    QPalette white = detailView->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    detailView->setPalette(white);
}

void LogViewerWindow::buildControls() {
    logFileActionsCheck =
        new QCheckBox(QStringLiteral("Log Resolutions(Delete,Rename,Move)"), this);
    logFileActionsCheck->setObjectName("logFileActionsCheck");
    connect(logFileActionsCheck, &QCheckBox::toggled, this,
            &LogViewerWindow::onLogFileActionsToggled);
    closeButton = namedButton("closeButton", "Close", this, 100);
    connect(closeButton, &QPushButton::clicked, this, &LogViewerWindow::onCloseClicked);
    // A single-shot 10 ms timer: the reload runs after the activation is done, and another
    // activation within those 10 ms restarts the timer, so only one reload runs.
    reloadTimer = new QTimer(this);
    reloadTimer->setObjectName("reloadTimer");
    reloadTimer->setInterval(10);
    reloadTimer->setSingleShot(true);
    connect(reloadTimer, &QTimer::timeout, this, &LogViewerWindow::onReloadTimerTick);
}

void LogViewerWindow::layOut() {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(daysLabel, 0, 0);
    grid->addWidget(dayList, 1, 0, 2, 1);
    grid->addWidget(deleteAllButton, 3, 0);
    auto* actionsHeading = new QHBoxLayout;
    actionsHeading->addWidget(actionsLabel);
    actionsHeading->addWidget(loadingLabel);
    actionsHeading->addStretch(1);
    grid->addLayout(actionsHeading, 0, 1);
    grid->addWidget(actionView, 1, 1);
    grid->addWidget(detailView, 2, 1);
    grid->addWidget(logFileActionsCheck, 3, 1);
    // Rows 1 and 2 stretch 2:3, so the details get more height than the actions.
    grid->setRowStretch(1, 2);
    grid->setRowStretch(2, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    bottom->addStretch(1);
    grid->addLayout(bottom, 4, 0, 1, 2);
}

std::string LogViewerWindow::logFolder() {
    return ::actionLogFolder();
}

void LogViewerWindow::onActivated() {
    // setChecked emits toggled only when the state changes, which then writes the same flag back
    // to the settings.
    logFileActionsCheck->setChecked(settings.values().flags.logFileResolve);
    reloadTimer->start();
}

void LogViewerWindow::onReloadTimerTick() {
    reloadTimer->stop();
    // Refilling the list drops its selection. An empty folder clears the actions and details,
    // since they may belong to a day that is gone.
    loadDayList();
    if (dayList->count() == 0) {
        stopLoading();
        clearActions(); // no day is left to show actions of
        return;
    }
    {
        // Signals are blocked so that selecting the last row does not start a second load through
        // onDaySelected.
        const QSignalBlocker quiet(dayList);
        dayList->setCurrentRow(dayList->count() - 1);
    }
    loadSelectedDay(true);
}

void LogViewerWindow::loadDayList() {
    // Blocked so that clearing and filling the list does not report selection changes; callers
    // select a row themselves.
    const QSignalBlocker quiet(dayList);
    dayList->clear();
    for (const std::string& day : listLogDays(logFolder())) {
        dayList->addItem(QString::fromStdString(day));
    }
}

// A day as its thread reads it. The thread has the folder's name, never the window's state: it
// opens the folder itself, so nothing the window does meanwhile can change what it reads.
struct LogViewerWindow::LoadedDay {
    std::string folder;
    std::string day;
    // Called on the loading thread with the day's name before the file is read; copied from the
    // window's beforeReadingDay when the load starts.
    std::function<void(const std::string& day)> beforeReading;
    int error = 0;
    LogDayLines lines;
    // These point into the line storage of `lines`, so they are only valid while that storage
    // lives.
    std::vector<LogAction> actions; // views of `lines`
    DetailRange lastDetails;        // the last action's detail lines

    // On the loading thread.
    void read() {
        // The detail range of the last action is found here, on the thread, so that showing the
        // last action needs no scan on the window's thread.
        try {
            if (beforeReading) {
                beforeReading(day);
            }
            error = loadLogDay(folder, day, lines);
            if (error != 0) {
                return;
            }
            actions = parseActions(lines.lines);
            if (!actions.empty()) {
                lastDetails = detailLines(lines.lines, actions.back().headerLine);
            }
        } catch (const std::bad_alloc&) {
            // A failed allocation anywhere in loading or parsing ends as an error number, and the
            // window shows a warning.
            error = ENOMEM; // a day too large for the memory left is not shown
        }
    }
};

void LogViewerWindow::loadSelectedDay(bool selectLastAction) {
    const QList<QListWidgetItem*> selected = dayList->selectedItems();
    // Nothing is loaded when no day is selected, for example after a right-click on empty space
    // cleared the selection.
    if (selected.isEmpty()) {
        return;
    }
    // The LoadedDay is shared by the thread's task and the reply it posts, so it lives until the
    // reply has run.
    auto loaded = std::make_shared<LoadedDay>();
    loaded->folder = logFolder();
    loaded->day = selected.front()->text().toStdString();
    loaded->beforeReading = beforeReadingDay;
    showLoading(true);
    // The reply runs showLoadedDay on the window's thread with the filled LoadedDay.
    dayLoad.start([this, loaded, selectLastAction](const WorkReplies& replies) {
        loaded->read();
        replies.post(
            [this, loaded, selectLastAction] { showLoadedDay(*loaded, selectLastAction); });
    });
}

void LogViewerWindow::showLoadedDay(LoadedDay& loaded, bool selectLastAction) {
    // Clears the loading state first, on failure as well as on success.
    stopLoading();
    const QString path = text(dayFilePath(loaded.folder, loaded.day));
    if (loaded.error != 0) {
        // kLargestLogDay >> 20 turns bytes into MB: 8388608 bytes would show as 8.
        const QString why = loaded.error == EFBIG
                                ? QStringLiteral("It is larger than %1 MB, too large "
                                                 "to show.")
                                      .arg(kLargestLogDay >> 20)
                                : reasonText(loaded.error);
        // On failure the actions and details shown before stay as they were.
        warn(QStringLiteral("The log file could not be read:\n") + path + "\n" + why);
        return;
    }
    // The lines and actions are moved in before the model reset, so every cell the view asks for
    // reads the new day.
    dayLines = std::move(loaded.lines.lines);
    actions = std::move(loaded.actions);
    actionModel->setRowCount(actions.size());
    if (loaded.lines.cut) {
        // %1 fills both places with kMostLogLines.
        warn(QStringLiteral("The log file is shown cut:\n") + path +
             QStringLiteral("\nIt has more than %1 lines; only the first %1 are shown.")
                 .arg(kMostLogLines));
    }
    if (selectLastAction) {
        showLastAction(loaded.lastDetails);
    }
}

// For 12 actions, `last` is 11. The details come from the range worked out on the thread, not from
// the selected row. The scroll to the row comes only after the details are shown.
void LogViewerWindow::showLastAction(DetailRange details) {
    if (actions.empty()) {
        return;
    }
    const int last = static_cast<int>(actions.size()) - 1;
    actionView->setFocus();
    actionView->selectRow(last);
    showDetailLines(details);
    actionView->scrollTo(actionModel->index(last, 0));
}

void LogViewerWindow::stopLoading() {
    dayLoad.letGo();
    showLoading(false);
}

// The label and the busy cursor always change together.
void LogViewerWindow::showLoading(bool loading) {
    loadingLabel->setVisible(loading);
    if (loading) {
        setCursor(Qt::BusyCursor);
    } else {
        unsetCursor();
    }
}

void LogViewerWindow::hideEvent(QHideEvent* event) {
    // A day that comes in once the window is closed is not shown; minimizing keeps it coming.
    if (!event->spontaneous()) {
        stopLoading();
    }
    QDialog::hideEvent(event);
}

void LogViewerWindow::warn(const QString& text) {
    dialogs.message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

void LogViewerWindow::showDetails(size_t headerLine) {
    // Finds the detail range of the action whose header is at `headerLine` in the loaded day.
    showDetailLines(detailLines(dayLines, headerLine));
}

void LogViewerWindow::showDetailLines(DetailRange details) {
    // The shown details are a slice of `dayLines` from `details.first` to `details.second`. They
    // are set before the row count, and the view then scrolls back to the first line.
    shownDetails = dayLines.slice(details.first, details.second);
    detailModel->setRowCount(shownDetails.size());
    detailView->scrollToTop();
}

void LogViewerWindow::clearActions() {
    actions.clear();
    actionModel->setRowCount(0);
    // The details go too, since they belong to the day whose actions are cleared.
    shownDetails = TextLines();
    detailModel->setRowCount(0);
}

int LogViewerWindow::selectedAction() const {
    const QModelIndexList rows = actionView->selectionModel()->selectedRows();
    // -1 when no row is selected; with single selection there is at most one row.
    return rows.isEmpty() ? -1 : rows.front().row();
}

void LogViewerWindow::onDaySelected() {
    loadSelectedDay(false);
}

void LogViewerWindow::onDayListRightClicked(const QPoint& pos) {
    {
        // Blocked so that right-clicking a day selects it for the menu without loading it. Over
        // empty space the selection is cleared, and Delete then does nothing.
        const QSignalBlocker quiet(dayList);
        if (QListWidgetItem* item = dayList->itemAt(pos)) {
            dayList->setCurrentItem(item);
        } else {
            dayList->setCurrentRow(-1);
            dayList->clearSelection();
        }
    }
    dayMenu->popup(QCursor::pos());
}

void LogViewerWindow::onActionPressed() {
    // Runs after the press has selected its row; a press on empty space leaves the selection as it
    // was.
    if (const int row = selectedAction(); row >= 0) {
        showDetails(actionOfRow(row).headerLine);
    }
}

QString LogViewerWindow::detailText(int row) const {
    return cellText(shownDetails[static_cast<size_t>(row)]);
}

QColor LogViewerWindow::detailBackground(int row) const {
    // Odd and Even rows get alternating light shades; Plain rows and any other case are white.
    switch (detailShadeOf(shownDetails[static_cast<size_t>(row)])) {
    case DetailShade::Odd:
        return QColor(166, 202, 240);
    case DetailShade::Even:
        return QColor(192, 220, 192);
    case DetailShade::Plain:
        break;
    }
    return QColor(Qt::white);
}

void LogViewerWindow::onDeleteDayTriggered() {
    const QList<QListWidgetItem*> selected = dayList->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QListWidgetItem* item = selected.front();
    const QString day = item->text();
    if (dialogs.message(this, kTitle, "Are you sure to delete " + day + " log",
                        Dialogs::Buttons::YesCancel,
                        Dialogs::Icon::Question) != Dialogs::Button::Yes) {
        return;
    }
    // Stops loading before the file is deleted, so a load still running shows nothing after the
    // delete.
    stopLoading(); // the shown actions stay as they are
    if (const int error = deleteLogDay(logFolder(), day.toStdString()); error != 0) {
        // On failure the day stays in the list.
        reportFailedDeletes({day + ": " + reasonText(error)});
        return;
    }
    // The shown actions stay until the next activation.
    const QSignalBlocker quiet(dayList);
    // takeItem removes the row and hands it over, so it is deleted here. Signals are blocked, so
    // the row that becomes selected next does not load.
    delete dayList->takeItem(dayList->row(item));
}

void LogViewerWindow::onDeleteAllClicked() {
    // With no days listed there is nothing to ask about.
    if (dayList->count() == 0) {
        return;
    }
    if (dialogs.message(this, kTitle, QStringLiteral("Are you sure to delete all logs?"),
                        Dialogs::Buttons::YesCancel,
                        Dialogs::Icon::Question) != Dialogs::Button::Yes) {
        return;
    }
    stopLoading();
    QStringList kept;
    QStringList failures;
    // Every day is tried, even after a failure. The days that failed keep their list order in
    // `kept` and `failures`.
    for (int i = 0; i < dayList->count(); ++i) {
        const QString day = dayList->item(i)->text();
        if (const int error = deleteLogDay(logFolder(), day.toStdString()); error != 0) {
            kept << day;
            failures << day + ": " + reasonText(error);
        }
    }
    {
        const QSignalBlocker quiet(dayList);
        // The list is rebuilt from the days that failed, and the actions are cleared even if some
        // days stay.
        dayList->clear();
        dayList->addItems(kept);
    }
    clearActions();
    if (!failures.isEmpty()) {
        reportFailedDeletes(failures);
    }
}

void LogViewerWindow::reportFailedDeletes(const QStringList& failures) {
    // All failures are shown in one warning, one line each.
    warn(QStringLiteral("These logs could not be deleted:\n") + failures.join('\n'));
}

void LogViewerWindow::onLogFileActionsToggled() {
    // The checkbox state is read when it toggles and then stored through the settings.
    settings.change([on = logFileActionsCheck->isChecked()](StoredSettings& s) {
        s.flags.logFileResolve = on;
    });
}

void LogViewerWindow::onCloseClicked() {
    // close() hides the window without a spontaneous hide, so hideEvent stops any load.
    close();
}

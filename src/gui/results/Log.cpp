/*
 * The application log window lists the log's days and shows one day at a time. The day's lines are
 * parsed into an actions table, and the selected action's detail lines fill a second table. Both
 * tables use LogTableModel, which keeps only a row count and reads actions and LogDetails when a
 * cell is painted, so every change to those members must be followed by setRowCount. Each
 * activation reloads the days through Timer1, then selects the last day and its last action. A
 * right-click menu deletes one day, a button deletes every day, and the check box writes the
 * logging switch.
 */
#include "gui/results/Log.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"
#include "gui/platform/Controls.h"
#include "gui/platform/FormActivation.h"
#include "gui/platform/WindowPlacement.h"
#include "core/results/LogFolder.h"

#include <QAbstractTableModel>
#include <QCheckBox>
#include <QCursor>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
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
#include <functional>
#include <system_error>

// A list that holds no texts: it asks for a cell when the view paints it.
class LogTableModel : public QAbstractTableModel {
public:
    using Cell = std::function<QVariant(int row, int column, int role)>;

    // The column count is the number of headers, and cell supplies every data value.
    LogTableModel(QStringList headers, Cell cell, QObject* parent)
        : QAbstractTableModel(parent), headers(std::move(headers)), cell(std::move(cell)) {}

    // A reset makes the view drop every cached row and ask the model again. The cell functions
    // read the data live, so this must follow each change to the list behind the model.
    void setRowCount(size_t count) {
        beginResetModel();
        rows = static_cast<int>(count);
        endResetModel();
    }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override {
        // A flat table: no index has child rows.
        return parent.isValid() ? 0 : rows;
    }
    int columnCount(const QModelIndex& parent = QModelIndex()) const override {
        return parent.isValid() ? 0 : static_cast<int>(headers.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return index.isValid() ? cell(index.row(), index.column(), role) : QVariant();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Horizontal && role == Qt::DisplayRole) {
            // value() gives an empty string for a section beyond the headers.
            return headers.value(section);
        }
        return {};
    }

private:
    QStringList headers;
    Cell cell;
    int rows = 0;
};

namespace {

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
    // A right press neither selects nor changes the current item; the release opens the menu.
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            return;
        }
        // Cleared before the base press so that selectionChanged can mark a press that changed the
        // selection.
        selectionChangedByClick = false;
        QListWidget::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton) {
            onRightUp(event->position().toPoint());
            return;
        }
        QListWidget::mouseReleaseEvent(event);
        const QListWidgetItem* item = itemAt(event->position().toPoint());
        // Fires only when the left click hit a day that was already selected and the click changed
        // nothing. A change of selection has already reported through itemSelectionChanged.
        if (event->button() == Qt::LeftButton && !selectionChangedByClick && item &&
            item->isSelected()) {
            onClickSelected();
        }
    }
    void selectionChanged(const QItemSelection& selected,
                          const QItemSelection& deselected) override {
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

    // Restores the horizontal position that the base scrollTo may have moved.
    void scrollTo(const QModelIndex& index, ScrollHint hint = EnsureVisible) override {
        const int left = horizontalScrollBar()->value();
        QTableView::scrollTo(index, hint);
        horizontalScrollBar()->setValue(left);
    }

protected:
    void mousePressEvent(QMouseEvent* event) override {
        // Runs after the base press, so the pressed row is already the selected one when
        // onMouseDown reads it.
        QTableView::mousePressEvent(event);
        if (onMouseDown) {
            onMouseDown();
        }
    }

private:
    std::function<void()> onMouseDown;
};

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
    view->verticalHeader()->setDefaultSectionSize(view->fontMetrics().height() + 6);
    view->horizontalHeader()->setHighlightSections(false);
    view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    int column = 0;
    for (const int width : widths) {
        view->setColumnWidth(column++, width);
    }
}

// Passes the size so the view needs no terminating zero.
QString text(std::string_view utf8) {
    return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

// The error number is turned into the system's message for it.
QString reasonText(int error) {
    return QString::fromStdString(std::system_category().message(error));
}

} // namespace

TlogForm::TlogForm(Application& app)
    : QDialog(app.MainForm, kDialogFrame | Qt::WindowMinMaxButtonsHint), app(app) {
    setObjectName("logForm");
    setWindowTitle(QStringLiteral("Application Log"));
    CenterOnScreenAtFirstShow(this);

    Label1 = NamedLabel("Label1", "Date:", this, true);
    ListBox1 = new DayListBox(
        this, [this] { ListBox1Click(); }, [this](const QPoint& pos) { ListBox1MouseUp(pos); });
    ListBox1->setObjectName("ListBox1");
    ListBox1->setFixedWidth(150);
    // A new selection loads the day here, and a click on the selected day loads it again through
    // DayListBox.
    connect(ListBox1, &QListWidget::itemSelectionChanged, this, &TlogForm::ListBox1Click);
    cxButton2 = NamedButton("cxButton2", "Delete All Log", this, 100);
    connect(cxButton2, &QPushButton::clicked, this, &TlogForm::cxButton2Click);

    Label3 = NamedLabel("Label3", "Actions:", this, true);
    actionModel = new LogTableModel(
        {QStringLiteral("Time"), QStringLiteral("Action")},
        [this](int row, int column, int role) -> QVariant {
            // Rows outside actions stay empty, so the view never reads past the vector if it
            // paints before setRowCount.
            if (role != Qt::DisplayRole || static_cast<size_t>(row) >= actions.size()) {
                return {};
            }
            const LogAction& action = actionOfRow(row);
            // Column 0 shows the action's time and column 1 shows its text.
            return text(column == 0 ? action.Time : action.Action);
        },
        this);
    ListView1 = new ReportListView(this, [this] { ListView1MouseDown(); });
    ListView1->setObjectName("ListView1");
    setUpReportList(ListView1, actionModel, {70, 1300});

    detailModel = new LogTableModel(
        {QStringLiteral("Details")},
        [this](int row, int, int role) -> QVariant {
            // Every role except display, background and foreground is empty.
            if (static_cast<size_t>(row) >= LogDetails.size()) {
                return {};
            }
            switch (role) {
            case Qt::DisplayRole:
                return ListView2Data(row);
            case Qt::BackgroundRole:
                return ListView2CustomDrawItem(row);
            case Qt::ForegroundRole:
                // The row colours are light whatever the skin.
                return QColor(Qt::black);
            default:
                return {};
            }
        },
        this);
    ListView2 = new ReportListView(this);
    ListView2->setObjectName("ListView2");
    setUpReportList(ListView2, detailModel, {1500});
    // A white base with black text keeps the light row shades readable whatever the style.
    QPalette white = ListView2->palette();
    white.setColor(QPalette::Base, Qt::white);
    white.setColor(QPalette::Text, Qt::black);
    ListView2->setPalette(white);

    CheckBox11 = new QCheckBox(QStringLiteral("Log Resolutions(Delete,Rename,Move)"), this);
    CheckBox11->setObjectName("CheckBox11");
    connect(CheckBox11, &QCheckBox::toggled, this, &TlogForm::CheckBox11Click);
    LbSpeedButton1 = NamedButton("LbSpeedButton1", "Close", this, 100);
    connect(LbSpeedButton1, &QPushButton::clicked, this, &TlogForm::LbSpeedButton1Click);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName("PopupMenu1");
    Delete1 = PopupMenu1->addAction(QStringLiteral("Delete"));
    Delete1->setObjectName("Delete1");
    connect(Delete1, &QAction::triggered, this, &TlogForm::Delete1Click);

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    // FormActivate only starts this single-shot timer, so the log is read on a later pass of the
    // event loop, after activation has finished.
    Timer1->setInterval(10);
    Timer1->setSingleShot(true);
    connect(Timer1, &QTimer::timeout, this, &TlogForm::Timer1Timer);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->addWidget(Label1, 0, 0);
    grid->addWidget(ListBox1, 1, 0, 2, 1);
    grid->addWidget(cxButton2, 3, 0);
    grid->addWidget(Label3, 0, 1);
    grid->addWidget(ListView1, 1, 1);
    grid->addWidget(ListView2, 2, 1);
    grid->addWidget(CheckBox11, 3, 1);
    grid->setRowStretch(1, 2);
    grid->setRowStretch(2, 3);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(LbSpeedButton1);
    bottom->addStretch(1);
    grid->addLayout(bottom, 4, 0, 1, 2);

    setMinimumSize(625, 450);
    resize(634, 463);
    new FormActivation(this, [this] { FormActivate(); });
}

TlogForm::~TlogForm() = default;

std::string TlogForm::getLogPath() {
    return ::getLogPath();
}

void TlogForm::FormActivate() {
    CheckBox11->setChecked(app.state.flags.logFileResolve);
    Timer1->start();
}

// Reloads the days and selects the last one, then loads it and selects its last action with its
// details. With three days, row 2 is selected.
void TlogForm::Timer1Timer() {
    Timer1->stop();
    getLog();
    if (ListBox1->count() == 0) {
        clearActions(); // no day is left to show actions of
        return;
    }
    {
        // Blocked so the selection does not call ListBox1Click, which would load the day a second
        // time before setAction below.
        const QSignalBlocker quiet(ListBox1);
        ListBox1->setCurrentRow(ListBox1->count() - 1);
    }
    setAction();
    // A day with no actions leaves the details table as it was.
    if (actions.empty()) {
        return;
    }
    const int last = static_cast<int>(actions.size()) - 1;
    ListView1->setFocus();
    ListView1->selectRow(last);
    AnalysisContent(actions.back().headerLine);
    ListView1->scrollTo(actionModel->index(last, 0));
}

void TlogForm::getLog() {
    // Blocked so the clear and the refill load no day; the caller decides which day to show.
    const QSignalBlocker quiet(ListBox1);
    ListBox1->clear();
    for (const std::string& day : ListLogDays(getLogPath())) {
        ListBox1->addItem(QString::fromStdString(day));
    }
}

void TlogForm::setAction() {
    // With no day selected, both tables keep their rows.
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    const std::string path = DayFilePath(getLogPath(), selected.front()->text().toStdString());
    TextLines lines;
    // On a read error a warning is shown, and LogLines and actions keep the last day that was
    // read.
    if (const int error = LoadLogLines(path, lines); error != 0) {
        app.dialogs().message(this, kTitle,
                              QStringLiteral("The log file could not be read:\n") + text(path) +
                                  "\n" + reasonText(error),
                              Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
        return;
    }
    // Replaced only after a successful read, so the details, which come from LogLines, stay
    // consistent with actions.
    LogLines = std::move(lines);
    AnalysisAction();
}

void TlogForm::AnalysisAction() {
    // The row count is updated after actions changes, because the cell function reads actions
    // directly.
    actions = ParseActions(LogLines);
    actionModel->setRowCount(actions.size());
}

void TlogForm::AnalysisContent(size_t headerLine) {
    // LogDetails holds only the lines that DetailLines gives for this action's header line. The
    // view is scrolled back to the top for each action.
    const auto [first, last] = DetailLines(LogLines, headerLine);
    LogDetails = LogLines.slice(first, last);
    detailModel->setRowCount(LogDetails.size());
    ListView2->scrollToTop();
}

// Empties both tables and the data behind them, for when no day is left or all days were deleted.
void TlogForm::clearActions() {
    actions.clear();
    actionModel->setRowCount(0);
    LogDetails = TextLines();
    detailModel->setRowCount(0);
}

// Returns -1 when no action row is selected.
int TlogForm::selectedAction() const {
    const QModelIndexList rows = ListView1->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.front().row();
}

void TlogForm::ListBox1Click() {
    setAction();
}

// Moves the selection to the day under the pointer without loading it. On empty space it clears
// the selection, so the menu's Delete then does nothing. The menu opens at the cursor.
void TlogForm::ListBox1MouseUp(const QPoint& pos) {
    {
        const QSignalBlocker quiet(ListBox1);
        if (QListWidgetItem* item = ListBox1->itemAt(pos)) {
            ListBox1->setCurrentItem(item);
        } else {
            ListBox1->setCurrentRow(-1);
            ListBox1->clearSelection();
        }
    }
    PopupMenu1->popup(QCursor::pos());
}

void TlogForm::ListView1MouseDown() {
    // A press that selected no row leaves the details as they were.
    if (const int row = selectedAction(); row >= 0) {
        AnalysisContent(actionOfRow(row).headerLine);
    }
}

QString TlogForm::ListView2Data(int row) const {
    return text(LogDetails[static_cast<size_t>(row)]);
}

QColor TlogForm::ListView2CustomDrawItem(int row) const {
    // Odd rows are light blue, Even rows are light green, and Plain rows and any other value are
    // white.
    switch (DetailShadeOf(LogDetails[static_cast<size_t>(row)])) {
    case DetailShade::Odd:
        return QColor(166, 202, 240);
    case DetailShade::Even:
        return QColor(192, 220, 192);
    case DetailShade::Plain:
        break;
    }
    return QColor(Qt::white);
}

// Deletes the selected day after a Yes. When the delete fails, the day stays in the list and one
// failure line is shown.
void TlogForm::Delete1Click() {
    const QList<QListWidgetItem*> selected = ListBox1->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    QListWidgetItem* item = selected.front();
    const QString day = item->text();
    if (app.dialogs().message(this, kTitle, "Are you sure to delete " + day + " log",
                              Dialogs::Buttons::YesCancel,
                              Dialogs::Icon::Question) != Dialogs::Button::Yes) {
        return;
    }
    if (const int error = DeleteLogDay(getLogPath(), day.toStdString()); error != 0) {
        reportFailedDeletes({day + ": " + reasonText(error)});
        return;
    }
    // The shown actions stay until the next activation.
    const QSignalBlocker quiet(ListBox1);
    // takeItem removes the entry from the list and delete frees it. Signals are blocked so that
    // removing the selected day loads no other day.
    delete ListBox1->takeItem(ListBox1->row(item));
}

// Tries every listed day and keeps only the ones whose delete failed. For example, with 5 days and
// 2 failures, the list shows those 2 and one message names both.
void TlogForm::cxButton2Click() {
    if (ListBox1->count() == 0) {
        return;
    }
    if (app.dialogs().message(this, kTitle, QStringLiteral("Are you sure to delete all logs?"),
                              Dialogs::Buttons::YesCancel,
                              Dialogs::Icon::Question) != Dialogs::Button::Yes) {
        return;
    }
    QStringList kept;
    QStringList failures;
    for (int i = 0; i < ListBox1->count(); ++i) {
        const QString day = ListBox1->item(i)->text();
        if (const int error = DeleteLogDay(getLogPath(), day.toStdString()); error != 0) {
            kept << day;
            failures << day + ": " + reasonText(error);
        }
    }
    {
        const QSignalBlocker quiet(ListBox1);
        ListBox1->clear();
        ListBox1->addItems(kept);
    }
    // The tables are emptied even when some days remain, because no day is selected any more.
    clearActions();
    if (!failures.isEmpty()) {
        reportFailedDeletes(failures);
    }
}

void TlogForm::reportFailedDeletes(const QStringList& failures) {
    app.dialogs().message(
        this, kTitle, QStringLiteral("These logs could not be deleted:\n") + failures.join('\n'),
        Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
}

// Runs on every toggle, including FormActivate's setChecked when the value changes, and writes the
// switch at once, not at Close.
void TlogForm::CheckBox11Click() {
    app.state.flags.logFileResolve = CheckBox11->isChecked();
}

// The log switch is already stored by CheckBox11Click, so Close only closes the window.
void TlogForm::LbSpeedButton1Click() {
    close();
}

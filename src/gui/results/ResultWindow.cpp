/*
 * Builds the result widget: a status label with the name filter edit laid over it, a summary
 * label, a table view of ResultModel, and two row menus. Typing in the filter goes to
 * model.filterBy. The model's scan signals clear the labels when a scan starts and fill them when
 * it ends. BusyState changes enable or disable the file actions. eventFilter routes the view's
 * mouse input: a left press and release on one row's state image toggles that row's check, a right
 * press selects the row and opens a menu chosen by the row's state, and a double-click opens the
 * file. The row menu's file actions go to ResultActions with the selected untouched row, or with
 * null.
 */
#include "gui/results/ResultWindow.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/FileOps.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/ElidedLabel.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/results/ResultActions.h"
#include "gui/results/ResultModel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTableView>
#include <cmath>

namespace {

// Below this the Path column would vanish in a narrow window.
constexpr int kMinPathWidth = 100;
// A cell's margins and focus frame beside its text.
constexpr int kCellPadding = 16;

// The menu actions show the same pictures the list uses for the row states.
QIcon stateIcon(int image) {
    return QIcon(stateImage(image));
}

void showFilterHint(QLineEdit* filter) {
    // setText emits textChanged whenever the filter is already connected. The hint then reaches
    // model.filterBy, which treats it as no filter and shows every row.
    filter->setText(QString::fromLatin1(kFilterHint));
    filter->setStyleSheet(QStringLiteral("color: #808080;"));
}

} // namespace

ResultWindow::ResultWindow(ResultModel& model, ResultActions& actions, DesktopOpener& desktop,
                           BusyState& busy, QWidget* parent)
    : QWidget(parent), model(model), actions(actions), desktop(desktop), busy(busy) {
    setObjectName("resultWindow");
    // The grid is set before the build steps, because each of them fetches layout() and casts it
    // to QGridLayout.
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setVerticalSpacing(2);
    buildLabels();
    buildView();
    buildMenus();

    connect(&model, &ResultModel::scanStarted, this, &ResultWindow::onScanStarted);
    connect(&model, &ResultModel::scanFinished, this, &ResultWindow::onScanFinished);
    connect(&busy, &BusyState::busyChanged, this, &ResultWindow::updateRowMenu);
}

ResultWindow::~ResultWindow() = default;

void ResultWindow::buildLabels() {
    auto* grid = static_cast<QGridLayout*>(layout());
    scanStatusLabel = new ElidedLabel(this);
    scanStatusLabel->setObjectName("scanStatusLabel");
    scanStatusLabel->setContentsMargins(4, 2, 4, 2);
    grid->addWidget(scanStatusLabel, 0, 0);
    nameFilterEdit = new QLineEdit(this);
    nameFilterEdit->setObjectName("nameFilterEdit");
    showFilterHint(nameFilterEdit);
    // The edit stays hidden until a scan finishes.
    nameFilterEdit->hide();
    // Left clicks on the edit are caught in eventFilter so that onNameFilterClicked can remove the
    // hint.
    nameFilterEdit->installEventFilter(this);
    connect(nameFilterEdit, &QLineEdit::textChanged, this, &ResultWindow::onNameFilterEdited);
    grid->addWidget(nameFilterEdit, 0, 0); // covers scanStatusLabel while shown
    scanSummaryLabel = new ElidedLabel(this);
    scanSummaryLabel->setObjectName("scanSummaryLabel");
    scanSummaryLabel->setContentsMargins(4, 2, 4, 2);
    grid->addWidget(scanSummaryLabel, 1, 0);
}

void ResultWindow::buildView() {
    resultView = new QTableView(this);
    resultView->setObjectName("resultView");
    resultView->setModel(&model);
    resultView->setSelectionBehavior(QAbstractItemView::SelectRows);
    // With single selection, selectedRow only ever has to read the first selected row.
    resultView->setSelectionMode(QAbstractItemView::SingleSelection);
    // Nothing is edited in place; checks change only through clicks on the state image.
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
    // The Modified column never becomes narrower than the width listed in kResultColumns.
    resultView->setColumnWidth(kModifiedColumn,
                               std::max(kResultColumns[kModifiedColumn].width, modifiedWidth()));
    // The view itself is watched for resizes and its viewport for mouse events, since the mouse
    // events arrive at the viewport.
    resultView->installEventFilter(this);
    resultView->viewport()->installEventFilter(this);
    auto* grid = static_cast<QGridLayout*>(layout());
    grid->addWidget(resultView, 2, 0);
    grid->setRowStretch(2, 1);
}

void ResultWindow::buildMenus() {
    // rowMenu opens for untouched rows and doneRowMenu for all others; see onResultViewPressed.
    rowMenu = new QMenu(this);
    rowMenu->setObjectName("rowMenu");
    showInFolderAction =
        rowMenu->addAction(stateIcon(kOpenFolderImage), QStringLiteral("Open Folder"));
    showInFolderAction->setObjectName("showInFolderAction");
    connect(showInFolderAction, &QAction::triggered, this, &ResultWindow::onShowInFolderTriggered);
    deleteAction = namedAction(rowMenu, "deleteAction", "Delete(Permanently Remove)", this,
                               &ResultWindow::onDeleteTriggered,
                               stateIcon(stateImageIndex(RowState::Deleted)));
    moveToTrashAction = namedAction(rowMenu, "moveToTrashAction", "Move to Recycle Bin", this,
                                    &ResultWindow::onMoveToTrashTriggered,
                                    stateIcon(stateImageIndex(RowState::MovedToTrash)));
    renameAction =
        namedAction(rowMenu, "renameAction", "Rename ", this, &ResultWindow::onRenameTriggered,
                    stateIcon(stateImageIndex(RowState::Renamed)));
    moveToFolderAction =
        namedAction(rowMenu, "moveToFolderAction", "Move to Folder ", this,
                    &ResultWindow::onMoveToFolderTriggered, stateIcon(kClosedFolderImage));
    moveWithStructureAction = namedAction(
        rowMenu, "moveWithStructureAction", "Move to Folder(With File Directory Structure)", this,
        &ResultWindow::onMoveWithStructureTriggered, stateIcon(kClosedFolderImage));
    connect(rowMenu, &QMenu::aboutToShow, this, &ResultWindow::onRowMenuAboutToShow);
    doneRowMenu = new QMenu(this);
    doneRowMenu->setObjectName("doneRowMenu");
    openFolderAction =
        doneRowMenu->addAction(stateIcon(kOpenFolderImage), QStringLiteral("Open Folder"));
    openFolderAction->setObjectName("openFolderAction");
    connect(openFolderAction, &QAction::triggered, this, &ResultWindow::onOpenFolderTriggered);
}

// Wide enough for the locale's widest date and time: every month, a two-digit day, hours
// before and after noon.
int ResultWindow::modifiedWidth() const {
    const QFontMetrics metrics(resultView->font());
    int widest = 0;
    // 12 months times 2 hours gives 24 sample texts, and the widest of them is kept.
    for (int month = 1; month <= 12; ++month) {
        for (int hour : {10, 23}) {
            const int32_t dos = packDosDateTime({2088, month, 28, hour, 58, 58});
            widest = std::max(widest, metrics.horizontalAdvance(dosDateTimeText(dos)));
        }
    }
    return widest + kCellPadding;
}

void ResultWindow::onNameFilterClicked() {
    // Only while the hint is shown: clear() emits textChanged with an empty text, which makes the
    // model show every row.
    if (nameFilterEdit->text() == QLatin1String(kFilterHint)) {
        // The skin's text colour: black would vanish on a dark skin.
        nameFilterEdit->setStyleSheet(QString());
        nameFilterEdit->clear();
    }
}

void ResultWindow::onNameFilterEdited() {
    model.filterBy(nameFilterEdit->text());
}

// The last scan's rows are gone; the list waits for the next.
void ResultWindow::onScanStarted() {
    // The text is set while the edit is hidden and the list is empty, so the model's showAllRows
    // numbers no rows.
    nameFilterEdit->setText(QString::fromLatin1(kFilterHint));
    nameFilterEdit->hide();
    scanSummaryLabel->clear();
    scanStatusLabel->clear();
}

void ResultWindow::onScanFinished(const QString& summaryLine) {
    nameFilterEdit->show();
    resultView->show();
    scanStatusLabel->setText(QStringLiteral("Scan Finished"));
    scanSummaryLabel->setText(summaryLine);
    // This goes through filterBy with the hint and into showAllRows, which numbers the new rows
    // again while keeping the states takeScan gave them.
    showFilterHint(nameFilterEdit);
}

int ResultWindow::selectedRow() const {
    const QModelIndexList selected = resultView->selectionModel()->selectedRows();
    // -1 for no selection, which duplicateAt turns into null.
    return selected.isEmpty() ? -1 : selected.front().row();
}

DuplicateRow* ResultWindow::selectedDuplicate() const {
    return model.duplicateAt(selectedRow());
}

QRect ResultWindow::stateImageRect(int row) const {
    const QModelIndex index = model.index(row, 0);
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
    // The text and icon are taken from the model, so the style reserves the same room for them as
    // it does when it paints the cell.
    option.text = index.data().toString();
    option.icon = QIcon(index.data(Qt::DecorationRole).value<QPixmap>());
    return resultView->style()->subElementRect(QStyle::SE_ItemViewItemDecoration, &option,
                                               resultView);
}

bool ResultWindow::isOnStateImage(const QPoint& pos) const {
    const QModelIndex index = resultView->indexAt(pos);
    // Only column 0 carries a state image.
    return index.isValid() && index.column() == 0 && stateImageRect(index.row()).contains(pos);
}

void ResultWindow::onStateImageClicked(const QPoint& pos) {
    if (busy.busy() || !isOnStateImage(pos)) {
        return;
    }
    const int row = resultView->indexAt(pos).row();
    // toggleCheck makes its own busy and state checks; the row is then selected and the viewport
    // repainted, so the new image shows at once.
    model.toggleCheck(row);
    resultView->selectRow(row);
    resultView->viewport()->update();
}

void ResultWindow::onRowDoubleClicked(const QPoint& pos) {
    // A double-click on the state image does not open the file, because its press and release have
    // already toggled the check.
    if (isOnStateImage(pos)) {
        return;
    }
    const DuplicateRow* duplicate = selectedDuplicate();
    if (!duplicate || isFileGone(duplicate->state)) {
        return;
    }
    desktop.openPath(this, duplicate->fullPath());
}

void ResultWindow::onResultViewPressed(Qt::MouseButton button, const QPoint& pos,
                                       const QPoint& globalPos) {
    // Left presses are left to the view, which selects rows on its own.
    if (button != Qt::RightButton) {
        return;
    }
    // The menu belongs to the row under the mouse.
    if (const QModelIndex index = resultView->indexAt(pos); index.isValid()) {
        resultView->selectRow(index.row());
    }
    const DuplicateRow* duplicate = selectedDuplicate();
    if (!duplicate) {
        return;
    }
    // Untouched rows get the file actions; handled rows get only Open Folder.
    QMenu* menu = isUntouched(duplicate->state) ? rowMenu : doneRowMenu;
    menu->popup(globalPos);
}

void ResultWindow::onShowInFolderTriggered() {
    const DuplicateRow* duplicate = selectedDuplicate();
    if (!duplicate || isFileGone(duplicate->state)) {
        return;
    }
    // Open Folder on an untouched row reveals the file itself, while doneRowMenu's entry opens the
    // folder path, which still works after the file is gone.
    desktop.revealFile(this, duplicate->fullPath());
}

void ResultWindow::onOpenFolderTriggered() {
    if (const DuplicateRow* duplicate = selectedDuplicate()) {
        desktop.openPath(this, duplicate->path());
    }
}

void ResultWindow::onResultViewResized() {
    // For a view 1050 wide, (1050 - 550) * 0.6 gives 300 for Path. At 600 wide the rule gives 30,
    // so kMinPathWidth sets Path to 100; below 550 the rule turns negative and 100 holds as well.
    const int rule = static_cast<int>(std::trunc((resultView->width() - 550) * 0.6));
    resultView->setColumnWidth(kPathColumn, std::max(kMinPathWidth, rule));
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
            // A left press records the state-image row, or -1. The press is not consumed, so the
            // view still selects the row.
            pressedStateRow = isOnStateImage(pos) ? resultView->indexAt(pos).row() : -1;
        } else {
            onResultViewPressed(mouse->button(), pos, mouse->globalPosition().toPoint());
            // Right and middle presses are consumed, so the view never acts on them itself.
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
        // Cleared on every release, so a later release never pairs with an old press.
        pressedStateRow = -1;
    } else if (watched == resultView->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::LeftButton) {
            onRowDoubleClicked(mouse->position().toPoint());
        }
    }
    // Every event reaches its target as well, apart from the consumed non-left presses.
    return QWidget::eventFilter(watched, event);
}

DuplicateRow* ResultWindow::actionRow() const {
    // The file actions receive null when nothing is selected or the selected row has already been
    // handled.
    DuplicateRow* duplicate = selectedDuplicate();
    return duplicate && isUntouched(duplicate->state) ? duplicate : nullptr;
}

// The file actions are disabled while a long operation runs.
void ResultWindow::updateRowMenu() {
    // Open Folder is not in this list, so it stays enabled while busy.
    for (QAction* action : {deleteAction, moveToTrashAction, renameAction, moveToFolderAction,
                            moveWithStructureAction}) {
        action->setEnabled(!busy.busy());
    }
}

void ResultWindow::onRowMenuAboutToShow() {
    // The three captions are set again each time the menu opens.
    for (auto [action, caption] :
         {std::pair{renameAction, "Rename "}, std::pair{moveToFolderAction, "Move to Folder "},
          std::pair{moveWithStructureAction, "Move to Folder(With File Directory Structure)"}}) {
        action->setText(QString::fromLatin1(caption));
    }
    // updateRowMenu re-enables every file action when not busy, so the trash check below has to
    // come after it.
    updateRowMenu();
    // A network share has no trash.
    const DuplicateRow* duplicate = selectedDuplicate();
    if (!duplicate || isOnRemoteFileSystem(duplicate->path())) {
        moveToTrashAction->setEnabled(false);
    }
}

void ResultWindow::onDeleteTriggered() {
    // Each file action receives actionRow(), so a handled or missing row arrives as null.
    actions.deleteRow(actionRow());
}

void ResultWindow::onMoveToTrashTriggered() {
    actions.trashRow(actionRow());
}

void ResultWindow::onRenameTriggered() {
    actions.renameRow(actionRow());
}

void ResultWindow::onMoveToFolderTriggered() {
    actions.moveRow(actionRow(), false);
}

void ResultWindow::onMoveWithStructureTriggered() {
    actions.moveRow(actionRow(), true);
}

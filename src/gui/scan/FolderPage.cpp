#include "gui/scan/FolderPage.h"

#include "core/scan/ListedFolderRules.h"
#include "gui/main/Settings.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/PathChoice.h"
#include "gui/platform/PathRows.h"
#include "gui/platform/StatusLine.h"
#include "gui/scan/ScanDriver.h"

#include <QAction>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QTreeWidget>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace {

const QString kTitle = QStringLiteral("Ferrowind");
const QStringList kModeItems = {
    "Name", "Name+Size(Fast)", "Name+CRC(Exact)", "CRC(Same Content)", "CRC Sampling",
    "Size", "Mp3 Tag"};

// The combo box lists the modes in the order of their numbers, from 1.
int comboIndexOf(CompareMode mode) {
    return static_cast<int>(mode) - 1;
}

CompareMode modeAtComboIndex(int index) {
    return static_cast<CompareMode>(index + 1);
}

// The slider's positions are the speeds' numbers.
ScanSpeed speedAtSliderPosition(int position) {
    return static_cast<ScanSpeed>(position);
}

} // namespace

FolderPage::FolderPage(Settings& settings, BusyState& busy, Dialogs& dialogs, StatusLine& status,
                       QWidget* parent)
    : QWidget(parent), settings(settings), busy(busy), dialogs(dialogs), status(status) {
    setObjectName("folderPage");
    setAcceptDrops(true);
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 0);
    grid->setHorizontalSpacing(10);
    buildButtons();
    buildListAndOptions();

    statusBar = statusBarWithPanel(this, &statusPanel);
    grid->addWidget(statusBar, 2, 0, 1, 2);

    rowMenu = new QMenu(this);
    rowMenu->setObjectName("rowMenu");
    deleteFolderAction = rowMenu->addAction(QStringLiteral("Delete Folder"));
    deleteFolderAction->setObjectName("deleteFolderAction");
    connect(deleteFolderAction, &QAction::triggered, this, &FolderPage::onDeleteFolderTriggered);

    setPageStatus(QStringLiteral("Please select folders to scan duplicates."));
    updateCommands();
    showOptions();
    connect(&busy, &BusyState::busyChanged, this, &FolderPage::onBusyChanged);
}

FolderPage::~FolderPage() = default;

void FolderPage::buildButtons() {
    auto* column = new QVBoxLayout;
    addButton = namedButton("addButton", "Add Folder", this, 88);
    removeButton = namedButton("removeButton", "Delete", this, 88);
    clearButton = namedButton("clearButton", "Clear", this, 88);
    cancelButton = namedButton("cancelButton", "Cancel", this, 88);
    scanButton = namedButton("scanButton", "Scan", this, 88);
    for (QPushButton* b : {addButton, removeButton, clearButton}) {
        column->addWidget(b);
    }
    column->addStretch(1);
    column->addWidget(cancelButton);
    column->addWidget(scanButton);
    static_cast<QGridLayout*>(layout())->addLayout(column, 0, 0, 2, 1);
    connect(addButton, &QPushButton::clicked, this, &FolderPage::onAddClicked);
    connect(removeButton, &QPushButton::clicked, this, &FolderPage::onRemoveClicked);
    connect(clearButton, &QPushButton::clicked, this, &FolderPage::onClearClicked);
    connect(cancelButton, &QPushButton::clicked, this, &FolderPage::onCancelClicked);
    connect(scanButton, &QPushButton::clicked, this, &FolderPage::onScanClicked);
}

void FolderPage::buildListAndOptions() {
    auto* grid = static_cast<QGridLayout*>(layout());
    folderList = new QTreeWidget(this);
    folderList->setObjectName("folderList");
    folderList->setColumnCount(1);
    folderList->setHeaderLabels({QStringLiteral("Folders")});
    // The one column fills the list; a long path is shortened in the middle.
    folderList->setTextElideMode(Qt::ElideMiddle);
    folderList->setRootIsDecorated(false);
    folderList->setUniformRowHeights(true);
    folderList->setSelectionMode(QAbstractItemView::SingleSelection);
    folderList->setToolTip(QStringLiteral("Drag and drop folders here from your file manager"));
    folderList->viewport()->installEventFilter(this);
    connect(folderList->model(), &QAbstractItemModel::rowsInserted, this,
            &FolderPage::onFolderRowsChanged);
    connect(folderList->model(), &QAbstractItemModel::dataChanged, this,
            &FolderPage::onFolderRowsChanged);
    grid->addWidget(folderList, 0, 1);
    grid->setRowStretch(0, 1);
    grid->setColumnStretch(1, 1);

    auto* options = new QHBoxLayout;
    compareModeLabel = namedLabel("compareModeLabel", "Compare Mode:", this);
    compareModeCombo = new QComboBox(this);
    compareModeCombo->setObjectName("compareModeCombo");
    compareModeCombo->addItems(kModeItems);
    speedLabel = namedLabel("speedLabel", "Scan Speed:", this);
    slowLabel = namedLabel("slowLabel", "Slow", this);
    speedSlider = new QSlider(Qt::Horizontal, this);
    speedSlider->setObjectName("speedSlider");
    speedSlider->setRange(0, 2);
    speedSlider->setPageStep(1);
    speedSlider->setTickInterval(1);
    speedSlider->setTickPosition(QSlider::TicksBothSides);
    speedSlider->setFixedWidth(110);
    fastLabel = namedLabel("fastLabel", "Fast", this);
    options->addWidget(compareModeLabel);
    options->addWidget(compareModeCombo);
    options->addSpacing(24);
    options->addWidget(speedLabel);
    options->addSpacing(6);
    options->addWidget(slowLabel);
    options->addWidget(speedSlider);
    options->addWidget(fastLabel);
    options->addStretch(1);
    grid->addLayout(options, 1, 1);
    connect(compareModeCombo, &QComboBox::activated, this, &FolderPage::onCompareModeChosen);
    connect(speedSlider, &QSlider::valueChanged, this, &FolderPage::onSpeedChanged);
}

std::vector<std::string> FolderPage::folderRows() const {
    return pathRows(folderList);
}

void FolderPage::appendRow(const std::string& folder) {
    appendPathRow(folderList, folder);
}

void FolderPage::removeRow(QTreeWidgetItem* item) {
    delete item;
    // The selection does not pass to a neighbour: a second "Delete" removes nothing.
    folderList->clearSelection();
}

void FolderPage::setPageStatus(const QString& text) {
    statusPanel->setText(text);
}

void FolderPage::setMainStatus(const QString& text) {
    status.show(text);
}

bool FolderPage::ask(const std::string& question) {
    return dialogs.message(this, kTitle, QString::fromStdString(question), Dialogs::Buttons::YesNo,
                           Dialogs::Icon::Question) == Dialogs::Button::Yes;
}

void FolderPage::addBrowsedFolder() {
    const std::optional<std::string> chosen =
        chooseFolder(dialogs, this, QStringLiteral("Please select folders to scan duplicates."));
    if (!chosen) {
        return;
    }
    const std::string n = withTrailingSlash(*chosen);
    const std::vector<std::string> rows = folderRows();
    const BrowsedFolderPlan plan = planBrowsedFolder(rows, n);
    if (plan.alreadySelected) {
        setMainStatus(QStringLiteral("This folder is already selected!"));
        return;
    }
    if (plan.containingRow) {
        if (!ask(insideFolderQuestion(fileNameTextUtf8(n),
                                      fileNameTextUtf8(rows[*plan.containingRow])))) {
            return;
        }
        removeRow(folderList->topLevelItem(static_cast<int>(*plan.containingRow)));
    }
    if (!plan.coveredRows.empty()) {
        if (!ask(coversFoldersQuestion(fileNameTextUtf8(joinRows(rows, plan.coveredRows)),
                                       fileNameTextUtf8(n)))) {
            return;
        }
        // Highest row first, so that the lower indexes stay valid.
        for (auto row = plan.coveredRows.rbegin(); row != plan.coveredRows.rend(); ++row) {
            removeRow(folderList->topLevelItem(static_cast<int>(*row)));
        }
    }
    appendRow(n);
    setPageStatus(QStringLiteral("Press Start to Scan"));
    allowed.remove = true;
    allowed.clear = true;
    removeButton->setEnabled(!busy.busy());
    clearButton->setEnabled(!busy.busy());
}

void FolderPage::addDroppedFolders(const QList<QUrl>& urls) {
    for (const QUrl& url : urls) {
        const std::optional<std::string> path = localPathOf(url);
        if (!path) {
            continue;
        }
        const std::vector<std::string> rows = folderRows();
        if (isDirectory(*path) && std::find(rows.begin(), rows.end(), *path) == rows.end()) {
            appendRow(*path);
        }
    }
}

void FolderPage::markNotReady() {
    allowed = {false, false, false};
    updateCommands();
    setMainStatus(QStringLiteral("Please select folders"));
}

void FolderPage::onActivated() {
    showOptions();
    setPageStatus(QStringLiteral("Please specify a directory."));
}

// Also done at creation: a window manager may show the dialog without activating it.
void FolderPage::showOptions() {
    speedSlider->setValue(static_cast<int>(settings.values().options.scanSpeed));
    compareModeCombo->setCurrentIndex(comboIndexOf(settings.values().options.compareMode));
}

void FolderPage::onAddClicked() {
    addBrowsedFolder();
}

void FolderPage::onRemoveClicked() {
    const QList<QTreeWidgetItem*> selected = folderList->selectedItems();
    if (selected.isEmpty()) {
        return;
    }
    removeRow(selected.front());
    if (folderList->topLevelItemCount() == 0) {
        markNotReady();
    }
}

void FolderPage::onClearClicked() {
    folderList->clear();
}

void FolderPage::onCancelClicked() {
    window()->hide();
}

void FolderPage::onFolderRowsChanged() {
    allowed.scan = folderList->topLevelItemCount() > 0;
    scanButton->setEnabled(allowed.scan && !busy.busy());
}

void FolderPage::onFolderListMousePressed(Qt::MouseButton button, const QPoint& pos,
                                          const QPoint& globalPos) {
    if (button != Qt::RightButton) {
        return;
    }
    // The menu belongs to the row under the mouse.
    if (QTreeWidgetItem* item = folderList->itemAt(pos)) {
        folderList->setCurrentItem(item);
    }
    if (!folderList->selectedItems().isEmpty()) {
        rowMenu->popup(globalPos);
    }
}

void FolderPage::onDeleteFolderTriggered() {
    const QList<QTreeWidgetItem*> selected = folderList->selectedItems();
    if (!selected.isEmpty()) {
        removeRow(selected.front());
    }
}

void FolderPage::onCompareModeChosen() {
    settings.change([mode = modeAtComboIndex(compareModeCombo->currentIndex())](StoredSettings& s) {
        s.options.compareMode = mode;
    });
}

void FolderPage::onSpeedChanged() {
    settings.change([speed = speedAtSliderPosition(speedSlider->value())](StoredSettings& s) {
        s.options.scanSpeed = speed;
    });
}

void FolderPage::dragEnterEvent(QDragEnterEvent* event) {
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

void FolderPage::dropEvent(QDropEvent* event) {
    addDroppedFolders(event->mimeData()->urls());
    event->acceptProposedAction();
}

bool FolderPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == folderList->viewport() && event->type() == QEvent::MouseButtonPress) {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (mouse->button() == Qt::RightButton) {
            onFolderListMousePressed(mouse->button(), mouse->position().toPoint(),
                                     mouse->globalPosition().toPoint());
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FolderPage::onScanClicked() {
    if (busy.busy()) {
        return;
    }
    if (folderList->topLevelItemCount() == 0) {
        dialogs.message(this, kTitle, QStringLiteral("Please select folders to scan."),
                        Dialogs::Buttons::Ok, Dialogs::Icon::None);
        return;
    }
    settings.change([this](StoredSettings& s) {
        s.options.scanSpeed = speedAtSliderPosition(speedSlider->value());
        s.options.compareMode = modeAtComboIndex(compareModeCombo->currentIndex());
    });
    window()->hide();
    scanRequestedHere = true;
    emit scanRequested(folderRows());
}

// Once the scan it asked for has ended, every button of the page comes back.
void FolderPage::onBusyChanged(bool nowBusy) {
    if (!nowBusy && std::exchange(scanRequestedHere, false)) {
        allowed = {true, true, true};
    }
    updateCommands();
}

// A long operation disables the buttons; they come back as the page's own rules left them.
// Each rule changes only its own buttons.
void FolderPage::updateCommands() {
    const bool idle = !busy.busy();
    addButton->setEnabled(idle);
    removeButton->setEnabled(idle && allowed.remove);
    clearButton->setEnabled(idle && allowed.clear);
    scanButton->setEnabled(idle && allowed.scan);
}

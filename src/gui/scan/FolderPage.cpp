/*
 * Builds the page for choosing scan folders: a column of buttons, the folder list, a compare-mode
 * combo box, a three-position speed slider and its own status bar. The allowed flags record which
 * commands the page's rules permit. updateCommands combines them with the shared busy state, so a
 * long operation disables every button. The scan options are loaded from settings when the page is
 * built and on each activation, and are written back through settings.change. Scan stores both
 * options, hides the window and emits the folder list. When that scan's busy period ends, all
 * commands are allowed again.
 */
#include "gui/scan/FolderPage.h"

#include "core/scan/ListedFolderRules.h"
#include "gui/main/Settings.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/StatusLine.h"
#include "gui/scan/FolderListEditor.h"

#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMimeData>
#include <QPushButton>
#include <QSlider>
#include <QStatusBar>
#include <QVBoxLayout>
#include <utility>

namespace {

const QString kTitle = QStringLiteral("Ferrowind");
// The order must follow CompareMode's numbering. For example, "CRC(Same Content)" has combo index
// 3, which maps to mode 4.
const QStringList kModeItems = {
    "Name", "Name+Size(Fast)", "Name+CRC(Exact)", "CRC(Same Content)", "CRC Sampling",
    "Size", "Mp3 Tag"};

// The combo box lists the modes in the order of their numbers, from 1.
int comboIndexOf(CompareMode mode) {
    // For example, mode 1 maps to index 0 and mode 7 maps to index 6.
    return static_cast<int>(mode) - 1;
}

CompareMode modeAtComboIndex(int index) {
    return static_cast<CompareMode>(index + 1);
}

// The slider's positions are the speeds' numbers.
ScanSpeed speedAtSliderPosition(int position) {
    // The slider's range is 0 to 2, so each position is cast straight to a speed.
    return static_cast<ScanSpeed>(position);
}

} // namespace

FolderPage::FolderPage(Settings& settings, BusyState& busy, Dialogs& dialogs, StatusLine& status,
                       QWidget* parent)
    : QWidget(parent), settings(settings), busy(busy), dialogs(dialogs), status(status) {
    setObjectName("folderPage");
    setAcceptDrops(true);
    // The grid is installed as this widget's layout here. The two build steps and the status bar
    // reach it through layout().
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(10, 10, 10, 0);
    grid->setHorizontalSpacing(10);
    buildButtons();
    buildListAndOptions();

    // statusPanel is set by this call, and setPageStatus below dereferences it, so this call must
    // come first.
    statusBar = statusBarWithPanel(this, &statusPanel);
    grid->addWidget(statusBar, 2, 0, 1, 2);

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
    // Add, Delete and Clear sit at the top of the column; the stretch pushes Cancel and Scan to
    // the bottom.
    for (QPushButton* b : {addButton, removeButton, clearButton}) {
        column->addWidget(b);
    }
    column->addStretch(1);
    column->addWidget(cancelButton);
    column->addWidget(scanButton);
    // The button column spans both grid rows of column 0.
    static_cast<QGridLayout*>(layout())->addLayout(column, 0, 0, 2, 1);
    connect(addButton, &QPushButton::clicked, this, &FolderPage::onAddClicked);
    connect(removeButton, &QPushButton::clicked, this, &FolderPage::onRemoveClicked);
    connect(clearButton, &QPushButton::clicked, this, &FolderPage::onClearClicked);
    connect(cancelButton, &QPushButton::clicked, this, &FolderPage::onCancelClicked);
    connect(scanButton, &QPushButton::clicked, this, &FolderPage::onScanClicked);
}

void FolderPage::buildListAndOptions() {
    auto* grid = static_cast<QGridLayout*>(layout());
    // On this page a removal leaves no row selected, and a right-button press on a row offers
    // "Delete Folder".
    folderList = new FolderListEditor(
        {.browserTitle = QStringLiteral("Please select folders to scan duplicates."),
         .insideFolderQuestion = insideFolderQuestion,
         .removalClearsSelection = true,
         .deleteFolderMenu = true},
        dialogs, status, this);
    folderList->setObjectName("folderList");
    folderList->setHeaderLabels({QStringLiteral("Folders")});
    folderList->setToolTip(QStringLiteral("Drag and drop folders here from your file manager"));
    // Inserted or changed rows make the page decide again whether Scan is allowed.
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
    // The range has one position per speed: 0, 1 and 2.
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
    // activated fires only on the user's choice, so showOptions setting the index writes nothing
    // back. A valueChanged from the slider fires on any change, including showOptions' setValue,
    // and that stores the speed again.
    connect(compareModeCombo, &QComboBox::activated, this, &FolderPage::onCompareModeChosen);
    connect(speedSlider, &QSlider::valueChanged, this, &FolderPage::onSpeedChanged);
}

std::vector<std::string> FolderPage::folderRows() const {
    return folderList->folderRows();
}

void FolderPage::setPageStatus(const QString& text) {
    statusPanel->setText(text);
}

void FolderPage::setMainStatus(const QString& text) {
    status.show(text);
}

void FolderPage::markNotReady() {
    // Add is left out, so it stays usable whenever the page is idle.
    allowed = {false, false, false};
    updateCommands();
    setMainStatus(QStringLiteral("Please select folders"));
}

void FolderPage::windowActivated() {
    showOptions();
    setPageStatus(QStringLiteral("Please specify a directory."));
}

// Also done at creation: a window manager may show the dialog without activating it.
void FolderPage::showOptions() {
    // The slider is set before the combo box. A setValue that moves the slider triggers
    // onSpeedChanged, which rewrites the same stored speed.
    speedSlider->setValue(static_cast<int>(settings.values().options.scanSpeed));
    compareModeCombo->setCurrentIndex(comboIndexOf(settings.values().options.compareMode));
}

void FolderPage::onAddClicked() {
    if (!folderList->addBrowsedFolder()) {
        return;
    }
    // Only Delete and Clear are allowed here. Scan is decided by onFolderRowsChanged when the row
    // is inserted.
    setPageStatus(QStringLiteral("Press Start to Scan"));
    allowed.remove = true;
    allowed.clear = true;
    removeButton->setEnabled(!busy.busy());
    clearButton->setEnabled(!busy.busy());
}

void FolderPage::onRemoveClicked() {
    // The page becomes not ready only when a row was removed and none is left.
    if (folderList->removeSelectedRow() && folderList->topLevelItemCount() == 0) {
        markNotReady();
    }
}

void FolderPage::onClearClicked() {
    folderList->clear();
}

void FolderPage::onCancelClicked() {
    // The whole top-level window holding the page is hidden; the listed folders stay.
    window()->hide();
}

void FolderPage::onFolderRowsChanged() {
    // Scan is allowed for one row or more, and is enabled only while the page is idle.
    allowed.scan = folderList->topLevelItemCount() > 0;
    scanButton->setEnabled(allowed.scan && !busy.busy());
}

void FolderPage::onCompareModeChosen() {
    // The mode is read from the combo box now and copied into the lambda.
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
    // Drags without URLs are not accepted, so they never reach dropEvent.
    if (event->mimeData()->hasUrls()) {
        event->acceptProposedAction();
    }
}

// A drop anywhere on the page lists its folders.
void FolderPage::dropEvent(QDropEvent* event) {
    folderList->addDroppedFolders(event->mimeData()->urls());
    // The drop is accepted even when none of its URLs was listed.
    event->acceptProposedAction();
}

void FolderPage::onScanClicked() {
    if (busy.busy()) {
        return;
    }
    // The empty-list check repeats the button's rule, because this slot can run without a click.
    if (folderList->topLevelItemCount() == 0) {
        dialogs.message(this, kTitle, QStringLiteral("Please select folders to scan."),
                        Dialogs::Buttons::Ok, Dialogs::Icon::None);
        return;
    }
    // Both options are stored before the window hides and the scan is requested, so the scan sees
    // the values on screen.
    settings.change([this](StoredSettings& s) {
        s.options.scanSpeed = speedAtSliderPosition(speedSlider->value());
        s.options.compareMode = modeAtComboIndex(compareModeCombo->currentIndex());
    });
    window()->hide();
    // The flag is set before the emit, so the busy change caused by this scan is recognised in
    // onBusyChanged.
    scanRequestedHere = true;
    emit scanRequested(folderRows());
}

// Once the scan it asked for has ended, every button of the page comes back.
void FolderPage::onBusyChanged(bool nowBusy) {
    // std::exchange reads the flag and clears it in one step. The end of a scan this page
    // requested allows all three commands once; busy periods started elsewhere leave allowed as it
    // was.
    if (!nowBusy && std::exchange(scanRequestedHere, false)) {
        allowed = {true, true, true};
    }
    updateCommands();
}

// A long operation disables the buttons; they come back as the page's own rules left them.
// Each rule changes only its own buttons.
void FolderPage::updateCommands() {
    // For example, with allowed.remove false, Delete stays disabled even when the page is idle.
    const bool idle = !busy.busy();
    addButton->setEnabled(idle);
    removeButton->setEnabled(idle && allowed.remove);
    clearButton->setEnabled(idle && allowed.clear);
    scanButton->setEnabled(idle && allowed.scan);
}

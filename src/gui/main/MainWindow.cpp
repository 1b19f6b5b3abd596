/*
 * Builds the main window: a toolbar of five fixed-width buttons, a result panel above a row of
 * batch buttons, a status label and three menus, all working against shared state passed in by
 * reference. It opens no window itself: each command emits a request signal, and whoever listens
 * to that signal shows the window. It follows the busy state to disable commands while a long
 * operation runs, the result model to learn when a scan's rows exist, and the status line to show
 * its texts. Closing asks first, asks running work to stop, waits while the program is busy, then
 * emits exitConfirmed and closes.
 */
#include "gui/main/MainWindow.h"

#include "core/platform/UserFolders.h"
#include "core/results/ActionLogFolder.h"
#include "core/settings/SettingsFile.h"
#include "core/upgrade/ProgramInfo.h"
#include "gui/main/Settings.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Controls.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/ElidedLabel.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/Skins.h"
#include "gui/platform/StatusLine.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/results/ResultModel.h"
#include "gui/results/ResultWindow.h"
#include "gui/upgrade/UpgradeCheck.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCursor>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Caption of every message box this window shows.
const QString kTitle = QStringLiteral("Ferrowind");

} // namespace

// The shared parts are held by reference and none is owned, so each must outlive the window; the
// status line is used only for its signal and is not kept.
MainWindow::MainWindow(Settings& settings, BusyState& busy, StatusLine& status, Dialogs& dialogs,
                       DesktopOpener& desktop, UpgradeCheck& upgradeCheck,
                       const ResultModel& results)
    : settings(settings), busy(busy), dialogs(dialogs), desktop(desktop),
      upgradeCheck(upgradeCheck), results(results) {
    setObjectName("mainWindow");
    setWindowTitle(QStringLiteral("Ferrowind V") + kProgramVersion);
    buildToolBar();
    buildPanels();
    buildMenus();
    // A child of the window; only the first show starts it.
    upgradeCheckTimer = new QTimer(this);
    upgradeCheckTimer->setObjectName("upgradeCheckTimer");
    upgradeCheckTimer->setInterval(1000);
    connect(upgradeCheckTimer, &QTimer::timeout, this, &MainWindow::onUpgradeCheckTimerTick);
    setMinimumSize(728, 200);
    // The height is the 429-pixel client area plus the menu bar's own height.
    resize(722, 429 + menuBar()->sizeHint().height());
    // Runs once before any busy change, so the commands start in the right state, with the batch
    // buttons disabled until a scan has finished.
    updateCommands();
    // Every text the status line shows ends up in the status label.
    connect(&status, &StatusLine::shown, this, &MainWindow::setStatusText);
    connect(&busy, &BusyState::busyChanged, this, &MainWindow::onBusyChanged);
    connect(&results, &ResultModel::scanFinished, this, &MainWindow::onScanFinished);
}

// The windows it owns go after it has stopped hearing of the operations.
MainWindow::~MainWindow() {
    disconnect(&busy, nullptr, this, nullptr);
}

void MainWindow::buildToolBar() {
    mainToolBar = addToolBar(QStringLiteral("mainToolBar"));
    mainToolBar->setObjectName("mainToolBar");
    mainToolBar->setMovable(false);
    mainToolBar->setFloatable(false);
    mainToolBar->setFixedHeight(48);
    mainToolBar->setIconSize(QSize(32, 32));
    // The five buttons take the designed width of the window between them.
    mainToolBar->layout()->setSpacing(0);
    mainToolBar->layout()->setContentsMargins(0, 0, 0, 0);
    // Makes one bold button with its text beside the icon, 44 pixels high inside the 48-pixel bar,
    // at a fixed width; the five widths add up to 165+135+138+156+121 = 715 pixels.
    const auto button = [this](const char* name, const char* caption, ToolbarPicture picture,
                               int width) {
        auto* b = new QToolButton(mainToolBar);
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(toolbarIcon(picture));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        QFont font = b->font();
        font.setBold(true);
        b->setFont(font);
        b->setFixedSize(width, 44);
        mainToolBar->addWidget(b);
        return b;
    };
    findDuplicatesButton =
        button("findDuplicatesButton", "Find Duplicates", ToolbarPicture::FindDuplicates, 165);
    settingsButton = button("settingsButton", "Settings", ToolbarPicture::Settings, 135);
    chartsButton = button("chartsButton", "Charts", ToolbarPicture::Charts, 138);
    logButton = button("logButton", "Application Log", ToolbarPicture::Log, 156);
    exitButton = button("exitButton", "Exit", ToolbarPicture::Exit, 121);
    connect(findDuplicatesButton, &QToolButton::clicked, this,
            &MainWindow::onFindDuplicatesClicked);
    connect(settingsButton, &QToolButton::clicked, this, &MainWindow::onSettingsClicked);
    connect(chartsButton, &QToolButton::clicked, this, &MainWindow::onChartsClicked);
    connect(logButton, &QToolButton::clicked, this, &MainWindow::onLogClicked);
    // Exit calls close(), so it takes the confirmation path in closeEvent.
    connect(exitButton, &QToolButton::clicked, this, &QWidget::close);
}

void MainWindow::buildPanels() {
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    resultPanel = new QWidget(client);
    resultPanel->setObjectName("resultPanel");
    auto* fill = new QVBoxLayout(resultPanel);
    fill->setContentsMargins(0, 0, 0, 0);
    column->addWidget(resultPanel, 1);

    batchPanel = new QWidget(client);
    batchPanel->setObjectName("batchPanel");
    batchPanel->setFixedHeight(41);
    auto* row = new QHBoxLayout(batchPanel);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    batchSelectButton = new QPushButton(QStringLiteral("Batch Select"), batchPanel);
    batchSelectButton->setObjectName("batchSelectButton");
    batchResolveButton = new QPushButton(QStringLiteral("Batch Resolve Selected"), batchPanel);
    batchResolveButton->setObjectName("batchResolveButton");
    for (auto [b, width] :
         {std::pair{batchSelectButton, 143}, std::pair{batchResolveButton, 140}}) {
        // A caption wider than the designed width wins: a size hint of 150 gives max(143, 150+12)
        // = 162 pixels.
        b->setMinimumWidth(std::max(width, b->sizeHint().width() + 12));
        b->setFixedHeight(25);
        row->addWidget(b);
    }
    // The stretch keeps both buttons at the left edge of the row.
    row->addStretch(1);
    connect(batchSelectButton, &QPushButton::clicked, this, &MainWindow::onBatchSelectClicked);
    connect(batchResolveButton, &QPushButton::clicked, this, &MainWindow::onBatchResolveClicked);
    column->addWidget(batchPanel);
    setCentralWidget(client);

    statusBar()->setObjectName("statusBar");
    statusLabel = new ElidedLabel(statusBar());
    statusLabel->setObjectName("statusLabel");
    statusLabel->setFixedWidth(400);
    statusBar()->addWidget(statusLabel);
}

void MainWindow::buildMenus() {

    fileMenu = menuBar()->addMenu(QStringLiteral("File"));
    fileMenu->setObjectName("fileMenu");
    findDuplicatesAction = fileMenu->addAction(QStringLiteral("Find Duplicates"));
    findDuplicatesAction->setObjectName("findDuplicatesAction");
    // The menu item clicks the toolbar button, so both go through the button's clicked signal.
    connect(findDuplicatesAction, &QAction::triggered, findDuplicatesButton, &QToolButton::click);
    fileMenu->addSeparator();
    chartsAction =
        namedAction(fileMenu, "chartsAction", "Charts", this, &MainWindow::onChartsClicked);
    // The Charts item is made but hidden; the toolbar button is the visible way in.
    chartsAction->setVisible(false);
    logAction =
        namedAction(fileMenu, "logAction", "Application Log", this, &MainWindow::onLogClicked);
    fileMenu->addSeparator();
    skinMenu = fileMenu->addMenu(QStringLiteral("Skins"));
    skinMenu->setObjectName("skinMenu");
    // Pairs each skin action's pointer with its object name and caption, so one loop creates all
    // seven items.
    struct SkinItem {
        QAction** action;
        const char* name;
        const char* caption;
    };
    const SkinItem skins[] = {{&purpleSkinAction, "purpleSkinAction", "Purple"},
                              {&blackSkinAction, "blackSkinAction", "Black"},
                              {&blueSkinAction, "blueSkinAction", "Blue"},
                              {&whiteSkinAction, "whiteSkinAction", "White"},
                              {&greenSkinAction, "greenSkinAction", "Green"},
                              {&redSkinAction, "redSkinAction", "Red"},
                              {&noSkinAction, "noSkinAction", "None"}};
    int index = 0;
    for (const auto& [action, name, caption] : skins) {
        *action = skinMenu->addAction(QString::fromLatin1(caption));
        (*action)->setObjectName(name);
        // Positions from kSkinCount on map to -1, the no-skin index; with the skins 0..5, only
        // None does. Each lambda captures its own copy of the index.
        const int skin = index < kSkinCount ? index : -1;
        connect(*action, &QAction::triggered, this, [this, skin] { chooseSkin(skin); });
        ++index;
    }
    settingsAction =
        namedAction(fileMenu, "settingsAction", "Settings", this, &MainWindow::onSettingsClicked);
    exitAction = fileMenu->addAction(QStringLiteral("Exit"));
    exitAction->setObjectName("exitAction");
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    toolsMenu = menuBar()->addMenu(QStringLiteral("Tools"));
    toolsMenu->setObjectName("toolsMenu");
    crcCompareAction = namedAction(toolsMenu, "crcCompareAction", "File CRC Compare Tool", this,
                                   &MainWindow::onCrcCompareTriggered);
    toolsMenu->addSeparator();
    copySearchAction = namedAction(toolsMenu, "copySearchAction", "Duplicate File Search Tool",
                                   this, &MainWindow::onCopySearchTriggered);
    toolsMenu->addSeparator();
    largestFilesAction = namedAction(toolsMenu, "largestFilesAction", "Largest Files Remover", this,
                                     &MainWindow::onLargestFilesTriggered);

    helpMenu = menuBar()->addMenu(QStringLiteral("Help"));
    helpMenu->setObjectName("helpMenu");
    checkForUpdatesAction = namedAction(helpMenu, "checkForUpdatesAction", "Check for Updates",
                                        this, &MainWindow::onCheckForUpdatesTriggered);
    helpMenu->addSeparator();
    onlineManualAction = namedAction(helpMenu, "onlineManualAction", "Online Manual", this,
                                     &MainWindow::onOnlineManualTriggered);
    contactUsAction = namedAction(helpMenu, "contactUsAction", "Contact Us", this,
                                  &MainWindow::onContactUsTriggered);
    homePageAction = namedAction(helpMenu, "homePageAction", "Home Page", this,
                                 &MainWindow::onHomePageTriggered);
    aboutAction =
        namedAction(helpMenu, "aboutAction", "About", this, &MainWindow::onAboutTriggered);
}

// Takes a result window made elsewhere, reparents it into the result panel so Qt frees it with
// this window, and keeps the pointer.
void MainWindow::showResultWindow(ResultWindow* window) {
    resultWindow = window;
    window->setParent(resultPanel);
    resultPanel->layout()->addWidget(window);
    window->show();
}

void MainWindow::setStatusText(const QString& text) {
    statusLabel->setText(text);
}

QString MainWindow::statusText() const {
    return statusLabel->text();
}

void MainWindow::onActivated() {
    // The action-log folder, with $XDG_DATA_HOME on a new account; a failure is retried at
    // the next activation.
    createFolderWithParents(actionLogFolder(), 0700);
}

// Every plain information message of this window goes through here, with an OK button and no icon.
void MainWindow::say(const QString& text) {
    dialogs.message(this, kTitle, text, Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

// While a long operation runs, every command that could start another is disabled; the
// batch buttons wait for the first scan's rows too. "Exit" stays.
void MainWindow::updateCommands() {
    // Disabling a menu's title action disables the whole menu; the exit toolbar button is left out
    // of the loop.
    const bool idle = !busy.busy();
    for (QToolButton* b : {findDuplicatesButton, settingsButton, chartsButton, logButton}) {
        b->setEnabled(idle);
    }
    for (QMenu* menu : {fileMenu, toolsMenu, helpMenu}) {
        menu->menuAction()->setEnabled(idle);
    }
    // scanShown is set by onScanFinished and never cleared, so after the first scan only the busy
    // state matters.
    batchSelectButton->setEnabled(idle && scanShown);
    batchResolveButton->setEnabled(idle && scanShown);
}

void MainWindow::onBusyChanged() {
    updateCommands();
    // Nothing is freed under the operation's running loop: the exit waits for it to unwind.
    if (!busy.busy() && exitPending()) {
        // A zero-delay timer runs finishExit from the event loop, after the code that changed the
        // busy state has returned.
        QTimer::singleShot(0, this, &MainWindow::finishExit);
    }
}

void MainWindow::onScanFinished() {
    scanShown = true;
    updateCommands();
}

void MainWindow::bringToFront() {
    // A minimized window is restored first, then raised and activated.
    if (isMinimized()) {
        showNormal();
    }
    raise();
    activateWindow();
}

// Opening the scan-folders window is left to whoever listens to this signal.
void MainWindow::onFindDuplicatesClicked() {
    emit scanFoldersRequested();
}

void MainWindow::onSettingsClicked() {
    emit settingsRequested();
}

void MainWindow::onChartsClicked() {
    // The charts are fed by every scan's end.
    if (!scanShown) {
        say(QStringLiteral("No chart data"));
        return;
    }
    emit scanChartsRequested();
}

void MainWindow::onLogClicked() {
    emit logViewerRequested();
}

void MainWindow::onBatchSelectClicked() {
    if (busy.busy()) {
        return;
    }
    // The popup point is the cursor moved 100 pixels left and 120 up; the listener opens the menu
    // there.
    emit checkMenuRequested(QCursor::pos() + QPoint(-100, -120));
}

void MainWindow::onBatchResolveClicked() {
    if (busy.busy()) {
        return;
    }
    // Rows hidden by the name filter count too.
    for (const DuplicateRow& duplicate : results.rows()) {
        // The first checked row is enough to open the resolve menu; if no row is checked, the user
        // is asked to select files.
        if (duplicate.state == RowState::Checked) {
            emit resolveMenuRequested(QCursor::pos() + QPoint(20, -30));
            return;
        }
    }
    say(QStringLiteral("Please select files."));
}

void MainWindow::onCrcCompareTriggered() {
    emit crcCompareRequested();
}

void MainWindow::onCopySearchTriggered() {
    emit copySearchRequested();
}

void MainWindow::onAboutTriggered() {
    emit aboutRequested();
}

void MainWindow::onLargestFilesTriggered() {
    emit largestFilesRequested();
}

void MainWindow::onOnlineManualTriggered() {
    // The desktop opener is given this window along with the page address, which is the server
    // address with a path appended.
    desktop.openUrl(this, QUrl(QString::fromLatin1(kServerAddress) + "/support.asp"));
}

void MainWindow::onContactUsTriggered() {
    desktop.openUrl(this, QUrl(QString::fromLatin1(kServerAddress) + "/ContactUs.asp"));
}

void MainWindow::onHomePageTriggered() {
    desktop.openUrl(this, QUrl(QString::fromLatin1(kServerAddress)));
}

void MainWindow::chooseSkin(int index) {
    // An index no skin command produces changes nothing.
    if (index < -1 || index >= kSkinCount) {
        return;
    }
    // The skin is applied before it is stored, so if storeSkin throws, the new look stays for this
    // run and a warning is shown.
    applySkin(index);
    try {
        settings.storeSkin(index);
    } catch (const std::exception& e) {
        dialogs.message(this, kTitle,
                        QStringLiteral("The skin could not be saved in the settings file.\n") +
                            QString::fromUtf8(e.what()),
                        Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
}

bool MainWindow::confirmClose() {
    // Set by the download dialog: the window closes with no prompt and without emitting
    // exitConfirmed.
    if (closeWithoutAsking) {
        return true;
    }
    // A second close while the exit waits for an operation is refused without asking again.
    if (exitState == ExitState::Pending) {
        return false;
    }
    if (dialogs.message(this, kTitle, QStringLiteral("Are you sure to exit? "),
                        Dialogs::Buttons::YesNo, Dialogs::Icon::Question) != Dialogs::Button::Yes) {
        return false;
    }
    // Running work is asked to stop; if the program is still busy, the exit is left pending and
    // onBusyChanged finishes it once the busy state clears.
    busy.requestStop();
    if (busy.busy()) {
        exitState = ExitState::Pending;
        return false;
    }
    shutDown();
    return true;
}

void MainWindow::shutDown() {
    // Listeners of exitConfirmed run before the state becomes Done.
    emit exitConfirmed();
    exitState = ExitState::Done;
}

void MainWindow::finishExit() {
    // The state is Done before close(), so closeEvent accepts without asking.
    shutDown();
    close();
}

void MainWindow::closeEvent(QCloseEvent* event) {
    if (exitState == ExitState::Done || confirmClose()) {
        // Only an accepted close emits closed().
        event->accept();
        emit closed();
    } else {
        event->ignore();
    }
}

void MainWindow::changeEvent(QEvent* event) {
    // Only gaining activation counts, not losing it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        onActivated();
    }
    QMainWindow::changeEvent(event);
}

void MainWindow::showEvent(QShowEvent* event) {
    // Only the first show centers the window and starts the timer; later shows keep the user's
    // placement.
    if (!shownBefore) {
        shownBefore = true;
        centerOnScreen(this);
        upgradeCheckTimer->start();
    }
    QMainWindow::showEvent(event);
}

QMenu* MainWindow::createPopupMenu() {
    // Returning null turns off QMainWindow's context menu for showing and hiding the toolbar.
    return nullptr;
}

// The check a second after the first show says nothing unless it offers a version.
void MainWindow::onUpgradeCheckTimerTick() {
    // Stopping the timer at its first tick makes this a single check, started with no callback.
    upgradeCheckTimer->stop();
    upgradeCheck.start();
}

void MainWindow::onCheckForUpdatesTriggered() {
    // The callback answers only the Newest and Failed outcomes; any other outcome gets no message
    // here.
    const bool started = upgradeCheck.start([this](const UpgradeCheck::Outcome& outcome) {
        if (outcome.kind == UpgradeCheck::Outcome::Kind::Newest) {
            say(QStringLiteral("You are using the newest version"));
        } else if (outcome.kind == UpgradeCheck::Outcome::Kind::Failed) {
            say("Could not check for updates: " + outcome.reason + ".");
        }
    });
    // A false return means a check was already running, so the user is told instead.
    if (!started) {
        say(QStringLiteral("A check for updates is already running."));
    }
}

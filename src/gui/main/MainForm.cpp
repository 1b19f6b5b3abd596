/*
 * Builds the main window by hand: a toolbar of five fixed-width buttons, a central column with the
 * embedded result form above a row of batch buttons, a one-label status bar and three menus. The
 * constructor builds the widgets, then FormCreate embeds the result form, reads the settings file,
 * applies the saved skin and creates the checksum worker, in that order. Most commands only bring
 * a window held by the Application to the front. Closing asks first, stops the searches and waits
 * while the program is busy, then ends the worker and writes the settings. A skin change is
 * written to the settings file at once.
 */
#include "gui/main/MainForm.h"

#include "gui/main/About.h"
#include "gui/main/Application.h"
#include "gui/platform/Artwork.h"
#include "core/upgrade/ProgramInfo.h"
#include "gui/main/Setting.h"
#include "core/settings/SettingsFile.h"
#include "gui/platform/Skins.h"
#include "core/platform/UserFolders.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/results/ChartShow.h"
#include "gui/results/Log.h"
#include "core/results/LogFolder.h"
#include "gui/results/SearchResult.h"
#include "gui/results/Solve.h"
#include "gui/scan/AddFile.h"
#include "gui/tools/CRCcalculator.h"
#include "gui/tools/F100Largest.h"
#include "gui/tools/FileSearch.h"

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

// Shows the window if it is hidden, puts it above the others and activates it; every command that
// opens another window goes through this.
void bringToFront(QWidget* window) {
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace

TMainForm::TMainForm(Application& app) : app(app) {
    setObjectName("MainForm");
    setWindowTitle(QStringLiteral("Ferrowind V") + VersionStr);
    buildToolBar();
    buildPanels();
    buildMenus();
    // The timer is a child of the window, so Qt frees it with the window; only the first showEvent
    // starts it.
    CheckUpdateTimer = new QTimer(this);
    CheckUpdateTimer->setObjectName("CheckUpdateTimer");
    CheckUpdateTimer->setInterval(1000);
    connect(CheckUpdateTimer, &QTimer::timeout, this, &TMainForm::CheckUpdateTimerTimer);
    setMinimumSize(728, 200);
    // The height is the 429-pixel client area plus the menu bar's own height, so the area under
    // the menu keeps its size whatever height the style gives the menu bar.
    resize(722, 429 + menuBar()->sizeHint().height());
    // FormCreate runs last because it fills Panel1, which buildPanels creates, and it may apply a
    // skin to the finished widgets.
    FormCreate();
}

TMainForm::~TMainForm() = default;

void TMainForm::buildToolBar() {
    ToolBar1 = addToolBar(QStringLiteral("ToolBar1"));
    ToolBar1->setObjectName("ToolBar1");
    ToolBar1->setMovable(false);
    ToolBar1->setFloatable(false);
    ToolBar1->setFixedHeight(48);
    ToolBar1->setIconSize(QSize(32, 32));
    // The five buttons take the designed width of the window between them.
    ToolBar1->layout()->setSpacing(0);
    ToolBar1->layout()->setContentsMargins(0, 0, 0, 0);
    // Makes one bold button with its text beside the icon, at a fixed width and 44 pixels high
    // inside the 48-pixel bar, and appends it; the five widths add up to 165+135+138+156+121 = 715
    // pixels.
    const auto button = [this](const char* name, const char* caption, ToolbarPicture picture,
                               int width) {
        auto* b = new QToolButton(ToolBar1);
        b->setObjectName(name);
        b->setText(caption);
        b->setIcon(ToolbarIcon(picture));
        b->setIconSize(QSize(32, 32));
        b->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        b->setAutoRaise(true);
        QFont font = b->font();
        font.setBold(true);
        b->setFont(font);
        b->setFixedSize(width, 44);
        ToolBar1->addWidget(b);
        return b;
    };
    StartBtn = button("StartBtn", "Find Duplicates", ToolbarPicture::FindDuplicates, 165);
    SettingBtn = button("SettingBtn", "Settings", ToolbarPicture::Settings, 135);
    ChartBtn = button("ChartBtn", "Charts", ToolbarPicture::Charts, 138);
    LogBtn = button("LogBtn", "Application Log", ToolbarPicture::Log, 156);
    ExitBtn = button("ExitBtn", "Exit", ToolbarPicture::Exit, 121);
    connect(StartBtn, &QToolButton::clicked, this, &TMainForm::StartBtnClick);
    connect(SettingBtn, &QToolButton::clicked, this, &TMainForm::SettingBtnClick);
    connect(ChartBtn, &QToolButton::clicked, this, &TMainForm::ChartBtnClick);
    connect(LogBtn, &QToolButton::clicked, this, &TMainForm::LogBtnClick);
    // Exit calls close(), so it takes the same confirmation path as the window's close box.
    connect(ExitBtn, &QToolButton::clicked, this, &QWidget::close);
}

void TMainForm::buildPanels() {
    auto* client = new QWidget(this);
    auto* column = new QVBoxLayout(client);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    Panel1 = new QWidget(client);
    Panel1->setObjectName("Panel1");
    auto* fill = new QVBoxLayout(Panel1);
    fill->setContentsMargins(0, 0, 0, 0);
    column->addWidget(Panel1, 1);

    Panel2 = new QWidget(client);
    Panel2->setObjectName("Panel2");
    Panel2->setFixedHeight(41);
    auto* row = new QHBoxLayout(Panel2);
    row->setContentsMargins(8, 0, 8, 0);
    row->setSpacing(10);
    SelectBtn = new QPushButton(QStringLiteral("Batch Select"), Panel2);
    SelectBtn->setObjectName("SelectBtn");
    SolveBtn = new QPushButton(QStringLiteral("Batch Resolve Selected"), Panel2);
    SolveBtn->setObjectName("SolveBtn");
    // Each batch button keeps its designed width unless its caption needs more: a size hint of 150
    // gives max(143, 150+12) = 162 pixels. Both buttons start disabled.
    for (auto [b, width] : {std::pair{SelectBtn, 143}, std::pair{SolveBtn, 140}}) {
        b->setMinimumWidth(std::max(width, b->sizeHint().width() + 12));
        b->setFixedHeight(25);
        b->setEnabled(false);
        row->addWidget(b);
    }
    // The stretch keeps both buttons at the left edge of the row.
    row->addStretch(1);
    connect(SelectBtn, &QPushButton::clicked, this, &TMainForm::SelectBtnClick);
    connect(SolveBtn, &QPushButton::clicked, this, &TMainForm::SolveBtnClick);
    column->addWidget(Panel2);
    setCentralWidget(client);

    statusBar()->setObjectName("StatusBar1");
    StatusPanel = new QLabel(statusBar());
    StatusPanel->setObjectName("StatusPanel");
    StatusPanel->setFixedWidth(400);
    // Plain text, so a file name shown in the status bar is never read as rich-text markup.
    StatusPanel->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(StatusPanel);
}

void TMainForm::buildMenus() {
    const auto item = [this](QMenu* menu, const char* name, const char* caption,
                             void (TMainForm::*handler)()) {
        QAction* action = menu->addAction(QString::fromLatin1(caption));
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };

    File1 = menuBar()->addMenu(QStringLiteral("File"));
    File1->setObjectName("File1");
    FindDuplicates1 = File1->addAction(QStringLiteral("Find Duplicates"));
    FindDuplicates1->setObjectName("FindDuplicates1");
    // The menu item clicks the toolbar button instead of calling the handler, so both go through
    // the button's clicked signal.
    connect(FindDuplicates1, &QAction::triggered, StartBtn, &QToolButton::click);
    File1->addSeparator();
    ViewChart1 = item(File1, "ViewChart1", "Charts", &TMainForm::ChartBtnClick);
    // The Charts item is made but hidden; the toolbar button is the visible way in.
    ViewChart1->setVisible(false);
    Logging1 = item(File1, "Logging1", "Application Log", &TMainForm::LogBtnClick);
    File1->addSeparator();
    Skin1 = File1->addMenu(QStringLiteral("Skins"));
    Skin1->setObjectName("Skin1");
    const std::pair<QAction**, const char*> skins[] = {
        {&Purple1, "Purple"}, {&Black1, "Black"}, {&Blue1, "Blue"}, {&White1, "White"},
        {&Green1, "Green"},   {&Red1, "Red"},     {&None1, "None"}};
    int index = 0;
    for (const auto& [action, caption] : skins) {
        *action = Skin1->addAction(QString::fromLatin1(caption));
        (*action)->setObjectName(QString::fromLatin1(caption) + "1");
        // Positions from kSkinCount on map to -1, the no-skin index; with the skins 0..5 named in
        // the header, only None does. Each lambda captures its own copy of the index.
        const int skin = index < kSkinCount ? index : -1;
        connect(*action, &QAction::triggered, this, [this, skin] { SkinCommand(skin); });
        ++index;
    }
    Settings1 = item(File1, "Settings1", "Settings", &TMainForm::SettingBtnClick);
    Exit1 = File1->addAction(QStringLiteral("Exit"));
    Exit1->setObjectName("Exit1");
    connect(Exit1, &QAction::triggered, this, &QWidget::close);

    ool1 = menuBar()->addMenu(QStringLiteral("Tools"));
    ool1->setObjectName("ool1");
    CRCCalculator1 =
        item(ool1, "CRCCalculator1", "File CRC Compare Tool", &TMainForm::CRCCalculator1Click);
    ool1->addSeparator();
    FileFinder1 =
        item(ool1, "FileFinder1", "Duplicate File Search Tool", &TMainForm::FileFinder1Click);
    ool1->addSeparator();
    Largest1 = item(ool1, "Largest1", "Largest Files Remover", &TMainForm::Largest1Click);

    Help1 = menuBar()->addMenu(QStringLiteral("Help"));
    Help1->setObjectName("Help1");
    Update1 = item(Help1, "Update1", "Check for Updates", &TMainForm::Update1Click);
    Help1->addSeparator();
    OnlineMenual1 = item(Help1, "OnlineMenual1", "Online Manual", &TMainForm::OnlineMenual1Click);
    ContactUs1 = item(Help1, "ContactUs1", "Contact Us", &TMainForm::ContactUs1Click);
    Ho1 = item(Help1, "Ho1", "Home Page", &TMainForm::Ho1Click);
    About1 = item(Help1, "About1", "About", &TMainForm::About1Click);
}

void TMainForm::FormCreate() {
    // The result form is created before the settings are read and sits in Panel1's layout;
    // Application keeps the pointer.
    app.EmbeddedResultForm = new TSearchResultForm(app, Panel1);
    app.EmbeddedResultForm->setObjectName("EmbeddedResultForm");
    Panel1->layout()->addWidget(app.EmbeddedResultForm);
    // No scan runs at start, so the scan state begins as stopped.
    app.state.scan.ScanStopped = true;
    app.EmbeddedResultForm->show();
    readIni();
    // A saved index of -1 means no skin, and nothing is applied; any other index goes through
    // SkinCommand, which also writes it back to the settings file.
    if (app.state.flags.SkinIndex != -1) {
        SkinCommand(app.state.flags.SkinIndex);
    }
    // The checksum worker is made only after readIni, over the CRC part of the state that the
    // settings have just filled.
    app.CrcWorker = std::make_unique<TScanThread>(app.state.crc);
    // Cleared here so that a newly made window always asks before it closes.
    closeWithoutAsking = false;
}

void TMainForm::setStatusText(const QString& text) {
    StatusPanel->setText(text);
}

QString TMainForm::statusText() const {
    return StatusPanel->text();
}

void TMainForm::readIni() {
    app.iniFile = std::make_unique<IniFile>(SettingsFilePath());
    // On a read failure the user is told and the start goes on; SkinData1SkinChanged checks the
    // same failure text before it writes to this file.
    if (const std::string& failure = app.iniFile->ReadFailure(); !failure.empty()) {
        app.dialogs().message(
            this, kTitle,
            QStringLiteral("The settings file \"") + FileNameText(app.iniFile->FileName()) +
                QStringLiteral("\" was not read: ") + QString::fromStdString(failure) +
                QStringLiteral(".\nThe program starts with the default "
                               "settings and leaves that file as it is."),
            Dialogs::Buttons::Ok, Dialogs::Icon::None);
    }
    // Runs whether or not the read failed, and is given the current date and time in DOS form.
    ReadSettings(*app.iniFile, app.state, app.nowDosDateTime());
}

void TMainForm::writeIni() {
    // Ownership moves out of Application, so the IniFile is destroyed when this method returns and
    // app.iniFile is left empty.
    const std::unique_ptr<IniFile> ini = std::move(app.iniFile);
    WriteSettings(*ini, app.state);
}

void TMainForm::FormActivate() {
    // The action-log folder, with $XDG_DATA_HOME on a new account; a failure is retried at
    // the next activation.
    CreateFolderWithParents(getLogPath(), 0700);
}

void TMainForm::StartBtnClick() {
    bringToFront(app.AddFileForm);
}

void TMainForm::SettingBtnClick() {
    bringToFront(app.SettingForm);
}

void TMainForm::ChartBtnClick() {
    // An empty caption on the chart window's Label1 is taken to mean that no scan has filled the
    // charts yet.
    if (app.ChartForm->Label1->text().isEmpty()) {
        app.dialogs().message(this, kTitle, QStringLiteral("No chart data"), Dialogs::Buttons::Ok,
                              Dialogs::Icon::None);
        return;
    }
    bringToFront(app.ChartForm);
}

void TMainForm::LogBtnClick() {
    bringToFront(app.logForm);
}

void TMainForm::SelectBtnClick() {
    // While a long operation runs, the batch menus stay shut.
    if (app.busy()) {
        return;
    }
    // The menu opens at the cursor moved 100 pixels left and 120 up.
    app.SolveForm->PopupMenu1->popup(QCursor::pos() + QPoint(-100, -120));
}

void TMainForm::SolveBtnClick() {
    if (app.busy()) {
        return;
    }
    // Rows hidden by the name filter count too.
    for (const GMyRec& rec : app.state.scan.DupList) {
        // The first row with image 1 is enough to open the resolve menu; if no row has it, the
        // user is asked to select files.
        if (rec.image == 1) {
            app.SolveForm->PopupMenu2->popup(QCursor::pos() + QPoint(20, -30));
            return;
        }
    }
    app.dialogs().message(this, kTitle, QStringLiteral("Please select files."),
                          Dialogs::Buttons::Ok, Dialogs::Icon::None);
}

void TMainForm::CRCCalculator1Click() {
    bringToFront(app.CRCcalculatorForm);
}

void TMainForm::FileFinder1Click() {
    bringToFront(app.FileSearchForm);
}

void TMainForm::About1Click() {
    bringToFront(app.AboutForm);
}

void TMainForm::Largest1Click() {
    bringToFront(app.F100LargestFileForm);
}

void TMainForm::OnlineMenual1Click() {
    // The page address is the server address with a path appended; the desktop service opens it.
    app.desktop().openUrl(QUrl(QString::fromLatin1(ServerAddress) + "/support.asp"));
}

void TMainForm::ContactUs1Click() {
    app.desktop().openUrl(QUrl(QString::fromLatin1(ServerAddress) + "/ContactUs.asp"));
}

void TMainForm::Ho1Click() {
    app.desktop().openUrl(QUrl(QString::fromLatin1(ServerAddress)));
}

void TMainForm::SkinCommand(int index) {
    // An index no skin command produces changes nothing.
    if (index < -1 || index >= kSkinCount) {
        return;
    }
    // The skin is applied and recorded in the state before it is saved, so a failed save still
    // leaves the new look in place for this run.
    ApplySkin(index);
    app.state.flags.SkinIndex = index;
    SkinData1SkinChanged();
}

void TMainForm::SkinData1SkinChanged() {
    // A settings file that was not read is never written; the user was told at start.
    if (!app.iniFile->ReadFailure().empty()) {
        return;
    }
    // A write error is shown as a warning, and the skin stays in use.
    try {
        WriteSkinIndex(*app.iniFile, app.state.flags.SkinIndex);
    } catch (const std::exception& e) {
        app.dialogs().message(
            this, kTitle,
            QStringLiteral("The skin could not be saved in the settings file.\n") +
                QString::fromUtf8(e.what()),
            Dialogs::Buttons::Ok, Dialogs::Icon::Warning);
    }
}

bool TMainForm::FormClose() {
    // Set by the download dialog: the window closes without the prompt and without ShutDown, so
    // the settings are not written.
    if (closeWithoutAsking) {
        return true;
    }
    // A second close while the exit waits for an operation is refused without asking again.
    if (exitState == ExitState::Pending) {
        return false;
    }
    if (app.dialogs().message(this, kTitle, QStringLiteral("Are you sure to exit? "),
                              Dialogs::Buttons::YesNo,
                              Dialogs::Icon::Question) != Dialogs::Button::Yes) {
        return false;
    }
    // The searches are told to stop first; if the program is still busy after that, the exit is
    // left pending and this close is refused.
    app.StopSearches();
    // Nothing is freed under the operation's running loop: it unwinds first.
    if (app.busy()) {
        exitState = ExitState::Pending;
        return false;
    }
    // Only a confirmed exit with nothing running reaches ShutDown from here.
    ShutDown();
    return true;
}

void TMainForm::ShutDown() {
    // The worker is terminated before it is destroyed, and both happen before the settings are
    // written.
    app.CrcWorker->Terminate();
    app.CrcWorker.reset();
    try {
        writeIni();
    } catch (const std::exception&) {
        // The exit goes on; the settings file is left as it was.
    }
    // Done lets the next closeEvent through without asking.
    exitState = ExitState::Done;
}

// Finishes a pending exit: ShutDown sets Done first, so the close() that follows is accepted
// without a prompt.
void TMainForm::FinishExit() {
    ShutDown();
    close();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    // Either the exit is already done or FormClose allows it; only an accepted close emits
    // closed().
    if (exitState == ExitState::Done || FormClose()) {
        event->accept();
        emit closed();
    } else {
        event->ignore();
    }
}

void TMainForm::changeEvent(QEvent* event) {
    // Only gaining activation counts, not losing it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        FormActivate();
    }
    QMainWindow::changeEvent(event);
}

void TMainForm::showEvent(QShowEvent* event) {
    // Only the first show centers the window and starts the one-second timer for the upgrade
    // check; later shows keep the user's placement.
    if (!shownBefore) {
        shownBefore = true;
        CenterOnScreen(this);
        CheckUpdateTimer->start();
    }
    QMainWindow::showEvent(event);
}

QMenu* TMainForm::createPopupMenu() {
    // Returning null turns off QMainWindow's context menu for showing and hiding the toolbar.
    return nullptr;
}

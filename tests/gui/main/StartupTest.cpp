/*
 * Starts the application against scripted dialogs, a recording desktop and a fixed clock, then
 * checks what start leaves behind: the windows with their order and owner, and the loaded
 * settings. It also covers captions and menus, the about box, web links and their failure, the
 * charts command, and when skins are written. Further tests cover unreadable or unwritable
 * settings, the log folder and the batch resolve button. Most tests call start(); two build the
 * Application themselves so their dialog answers are in place before createWindows runs. Widgets
 * are found by object name, so those names are part of what is checked.
 */
#include "core/platform/DosDateTime.h"
#include "gui/main/AboutDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/Skins.h"
#include "gui/results/ResultWindow.h"
#include "gui/results/ScanChartWindow.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/AppFixture.h"
#include "gui/support/UserInput.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QToolButton>
#include <fstream>
#include <sys/stat.h>

namespace {

using Button = Dialogs::Button;

// Separators and hidden actions are dropped. A submenu's own action stays, which is why "Skins"
// appears among the File captions.
QStringList visibleCaptions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            captions << action->text();
        }
    }
    return captions;
}

class StartupTest : public AppFixture {
protected:
    MainWindow& main() { return *app->mainWindow(); }
    void trigger(const char* action) { child<QAction>(main(), action)->trigger(); }
    // The home page's link in the about box, clicked.
    void clickHomePageLink() {
        clickAt(child<QLabel>(find<AboutDialog>("aboutDialog"), "homePageLabel"), QPoint(4, 4));
    }
    // Another window of the program comes to the front, then the main window again.
    void activateMainWindowAgain() {
        // The main window must lose activation before it can gain it again, so the about box takes
        // focus first. processUntil waits because activation arrives through the event loop.
        trigger("aboutAction");
        AboutDialog& about = find<AboutDialog>("aboutDialog");
        ASSERT_TRUE(processUntil([&about] { return about.isActiveWindow(); }));
        main().activateWindow();
        ASSERT_TRUE(processUntil([this] { return main().isActiveWindow(); }));
    }
};

TEST_F(StartupTest, CreatesTheWindowsOnceInOrderAndHidden) {
    start();
    QStringList order;
    for (const QWidget* window : app->windowsInCreationOrder()) {
        order << window->objectName();
        // Start creates every window but shows none of them.
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
    // Nineteen names in creation order. A window that is added, dropped or created twice changes
    // this list.
    EXPECT_EQ(order,
              (QStringList{"mainWindow", "excludedFoldersDialog", "spareResultWindow",
                           "settingsDialog", "scanFoldersDialog", "batchMenus", "scanChartWindow",
                           "crcCompareWindow", "logViewerWindow", "copySearchWindow",
                           "moveToFolderDialog", "renamePrefixDialog", "upgradeOfferDialog",
                           "upgradeDownloadDialog", "progressWindow", "aboutDialog",
                           "largestFilesChartWindow", "largestFilesWindow", "fileTypesDialog"}));
    // The main window owns every other window, and nothing else does.
    for (const QWidget* window : app->windowsInCreationOrder()) {
        if (window != app->mainWindow()) {
            // findChildren searches recursively, so a window owned through another window still
            // counts as owned by the main window.
            EXPECT_TRUE(app->mainWindow()->findChildren<const QWidget*>().contains(window))
                << window->objectName().toStdString();
        }
    }
    // The result window in use lives in the main window's client panel; the second one is
    // a window of its own that nothing shows.
    ASSERT_NE(&find<ResultWindow>("resultWindow"), nullptr);
    EXPECT_EQ(find<ResultWindow>("resultWindow").parentWidget(),
              child<QWidget>(main(), "resultPanel"));
    EXPECT_NE(&find<ResultWindow>("resultWindow"), &find<ResultWindow>("spareResultWindow"));
    EXPECT_TRUE(find<ResultWindow>("spareResultWindow").isWindow());
    // After start nothing is busy, the checksum worker exists, and closing the main window still
    // asks first.
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_NE(app->checksumWorker(), nullptr);
    EXPECT_FALSE(app->mainWindow()->closeWithoutAsking);
}

TEST_F(StartupTest, LoadsTheSettingsAndTakesTheClockForMissingDates) {
    // Values go in as the strings the settings file holds: "7" selects Mp3Tag and "NO" turns the
    // chart flag off.
    store("cmpMode", "7");
    store("showChart", "NO");
    // Date2 is stored with the time 05:06:08, and dateFrom is not stored at all.
    store("Date2", std::to_string(packDosDateTime({2021, 3, 4, 5, 6, 8})));
    start();
    EXPECT_EQ(app->settings().values().options.compareMode, CompareMode::Mp3Tag);
    EXPECT_FALSE(app->settings().values().flags.showChart);
    // The date scope holds whole days: to the end of the stored day, from the start of today.
    EXPECT_EQ(app->settings().values().options.dateTo, packDosDateTime({2021, 3, 4, 23, 59, 58}));
    EXPECT_EQ(app->settings().values().options.dateFrom, packDosDateTime({2025, 6, 15, 0, 0, 0}));
}

TEST_F(StartupTest, MainWindowCaptionsControlsAndMenus) {
    start();
    EXPECT_EQ(main().windowTitle(), "Ferrowind V1.5.9");
    EXPECT_EQ(main().minimumSize(), QSize(728, 200));
    const std::pair<const char*, const char*> buttons[] = {
        {"findDuplicatesButton", "Find Duplicates"},
        {"settingsButton", "Settings"},
        {"chartsButton", "Charts"},
        {"logButton", "Application Log"},
        {"exitButton", "Exit"}};
    for (const auto& [name, caption] : buttons) {
        const auto* button = child<QToolButton>(main(), name);
        EXPECT_EQ(button->text(), caption);
        // All five toolbar buttons share a bold caption and a non-null icon.
        EXPECT_TRUE(button->font().bold());
        EXPECT_FALSE(button->icon().isNull());
    }
    const auto* batchSelect = child<QPushButton>(main(), "batchSelectButton");
    const auto* batchResolve = child<QPushButton>(main(), "batchResolveButton");
    EXPECT_EQ(batchSelect->text(), "Batch Select");
    EXPECT_EQ(batchResolve->text(), "Batch Resolve Selected");
    // Both batch buttons stay disabled until a scan has supplied rows.
    EXPECT_FALSE(batchSelect->isEnabled());
    EXPECT_FALSE(batchResolve->isEnabled());
    EXPECT_TRUE(child<QLabel>(main(), "statusLabel")->text().isEmpty());

    QStringList menus;
    for (const QAction* action : main().menuBar()->actions()) {
        menus << action->text();
    }
    EXPECT_EQ(menus, (QStringList{"File", "Tools", "Help"}));
    const QMenu* fileMenu = child<QMenu>(main(), "fileMenu");
    const QMenu* skinMenu = child<QMenu>(main(), "skinMenu");
    const QMenu* toolsMenu = child<QMenu>(main(), "toolsMenu");
    const QMenu* helpMenu = child<QMenu>(main(), "helpMenu");
    EXPECT_EQ(visibleCaptions(fileMenu),
              (QStringList{"Find Duplicates", "Application Log", "Skins", "Settings", "Exit"}));
    // chartsAction exists but is hidden, so its caption is missing from the File list while the
    // toolbar still has a Charts button.
    EXPECT_FALSE(child<QAction>(main(), "chartsAction")->isVisible());
    EXPECT_EQ(visibleCaptions(skinMenu),
              (QStringList{"Purple", "Black", "Blue", "White", "Green", "Red", "None"}));
    EXPECT_EQ(visibleCaptions(toolsMenu),
              (QStringList{"File CRC Compare Tool", "Duplicate File Search Tool",
                           "Largest Files Remover"}));
    EXPECT_EQ(visibleCaptions(helpMenu), (QStringList{"Check for Updates", "Online Manual",
                                                      "Contact Us", "Home Page", "About"}));
    // Every leaf action must carry an object name, since tests look actions up by name. Submenu
    // entries and separators are exempt.
    for (const QMenu* menu : {fileMenu, skinMenu, toolsMenu, helpMenu}) {
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator() && !action->menu()) {
                EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
            }
        }
    }
}

TEST_F(StartupTest, AboutBoxShowsVersionAndItsLinkOpensTheHomePage) {
    start();
    AboutDialog& about = find<AboutDialog>("aboutDialog");
    EXPECT_EQ(about.windowTitle(), "Ferrowind");
    const auto* version = child<QLabel>(about, "versionLabel");
    EXPECT_EQ(version->text(), "Ferrowind 1.5.9");
    EXPECT_TRUE(version->font().bold());
    trigger("aboutAction");
    EXPECT_TRUE(about.isVisible());
    // With a working desktop, the click hands it exactly one URL.
    clickHomePageLink();
    ASSERT_EQ(desktop->urls.size(), 1u);
    EXPECT_EQ(desktop->urls[0], QUrl("https://www.ferrowind.example"));
    child<QPushButton>(about, "okButton")->click();
    EXPECT_FALSE(about.isVisible());
    trigger("aboutAction"); // created once, shown again
    EXPECT_TRUE(about.isVisible());
}

TEST_F(StartupTest, HelpItemsOpenTheMakersPages) {
    start();
    trigger("onlineManualAction");
    trigger("contactUsAction");
    trigger("homePageAction");
    EXPECT_EQ(desktop->urls, (std::vector<QUrl>{QUrl("https://www.ferrowind.example/support.asp"),
                                                QUrl("https://www.ferrowind.example/ContactUs.asp"),
                                                QUrl("https://www.ferrowind.example")}));
}

TEST_F(StartupTest, AWebPageTheDesktopCannotOpenIsTold) {
    start();
    // With every open failing, each of the four ways to a web page must show one information box
    // that names the page.
    desktop->fails = true;
    const std::pair<std::function<void()>, QString> cases[] = {
        {[this] { trigger("onlineManualAction"); }, "https://www.ferrowind.example/support.asp"},
        {[this] { trigger("contactUsAction"); }, "https://www.ferrowind.example/ContactUs.asp"},
        {[this] { trigger("homePageAction"); }, "https://www.ferrowind.example"},
        {[this] {
             trigger("aboutAction");
             clickHomePageLink();
         },
         "https://www.ferrowind.example"},
    };
    for (const auto& [open, page] : cases) {
        SCOPED_TRACE(page.toStdString());
        // One Ok answer is queued per case. The count taken before the call shows that exactly one
        // box came from it.
        dialogs->answers = {Dialogs::Button::Ok};
        const size_t boxes = dialogs->shown.size();
        open();
        ASSERT_EQ(dialogs->shown.size(), boxes + 1);
        EXPECT_EQ(dialogs->shown.back().title, "Ferrowind");
        EXPECT_EQ(dialogs->shown.back().text, "Could not open " + page + ".");
        EXPECT_EQ(dialogs->shown.back().buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(dialogs->shown.back().icon, Dialogs::Icon::Information);
    }
    // The desktop still records all four attempts, the failed ones included.
    EXPECT_EQ(desktop->urls.size(), 4u);
}

TEST_F(StartupTest, ChartsCommandShowsTheChartsOnlyOnceAScanFedThem) {
    start();
    dialogs->answers = {Button::Ok};
    child<QToolButton>(main(), "chartsButton")->click();
    // Before any scan, the command reports no chart data and leaves the window hidden.
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "No chart data");
    EXPECT_EQ(dialogs->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_FALSE(find<ScanChartWindow>("scanChartWindow").isVisible());

    takeRowsAsScanned(ScanCounters{}); // a scan without duplicates feeds them too
    child<QToolButton>(main(), "chartsButton")->click();
    EXPECT_TRUE(find<ScanChartWindow>("scanChartWindow").isVisible());
    // The count stays at one: once fed, the command opens the window without a box.
    EXPECT_EQ(dialogs->shown.size(), 1u);
}

TEST_F(StartupTest, FirstStartAppliesPurpleAndStoresTheSkinAtOnce) {
    start();
    EXPECT_EQ(app->settings().values().flags.skinIndex, 0);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(0));
    // The skin is stored as the string "0" during start, before any exit.
    EXPECT_EQ(stored("SkinIndex"), "0");
    // Only the skin is written at start; the rest waits for the confirmed exit.
    EXPECT_EQ(stored("cmpMode"), "");
}

TEST_F(StartupTest, StoredNoneSkinAppliesAndWritesNothing) {
    store("SkinIndex", "-1");
    // The settings file is rebuilt by hand with a second section, so any rewrite at start would
    // show as changed text.
    std::filesystem::remove(settingsPath());
    std::filesystem::create_directories(settingsPath().parent_path());
    std::ofstream(settingsPath()) << "[SkinIndex]\nSkinIndex=-1\n[Other]\nx=1\n";
    start();
    EXPECT_EQ(app->settings().values().flags.skinIndex, -1);
    // The None skin sets no style sheet.
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    std::ifstream file(settingsPath());
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    // The text must match byte for byte: start read -1 and wrote nothing back.
    EXPECT_EQ(text, "[SkinIndex]\nSkinIndex=-1\n[Other]\nx=1\n");
}

TEST_F(StartupTest, EachSkinCommandIsStoredAtOnce) {
    start();
    const std::pair<const char*, int> commands[] = {{"blackSkinAction", 1}, {"blueSkinAction", 2},
                                                    {"whiteSkinAction", 3}, {"greenSkinAction", 4},
                                                    {"redSkinAction", 5},   {"noSkinAction", -1},
                                                    {"purpleSkinAction", 0}};
    for (const auto& [action, index] : commands) {
        SCOPED_TRACE(action);
        trigger(action);
        // Each command changes the index, the stored value, the style sheet and the palette's Base
        // colour together. The list ends on purple, back at the default.
        EXPECT_EQ(app->settings().values().flags.skinIndex, index);
        EXPECT_EQ(stored("SkinIndex"), std::to_string(index));
        EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(index));
        EXPECT_EQ(QApplication::palette().color(QPalette::Base),
                  skinPalette(index).color(QPalette::Base));
    }
    // kSkinCount covers the indices from 0 up, so None (-1) is left out. The pairs with i < j
    // compare each two skins once; equal sheets would make two menu entries look the same.
    for (int i = 0; i < kSkinCount; ++i) {
        for (int j = i + 1; j < kSkinCount; ++j) {
            EXPECT_NE(skinStyleSheet(i), skinStyleSheet(j));
        }
    }
}

TEST_F(StartupTest, AFailedSkinWriteShowsOneWarningAndTheSkinStands) {
    // A file where the settings folder should be: every write fails.
    std::ofstream(root / "config" / "Ferrowind") << "not a folder";
    // The fixture's own dialogs are not used here, so its pointer is cleared. The test keeps a raw
    // pointer into the scripted dialogs that the Application takes over.
    dialogs = nullptr;
    auto scripted = std::make_unique<ScriptedDialogs>();
    // Two Ok answers: one for the warning at start and one for the warning the later skin change
    // raises.
    scripted->answers = {Button::Ok, Button::Ok};
    ScriptedDialogs* boxes = scripted.get();
    // Built by hand rather than through start(), so the answers are in place before createWindows,
    // which is when the first write is tried.
    app = std::make_unique<Application>(std::move(scripted), std::make_unique<RecordingDesktop>(),
                                        LocalClock{[] { return kNowLocal; }, [] { return kNow; }});
    app->createWindows();
    // At start the failed skin write gives exactly one warning, and purple is still applied.
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(0));

    trigger("blueSkinAction");
    // The skin change writes again, fails again and says so once more, yet the blue skin is in
    // force.
    EXPECT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(app->settings().values().flags.skinIndex, 2);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(2));
}

TEST_F(StartupTest, ASettingsFileThatCannotBeReadIsSaidOnceAndLeftAlone) {
    std::filesystem::create_directories(settingsPath().parent_path());
    // A FIFO with no writer would block an open or a read indefinitely, so the program has to
    // reject it by its type. 0600 limits it to the owner.
    ASSERT_EQ(mkfifo(settingsPath().c_str(), 0600), 0); // would block a plain read for ever
    auto scripted = std::make_unique<ScriptedDialogs>();
    scripted->answers = {Button::Ok};
    ScriptedDialogs* boxes = scripted.get();
    app = std::make_unique<Application>(std::move(scripted), std::make_unique<RecordingDesktop>(),
                                        LocalClock{[] { return kNowLocal; }, [] { return kNow; }});
    app->createWindows();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text,
              QString("The settings file \"") + QString::fromStdString(settingsPath()) +
                  "\" was not read: it is not a regular file.\nThe program starts with the "
                  "default settings and leaves that file as it is.");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::None);
    // Defaults are in force: NameCrc compare mode and the purple skin.
    EXPECT_EQ(app->settings().values().options.compareMode, CompareMode::NameCrc);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(0));

    // Neither a skin change nor the exit says more or touches the file.
    trigger("blueSkinAction");
    // The only answer queued is Yes, for the box that closing asks. A total of two boxes shows no
    // further message about the file, and the file is still a FIFO afterwards.
    boxes->answers = {Button::Yes};
    app->mainWindow()->show();
    EXPECT_TRUE(app->mainWindow()->close());
    EXPECT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(std::filesystem::status(settingsPath()).type(), std::filesystem::file_type::fifo);
}

TEST_F(StartupTest, ActivationCreatesTheActionLogFolderAgainWhenRemoved) {
    start();
    const auto logFolder = root / "data" / "FerrowindLog";
    // Start does not create the log folder; the first activation of the main window does.
    ASSERT_FALSE(std::filesystem::exists(logFolder));
    main().show();
    ASSERT_TRUE(processUntil([this] { return main().isActiveWindow(); }));
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));
    // The folder is empty, so remove succeeds, and activating the main window again must recreate
    // it.
    std::filesystem::remove(logFolder);
    activateMainWindowAgain();
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));

    // On a new account $XDG_DATA_HOME itself may be missing: made too, private to the user.
    std::filesystem::remove_all(root / "data");
    activateMainWindowAgain();
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));
    for (const auto& folder : {root / "data", logFolder}) {
        // owner_all is 0700: read, write and search for the owner and nothing for group or others,
        // on both the data folder and the log folder.
        EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    }
}

TEST_F(StartupTest, BatchResolveAsksForASelectionUnlessARecordIsChecked) {
    start();
    takeRowsAsScanned(ScanCounters{}); // the batch buttons wait for a scan's rows
    QPushButton* batchResolve = child<QPushButton>(main(), "batchResolveButton");
    dialogs->answers = {Button::Ok};
    // With no rows at all, the button asks for a selection.
    batchResolve->click(); // empty list
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Please select files.");

    addRow("a", "/d/", 1);
    DuplicateRow& renamed = addRow("b", "/d/", 1);
    renamed.state = RowState::Renamed;
    dialogs->answers = {Button::Ok};
    // A renamed row does not count as selected, so the same message comes a second time.
    batchResolve->click(); // a renamed row is no selection
    EXPECT_EQ(dialogs->shown.size(), 2u);

    // A checked row hidden by the name filter counts.
    renamed.state = RowState::Checked;
    // With state Checked and listRow at -1, the click shows no box, so the selection is read from
    // the records rather than from the visible list.
    renamed.listRow = -1;
    batchResolve->click();
    EXPECT_EQ(dialogs->shown.size(), 2u);
}

} // namespace

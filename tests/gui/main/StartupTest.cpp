#include "core/platform/DosDateTime.h"
#include "gui/main/AboutDialog.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/Skins.h"
#include "gui/results/ResultWindow.h"
#include "gui/results/ScanChartWindow.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/AppFixture.h"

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

QStringList visibleCaptions(const QMenu* menu) {
    QStringList captions;
    for (const QAction* action : menu->actions()) {
        if (action->isVisible() && !action->isSeparator()) {
            captions << action->text();
        }
    }
    return captions;
}

class StartupTest : public AppFixture {};

TEST_F(StartupTest, CreatesTheWindowsOnceInOrderAndHidden) {
    start();
    QStringList order;
    for (const QWidget* window : app->windowsInCreationOrder()) {
        order << window->objectName();
        EXPECT_FALSE(window->isVisible()) << window->objectName().toStdString();
    }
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
            EXPECT_TRUE(app->mainWindow()->findChildren<const QWidget*>().contains(window))
                << window->objectName().toStdString();
        }
    }
    // The result window in use lives in the main window's client panel; the second one is
    // a window of its own that nothing shows.
    ASSERT_NE(&find<ResultWindow>("resultWindow"), nullptr);
    EXPECT_EQ(find<ResultWindow>("resultWindow").parentWidget(), app->mainWindow()->resultPanel);
    EXPECT_NE(&find<ResultWindow>("resultWindow"), &find<ResultWindow>("spareResultWindow"));
    EXPECT_TRUE(find<ResultWindow>("spareResultWindow").isWindow());
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_NE(app->checksumWorker(), nullptr);
    EXPECT_FALSE(app->mainWindow()->closeWithoutAsking);
}

TEST_F(StartupTest, LoadsTheSettingsAndTakesTheClockForMissingDates) {
    store("cmpMode", "7");
    store("showChart", "NO");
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
    MainWindow& main = *app->mainWindow();
    EXPECT_EQ(main.windowTitle(), "Ferrowind V1.5.9");
    EXPECT_EQ(main.minimumSize(), QSize(728, 200));
    const std::pair<QToolButton*, const char*> buttons[] = {
        {main.findDuplicatesButton, "Find Duplicates"},
        {main.settingsButton, "Settings"},
        {main.chartsButton, "Charts"},
        {main.logButton, "Application Log"},
        {main.exitButton, "Exit"}};
    for (const auto& [button, caption] : buttons) {
        EXPECT_EQ(button->text(), caption);
        EXPECT_TRUE(button->font().bold());
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(main.batchSelectButton->text(), "Batch Select");
    EXPECT_EQ(main.batchResolveButton->text(), "Batch Resolve Selected");
    EXPECT_FALSE(main.batchSelectButton->isEnabled());
    EXPECT_FALSE(main.batchResolveButton->isEnabled());
    EXPECT_TRUE(main.statusText().isEmpty());

    QStringList menus;
    for (const QAction* action : main.menuBar()->actions()) {
        menus << action->text();
    }
    EXPECT_EQ(menus, (QStringList{"File", "Tools", "Help"}));
    EXPECT_EQ(visibleCaptions(main.fileMenu),
              (QStringList{"Find Duplicates", "Application Log", "Skins", "Settings", "Exit"}));
    EXPECT_FALSE(main.chartsAction->isVisible());
    EXPECT_EQ(visibleCaptions(main.skinMenu),
              (QStringList{"Purple", "Black", "Blue", "White", "Green", "Red", "None"}));
    EXPECT_EQ(visibleCaptions(main.toolsMenu),
              (QStringList{"File CRC Compare Tool", "Duplicate File Search Tool",
                           "Largest Files Remover"}));
    EXPECT_EQ(visibleCaptions(main.helpMenu), (QStringList{"Check for Updates", "Online Manual",
                                                           "Contact Us", "Home Page", "About"}));
    for (const QMenu* menu : {main.fileMenu, main.skinMenu, main.toolsMenu, main.helpMenu}) {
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
    EXPECT_EQ(about.versionLabel->text(), "Ferrowind 1.5.9");
    EXPECT_TRUE(about.versionLabel->font().bold());
    app->mainWindow()->aboutAction->trigger();
    EXPECT_TRUE(about.isVisible());
    about.onHomePageClicked();
    ASSERT_EQ(desktop->urls.size(), 1u);
    EXPECT_EQ(desktop->urls[0], QUrl("https://www.ferrowind.example"));
    about.okButton->click();
    EXPECT_FALSE(about.isVisible());
    app->mainWindow()->aboutAction->trigger(); // created once, shown again
    EXPECT_TRUE(about.isVisible());
}

TEST_F(StartupTest, HelpItemsOpenTheMakersPages) {
    start();
    app->mainWindow()->onlineManualAction->trigger();
    app->mainWindow()->contactUsAction->trigger();
    app->mainWindow()->homePageAction->trigger();
    EXPECT_EQ(desktop->urls, (std::vector<QUrl>{QUrl("https://www.ferrowind.example/support.asp"),
                                                QUrl("https://www.ferrowind.example/ContactUs.asp"),
                                                QUrl("https://www.ferrowind.example")}));
}

TEST_F(StartupTest, AWebPageTheDesktopCannotOpenIsTold) {
    start();
    desktop->fails = true;
    MainWindow& main = *app->mainWindow();
    const std::pair<std::function<void()>, QString> cases[] = {
        {[&] { main.onlineManualAction->trigger(); }, "https://www.ferrowind.example/support.asp"},
        {[&] { main.contactUsAction->trigger(); }, "https://www.ferrowind.example/ContactUs.asp"},
        {[&] { main.homePageAction->trigger(); }, "https://www.ferrowind.example"},
        {[this] { find<AboutDialog>("aboutDialog").onHomePageClicked(); },
         "https://www.ferrowind.example"},
    };
    for (const auto& [open, page] : cases) {
        SCOPED_TRACE(page.toStdString());
        dialogs->answers = {Dialogs::Button::Ok};
        const size_t boxes = dialogs->shown.size();
        open();
        ASSERT_EQ(dialogs->shown.size(), boxes + 1);
        EXPECT_EQ(dialogs->shown.back().title, "Ferrowind");
        EXPECT_EQ(dialogs->shown.back().text, "Could not open " + page + ".");
        EXPECT_EQ(dialogs->shown.back().buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(dialogs->shown.back().icon, Dialogs::Icon::Information);
    }
    EXPECT_EQ(desktop->urls.size(), 4u);
}

TEST_F(StartupTest, ChartsCommandShowsTheChartsOnlyOnceAScanFedThem) {
    start();
    dialogs->answers = {Button::Ok};
    app->mainWindow()->chartsButton->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "No chart data");
    EXPECT_EQ(dialogs->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_FALSE(find<ScanChartWindow>("scanChartWindow").isVisible());

    takeRowsAsScanned(ScanCounters{}); // a scan without duplicates feeds them too
    app->mainWindow()->chartsButton->click();
    EXPECT_TRUE(find<ScanChartWindow>("scanChartWindow").isVisible());
    EXPECT_EQ(dialogs->shown.size(), 1u);
}

TEST_F(StartupTest, FirstStartAppliesPurpleAndStoresTheSkinAtOnce) {
    start();
    EXPECT_EQ(app->settings().values().flags.skinIndex, 0);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(0));
    EXPECT_EQ(stored("SkinIndex"), "0");
    // Only the skin is written at start; the rest waits for the confirmed exit.
    EXPECT_EQ(stored("cmpMode"), "");
}

TEST_F(StartupTest, StoredNoneSkinAppliesAndWritesNothing) {
    store("SkinIndex", "-1");
    std::filesystem::remove(settingsPath());
    std::filesystem::create_directories(settingsPath().parent_path());
    std::ofstream(settingsPath()) << "[SkinIndex]\nSkinIndex=-1\n[Other]\nx=1\n";
    start();
    EXPECT_EQ(app->settings().values().flags.skinIndex, -1);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    std::ifstream file(settingsPath());
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text, "[SkinIndex]\nSkinIndex=-1\n[Other]\nx=1\n");
}

TEST_F(StartupTest, EachSkinCommandIsStoredAtOnce) {
    start();
    MainWindow& main = *app->mainWindow();
    const std::pair<QAction*, int> commands[] = {
        {main.blackSkinAction, 1}, {main.blueSkinAction, 2}, {main.whiteSkinAction, 3},
        {main.greenSkinAction, 4}, {main.redSkinAction, 5},  {main.noSkinAction, -1},
        {main.purpleSkinAction, 0}};
    for (const auto& [action, index] : commands) {
        action->trigger();
        EXPECT_EQ(app->settings().values().flags.skinIndex, index);
        EXPECT_EQ(stored("SkinIndex"), std::to_string(index));
        EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(index));
        EXPECT_EQ(QApplication::palette().color(QPalette::Base),
                  skinPalette(index).color(QPalette::Base));
    }
    for (int i = 0; i < kSkinCount; ++i) {
        for (int j = i + 1; j < kSkinCount; ++j) {
            EXPECT_NE(skinStyleSheet(i), skinStyleSheet(j));
        }
    }
}

TEST_F(StartupTest, AFailedSkinWriteShowsOneWarningAndTheSkinStands) {
    // A file where the settings folder should be: every write fails.
    std::ofstream(root / "config" / "Ferrowind") << "not a folder";
    dialogs = nullptr;
    auto scripted = std::make_unique<ScriptedDialogs>();
    scripted->answers = {Button::Ok, Button::Ok};
    ScriptedDialogs* boxes = scripted.get();
    app = std::make_unique<Application>(std::move(scripted), std::make_unique<RecordingDesktop>(),
                                        LocalClock{[] { return kNowLocal; }, [] { return kNow; }});
    app->createWindows();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(0));

    app->mainWindow()->blueSkinAction->trigger();
    EXPECT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(app->settings().values().flags.skinIndex, 2);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(2));
}

TEST_F(StartupTest, ASettingsFileThatCannotBeReadIsSaidOnceAndLeftAlone) {
    std::filesystem::create_directories(settingsPath().parent_path());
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
    EXPECT_EQ(app->settings().values().options.compareMode, CompareMode::NameCrc);
    EXPECT_EQ(qApp->styleSheet(), skinStyleSheet(0));

    // Neither a skin change nor the exit says more or touches the file.
    app->mainWindow()->blueSkinAction->trigger();
    boxes->answers = {Button::Yes};
    app->mainWindow()->show();
    EXPECT_TRUE(app->mainWindow()->close());
    EXPECT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(std::filesystem::status(settingsPath()).type(), std::filesystem::file_type::fifo);
}

TEST_F(StartupTest, ActivationCreatesTheActionLogFolderAgainWhenRemoved) {
    start();
    const auto logFolder = root / "data" / "FerrowindLog";
    app->mainWindow()->onActivated();
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));
    std::filesystem::remove(logFolder);
    app->mainWindow()->onActivated();
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));

    // On a new account $XDG_DATA_HOME itself may be missing: made too, private to the user.
    std::filesystem::remove_all(root / "data");
    app->mainWindow()->onActivated();
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));
    for (const auto& folder : {root / "data", logFolder}) {
        EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    }
}

TEST_F(StartupTest, BatchResolveAsksForASelectionUnlessARecordIsChecked) {
    start();
    dialogs->answers = {Button::Ok};
    app->mainWindow()->onBatchResolveClicked(); // empty list
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Please select files.");

    addRow("a", "/d/", 1);
    DuplicateRow& renamed = addRow("b", "/d/", 1);
    renamed.state = RowState::Renamed;
    dialogs->answers = {Button::Ok};
    app->mainWindow()->onBatchResolveClicked(); // a renamed row is no selection
    EXPECT_EQ(dialogs->shown.size(), 2u);

    // A checked row hidden by the name filter counts.
    renamed.state = RowState::Checked;
    renamed.listRow = -1;
    app->mainWindow()->onBatchResolveClicked();
    EXPECT_EQ(dialogs->shown.size(), 2u);
}

} // namespace

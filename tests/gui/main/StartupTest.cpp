#include "gui/support/AppFixture.h"
#include "gui/main/About.h"
#include "gui/main/MainForm.h"
#include "gui/platform/Skins.h"
#include "gui/results/ChartShow.h"
#include "gui/results/SearchResult.h"
#include "gui/scan/Searching.h"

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
              (QStringList{"MainForm", "ExcludeFileForm", "SearchResultForm", "SettingForm",
                           "AddFileForm", "SolveForm", "ChartForm", "CRCcalculatorForm", "logForm",
                           "FileSearchForm", "MoveToFolderForm", "RenameFilesForm",
                           "UpgradeInfoForm", "UpgradeDownloadForm", "SearchingForm", "AboutForm",
                           "Chart100Form", "F100LargestFileForm", "F100SetForm"}));
    // The result window in use lives in the main window's client panel; the second one is
    // a window of its own that nothing shows.
    ASSERT_NE(app->EmbeddedResultForm, nullptr);
    EXPECT_EQ(app->EmbeddedResultForm->parentWidget(), app->MainForm->Panel1);
    EXPECT_NE(app->EmbeddedResultForm, app->SearchResultForm);
    EXPECT_TRUE(app->SearchResultForm->isWindow());
    EXPECT_TRUE(app->state.scan.ScanStopped);
    EXPECT_NE(app->CrcWorker, nullptr);
    EXPECT_FALSE(app->MainForm->closeWithoutAsking);
}

TEST_F(StartupTest, LoadsTheSettingsAndTakesTheClockForMissingDates) {
    store("cmpMode", "7");
    store("showChart", "NO");
    store("Date2", "12345");
    start();
    EXPECT_EQ(app->state.options.cmpMode, 7);
    EXPECT_FALSE(app->state.flags.showChart);
    EXPECT_EQ(app->state.options.Date2, 12345);
    EXPECT_EQ(app->state.options.Date1, kNow);
    ASSERT_NE(app->iniFile, nullptr);
}

TEST_F(StartupTest, MainWindowCaptionsControlsAndMenus) {
    start();
    TMainForm& main = *app->MainForm;
    EXPECT_EQ(main.windowTitle(), "Ferrowind V1.5.9");
    EXPECT_EQ(main.minimumSize(), QSize(728, 200));
    const std::pair<QToolButton*, const char*> buttons[] = {{main.StartBtn, "Find Duplicates"},
                                                            {main.SettingBtn, "Settings"},
                                                            {main.ChartBtn, "Charts"},
                                                            {main.LogBtn, "Application Log"},
                                                            {main.ExitBtn, "Exit"}};
    for (const auto& [button, caption] : buttons) {
        EXPECT_EQ(button->text(), caption);
        EXPECT_TRUE(button->font().bold());
        EXPECT_FALSE(button->icon().isNull());
    }
    EXPECT_EQ(main.SelectBtn->text(), "Batch Select");
    EXPECT_EQ(main.SolveBtn->text(), "Batch Resolve Selected");
    EXPECT_FALSE(main.SelectBtn->isEnabled());
    EXPECT_FALSE(main.SolveBtn->isEnabled());
    EXPECT_TRUE(main.statusText().isEmpty());

    QStringList menus;
    for (const QAction* action : main.menuBar()->actions()) {
        menus << action->text();
    }
    EXPECT_EQ(menus, (QStringList{"File", "Tools", "Help"}));
    EXPECT_EQ(visibleCaptions(main.File1),
              (QStringList{"Find Duplicates", "Application Log", "Skins", "Settings", "Exit"}));
    EXPECT_FALSE(main.ViewChart1->isVisible());
    EXPECT_EQ(visibleCaptions(main.Skin1),
              (QStringList{"Purple", "Black", "Blue", "White", "Green", "Red", "None"}));
    EXPECT_EQ(visibleCaptions(main.ool1),
              (QStringList{"File CRC Compare Tool", "Duplicate File Search Tool",
                           "Largest Files Remover"}));
    EXPECT_EQ(visibleCaptions(main.Help1), (QStringList{"Check for Updates", "Online Manual",
                                                        "Contact Us", "Home Page", "About"}));
    for (const QMenu* menu : {main.File1, main.Skin1, main.ool1, main.Help1}) {
        for (const QAction* action : menu->actions()) {
            if (!action->isSeparator() && !action->menu()) {
                EXPECT_FALSE(action->objectName().isEmpty()) << action->text().toStdString();
            }
        }
    }
}

TEST_F(StartupTest, AboutBoxShowsVersionAndItsLinkOpensTheHomePage) {
    start();
    TAboutForm& about = *app->AboutForm;
    EXPECT_EQ(about.windowTitle(), "Ferrowind");
    EXPECT_EQ(about.Label1->text(), "Ferrowind 1.5.9");
    EXPECT_TRUE(about.Label1->font().bold());
    app->MainForm->About1->trigger();
    EXPECT_TRUE(about.isVisible());
    about.Label3Click();
    ASSERT_EQ(desktop->urls.size(), 1u);
    EXPECT_EQ(desktop->urls[0], QUrl("https://www.ferrowind.example"));
    about.OkBtn->click();
    EXPECT_FALSE(about.isVisible());
    app->MainForm->About1->trigger(); // created once, shown again
    EXPECT_TRUE(about.isVisible());
}

TEST_F(StartupTest, HelpItemsOpenTheMakersPages) {
    start();
    app->MainForm->OnlineMenual1->trigger();
    app->MainForm->ContactUs1->trigger();
    app->MainForm->Ho1->trigger();
    EXPECT_EQ(desktop->urls, (std::vector<QUrl>{QUrl("https://www.ferrowind.example/support.asp"),
                                                QUrl("https://www.ferrowind.example/ContactUs.asp"),
                                                QUrl("https://www.ferrowind.example")}));
}

TEST_F(StartupTest, ChartsCommandShowsTheChartsOnlyOnceAScanFedThem) {
    start();
    dialogs->answers = {Button::Ok};
    app->MainForm->ChartBtn->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "No chart data");
    EXPECT_EQ(dialogs->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_FALSE(app->ChartForm->isVisible());

    app->ChartForm->setChart(0, 0, 0, 0);
    app->MainForm->ChartBtn->click();
    EXPECT_TRUE(app->ChartForm->isVisible());
    EXPECT_EQ(dialogs->shown.size(), 1u);
}

TEST_F(StartupTest, FirstStartAppliesPurpleAndStoresTheSkinAtOnce) {
    start();
    EXPECT_EQ(app->state.flags.SkinIndex, 0);
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(0));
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
    EXPECT_EQ(app->state.flags.SkinIndex, -1);
    EXPECT_TRUE(qApp->styleSheet().isEmpty());
    std::ifstream file(settingsPath());
    const std::string text((std::istreambuf_iterator<char>(file)), {});
    EXPECT_EQ(text, "[SkinIndex]\nSkinIndex=-1\n[Other]\nx=1\n");
}

TEST_F(StartupTest, EachSkinCommandIsStoredAtOnce) {
    start();
    TMainForm& main = *app->MainForm;
    const std::pair<QAction*, int> commands[] = {
        {main.Black1, 1}, {main.Blue1, 2},  {main.White1, 3}, {main.Green1, 4},
        {main.Red1, 5},   {main.None1, -1}, {main.Purple1, 0}};
    for (const auto& [action, index] : commands) {
        action->trigger();
        EXPECT_EQ(app->state.flags.SkinIndex, index);
        EXPECT_EQ(stored("SkinIndex"), std::to_string(index));
        EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(index));
        EXPECT_EQ(QApplication::palette().color(QPalette::Base),
                  SkinPalette(index).color(QPalette::Base));
    }
    for (int i = 0; i < kSkinCount; ++i) {
        for (int j = i + 1; j < kSkinCount; ++j) {
            EXPECT_NE(SkinStyleSheet(i), SkinStyleSheet(j));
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
                                        [] { return kNow; });
    app->CreateWindows();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(0));

    app->MainForm->Blue1->trigger();
    EXPECT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(app->state.flags.SkinIndex, 2);
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(2));
}

TEST_F(StartupTest, ASettingsFileThatCannotBeReadIsSaidOnceAndLeftAlone) {
    std::filesystem::create_directories(settingsPath().parent_path());
    ASSERT_EQ(mkfifo(settingsPath().c_str(), 0600), 0); // would block a plain read for ever
    auto scripted = std::make_unique<ScriptedDialogs>();
    scripted->answers = {Button::Ok};
    ScriptedDialogs* boxes = scripted.get();
    app = std::make_unique<Application>(std::move(scripted), std::make_unique<RecordingDesktop>(),
                                        [] { return kNow; });
    app->CreateWindows();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text,
              QString("The settings file \"") + QString::fromStdString(settingsPath()) +
                  "\" was not read: it is not a regular file.\nThe program starts with the "
                  "default settings and leaves that file as it is.");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::None);
    EXPECT_EQ(app->state.options.cmpMode, 3);
    EXPECT_EQ(qApp->styleSheet(), SkinStyleSheet(0));

    // Neither a skin change nor the exit says more or touches the file.
    app->MainForm->Blue1->trigger();
    boxes->answers = {Button::Yes};
    app->MainForm->show();
    EXPECT_TRUE(app->MainForm->close());
    EXPECT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(std::filesystem::status(settingsPath()).type(), std::filesystem::file_type::fifo);
}

TEST_F(StartupTest, ActivationCreatesTheActionLogFolderAgainWhenRemoved) {
    start();
    const auto logFolder = root / "data" / "FerrowindLog";
    app->MainForm->FormActivate();
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));
    std::filesystem::remove(logFolder);
    app->MainForm->FormActivate();
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));

    // On a new account $XDG_DATA_HOME itself may be missing: made too, private to the user.
    std::filesystem::remove_all(root / "data");
    app->MainForm->FormActivate();
    EXPECT_TRUE(std::filesystem::is_directory(logFolder));
    for (const auto& folder : {root / "data", logFolder}) {
        EXPECT_EQ(std::filesystem::status(folder).permissions(), std::filesystem::perms::owner_all);
    }
}

TEST_F(StartupTest, BatchResolveAsksForASelectionUnlessARecordIsChecked) {
    start();
    dialogs->answers = {Button::Ok};
    app->MainForm->SolveBtnClick(); // empty list
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Please select files.");

    addRow("a", "/d/", 1);
    GMyRec& renamed = addRow("b", "/d/", 1);
    renamed.image = 3;
    dialogs->answers = {Button::Ok};
    app->MainForm->SolveBtnClick(); // a renamed row is no selection
    EXPECT_EQ(dialogs->shown.size(), 2u);

    // A checked row hidden by the name filter counts.
    renamed.image = 1;
    renamed.No = -1;
    app->MainForm->SolveBtnClick();
    EXPECT_EQ(dialogs->shown.size(), 2u);
}

} // namespace

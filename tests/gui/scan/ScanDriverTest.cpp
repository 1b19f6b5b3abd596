/*
 * Runs whole scans through the windows. Folders are listed on the page, Scan starts the walk on
 * its own thread and returns at once, and the tests check the running state (busy flag, progress
 * window, disabled commands and menus). After waitUntilIdle they check the finished state: the
 * result rows and colours, summary and status labels, chart counts and saved options. Gates
 * installed through the driver's testHooks (beforeEntering, afterListing) pause the walk at a
 * chosen folder, so a test can press Stop, close the program, advance a replaced clock or throw
 * while it waits. Releasing the gate afterwards shows that a walk already let go publishes nothing
 * late. Expected counts follow from the file contents written under dir().
 */
#include "gui/scan/ScanDriver.h"

#include "gui/results/ResultModel.h"
#include "gui/results/ResultWindow.h"
#include "gui/results/ScanChartWindow.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/WindowsFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSlider>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <map>
#include <set>

namespace {

using Button = Dialogs::Button;

// The name filter's hint text, expected in the edit both while scanning, when the edit is hidden,
// and after, when it is shown.
const QString kHint =
    QStringLiteral("Enter a full name or part of the file name to search specific duplicate files");

class ScanDriverTest : public WindowsFixture {
protected:
    void SetUp() override {
        WindowsFixture::SetUp();
        startScripted();
    }

    ResultWindow& result() { return find<ResultWindow>("resultWindow"); }
    MainWindow& main() { return *app->mainWindow(); }

    QPushButton* pageButton(const char* name) { return child<QPushButton>(page(), name); }
    QAbstractItemModel* resultRows() { return child<QTableView>(result(), "resultView")->model(); }
    QLineEdit* nameFilterEdit() { return child<QLineEdit>(result(), "nameFilterEdit"); }
    QLabel* scanStatusLabel() { return child<QLabel>(result(), "scanStatusLabel"); }
    QLabel* scanSummaryLabel() { return child<QLabel>(result(), "scanSummaryLabel"); }
    QLabel* chartCounts() {
        return child<QLabel>(find<ScanChartWindow>("scanChartWindow"), "countsLabel");
    }
    // The elapsed-time timer is owned by the scan driver. It runs only between the start and the
    // end of a scan.
    QTimer* elapsedTimer() { return child<QTimer>(app->scanDriver(), "elapsedTimer"); }
    QCheckBox* skipHiddenFilesCheck() {
        return child<QCheckBox>(settings(), "skipHiddenFilesCheck");
    }
    QPushButton* settingsButton(const char* name) { return child<QPushButton>(settings(), name); }

    // Queues one browser answer per folder and clicks Add each time, so every folder is listed
    // with a trailing slash.
    void list(const std::vector<std::string>& folders) {
        for (const std::string& folder : folders) {
            boxes->folders.push_back(QString::fromStdString(folder));
            pageButton("addButton")->click();
        }
    }
    // Presses "Scan", which starts the walk on its own thread and returns; until the event
    // loop runs again, the windows show the scan as running. The combo box lists the modes in
    // the order of their numbers; the slider's positions are the speeds' numbers.
    void startScan(CompareMode mode, ScanSpeed speed = ScanSpeed::Fast) {
        // Mode numbers start at 1 and the combo lists them in that order, so the index is the
        // number minus one. For example, CrcSampling is at index 4, so its number is 5. The slider
        // position is the speed number, with Slow at 0 and Middle at 1.
        child<QComboBox>(page(), "compareModeCombo")->setCurrentIndex(static_cast<int>(mode) - 1);
        child<QSlider>(page(), "speedSlider")->setValue(static_cast<int>(speed));
        pageButton("scanButton")->click();
    }
    void scan(CompareMode mode, ScanSpeed speed = ScanSpeed::Fast) {
        startScan(mode, speed);
        // ASSERT inside a helper only ends this helper, so callers get no further checks here if
        // the scan never went idle.
        ASSERT_TRUE(waitUntilIdle());
    }
    // Holds the walk before it enters its `n`th folder (the first is the listed folder).
    std::shared_ptr<Gate> holdBeforeFolder(int n) {
        std::shared_ptr<Gate> gate = newGate();
        app->scanDriver().testHooks.beforeEntering = passBeforeNthFolder(gate, n);
        return gate;
    }
    ProgressWindow& progress() { return find<ProgressWindow>("progressWindow"); }
    QLabel* progressLabel(const char* name) { return child<QLabel>(progress(), name); }
    QPushButton* stopButton() { return child<QPushButton>(progress(), "stopButton"); }

    // Reads the display text of a cell straight from the result view's model.
    QString cell(int row, int column) { return resultRows()->index(row, column).data().toString(); }
    // Column 1's background brush carries the group colour.
    QColor background(int row) {
        return resultRows()->index(row, 1).data(Qt::BackgroundRole).value<QBrush>().color();
    }
    const ScanCounters& counters() { return app->results().counters(); }

    // Lists the main-window and page commands that must be disabled while a scan runs and enabled
    // again after it. The exit button is left out because it stays enabled throughout.
    std::vector<const QWidget*> scanCommands() {
        std::vector<const QWidget*> commands;
        for (const char* name : {"findDuplicatesButton", "settingsButton", "chartsButton",
                                 "logButton", "batchSelectButton", "batchResolveButton"}) {
            commands.push_back(child<QWidget>(main(), name));
        }
        for (const char* name : {"addButton", "removeButton", "clearButton", "scanButton"}) {
            commands.push_back(pageButton(name));
        }
        return commands;
    }
    bool menuEnabled(const char* name) {
        return child<QMenu>(main(), name)->menuAction()->isEnabled();
    }
    bool menusEnabled() {
        return menuEnabled("fileMenu") && menuEnabled("toolsMenu") && menuEnabled("helpMenu");
    }
};

// The contents give the expected counts. Three copies of the 12-byte "same content" file, two of
// the 3-byte "abc" file and one 8-byte file make 6 files and 36+6+8=50 bytes. duplicateSize counts
// only the extra copies: 2×12+1×3=27.
TEST_F(ScanDriverTest, AScanThroughTheWindows) {
    write("A/one.txt", "same content");
    write("A/sub/two.txt", "same content");
    write("B/three.txt", "same content");
    write("A/x.bin", "abc");
    write("B/y.bin", "abc");
    write("B/unique.dat", "unique!!");
    openFolderPage();
    list({dir("A"), dir("B")});

    // What the windows show while the walk runs.
    startScan(CompareMode::Crc);
    {
        // These are checked before the event loop runs again, so they show the state Scan sets up
        // synchronously.
        EXPECT_TRUE(app->busyState().busy());
        EXPECT_FALSE(find<ScanFoldersDialog>("scanFoldersDialog").isVisible());
        EXPECT_TRUE(find<ProgressWindow>("progressWindow").isVisible());
        EXPECT_EQ(progressLabel("modeLabel")->text(), "Compare Mode : CRC    Scan Speed : Fast");
        for (const QWidget* command : scanCommands()) {
            EXPECT_FALSE(command->isEnabled()) << command->objectName().toStdString();
        }
        EXPECT_TRUE(child<QWidget>(main(), "exitButton")->isEnabled());
        EXPECT_FALSE(menuEnabled("fileMenu"));
        EXPECT_FALSE(menuEnabled("toolsMenu"));
        EXPECT_FALSE(menuEnabled("helpMenu"));
        EXPECT_EQ(resultRows()->rowCount(), 0);
        EXPECT_FALSE(nameFilterEdit()->isVisible());
        EXPECT_EQ(nameFilterEdit()->text(), kHint);
        EXPECT_TRUE(scanStatusLabel()->text().isEmpty());
        EXPECT_TRUE(scanSummaryLabel()->text().isEmpty());
        EXPECT_TRUE(main().statusText().isEmpty());
        EXPECT_TRUE(elapsedTimer()->isActive());
    }
    ASSERT_TRUE(waitUntilIdle());

    EXPECT_FALSE(app->busyState().busy());
    EXPECT_FALSE(find<ProgressWindow>("progressWindow").isVisible());
    EXPECT_FALSE(elapsedTimer()->isActive());
    EXPECT_EQ(app->settings().values().options.compareMode, CompareMode::Crc);
    EXPECT_EQ(counters().scannedCount, 6);
    EXPECT_EQ(counters().bytesSeen, 50);
    EXPECT_EQ(counters().duplicateSize, 27);

    // Two groups, numbered from the top, in alternating colours.
    ASSERT_EQ(resultRows()->rowCount(), 5);
    // Which content ends up as group 1 is not fixed, so each group's name set is compared either
    // way round.
    std::map<QString, std::set<QString>> groups;
    for (int row = 0; row < 5; ++row) {
        groups[cell(row, 0)].insert(cell(row, 1));
        // Rows alternate colour by group number: group 1 gets one colour and group 2 the other.
        EXPECT_EQ(background(row),
                  cell(row, 0) == "1" ? QColor(166, 202, 240) : QColor(192, 220, 192));
        EXPECT_NE(cell(row, 5), "-");
        EXPECT_TRUE(cell(row, 2).endsWith('/'));
    }
    EXPECT_EQ(cell(0, 0), "1");
    EXPECT_EQ(cell(4, 0), "2");
    const std::set<QString> text = {"one.txt", "two.txt", "three.txt"};
    const std::set<QString> binary = {"x.bin", "y.bin"};
    EXPECT_TRUE((groups["1"] == text && groups["2"] == binary) ||
                (groups["1"] == binary && groups["2"] == text));

    EXPECT_EQ(scanSummaryLabel()->text(), "Compare Mode: CRC         Scanned Files: 6      "
                                          "Duplicate Files: 5      Groups: 2");
    EXPECT_EQ(scanStatusLabel()->text(), "Scan Finished");
    EXPECT_EQ(main().statusText(), "5 Objects");
    EXPECT_TRUE(nameFilterEdit()->isVisible());
    EXPECT_EQ(nameFilterEdit()->text(), kHint);
    nameFilterEdit()->ensurePolished();
    // The hint is shown in grey text, which ensurePolished applies before the palette is read.
    EXPECT_EQ(nameFilterEdit()->palette().color(QPalette::Text), QColor(0x80, 0x80, 0x80));
    for (const QWidget* command : scanCommands()) {
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    }
    EXPECT_TRUE(menusEnabled());
    EXPECT_EQ(chartCounts()->text(), "6 files scanned\r\n5 files duplicate");
    EXPECT_TRUE(find<ScanChartWindow>("scanChartWindow").isVisible());
    // The folders stay listed for the next scan.
    EXPECT_EQ(page().folderRows(), (std::vector<std::string>{dir("A") + "/", dir("B") + "/"}));

    // The next scan disposes of this one's rows.
    std::filesystem::remove_all(root / "tree" / "B");
    activateMainWindow();
    openFolderPage();
    scan(CompareMode::Crc);
    ASSERT_EQ(resultRows()->rowCount(), 2);
    EXPECT_EQ(main().statusText(), "2 Objects");
    EXPECT_EQ(app->results().rows().size(), 2u);
}

// A holds 5 subfolders of 40 one-byte files with the same content. Holding before the 3rd folder
// (A itself, then its first subfolder, then the next) stops the walk after exactly one subfolder:
// 40 files in one Size group.
TEST_F(ScanDriverTest, StopDuringTheFirstFolderPublishesWhatWasFound) {
    for (int sub = 0; sub < 5; ++sub) {
        for (int i = 0; i < 40; ++i) {
            write("A/s" + std::to_string(sub) + "/f" + std::to_string(i), "x");
        }
    }
    write("B/b1", "y");
    write("C/c1", "z");
    openFolderPage();
    list({dir("A"), dir("B"), dir("C")});
    // The stop comes while the walk waits to enter the second subfolder of A.
    const std::shared_ptr<Gate> gate = holdBeforeFolder(3);
    int finished = 0;
    // Counts scanFinished emissions, so that a walk let go later can be shown to add none.
    QObject::connect(&app->results(), &ResultModel::scanFinished, [&finished] { ++finished; });
    startScan(CompareMode::Size);
    ASSERT_TRUE(untilHeldAt(*gate));
    stopButton()->click();
    // Busy clears within the click itself, while the walk thread is still held at the gate.
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_EQ(counters().scannedCount, 40);
    EXPECT_EQ(counters().groupCount, 1);
    for (const DuplicateRow& rec : app->results().rows()) {
        EXPECT_TRUE(rec.path().starts_with(dir("A/s"))) << rec.path();
    }
    EXPECT_EQ(scanSummaryLabel()->text(), "Compare Mode: Size         Scanned Files: 40      "
                                          "Duplicate Files: 40      Groups: 1");
    EXPECT_EQ(scanStatusLabel()->text(), "Scan Finished");
    EXPECT_EQ(main().statusText(), "40 Objects");
    EXPECT_EQ(resultRows()->rowCount(), 40);
    EXPECT_EQ(chartCounts()->text(), "40 files scanned\r\n40 files duplicate");
    EXPECT_FALSE(find<ProgressWindow>("progressWindow").isVisible());
    for (const QWidget* command : scanCommands()) {
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    }
    EXPECT_TRUE(menusEnabled());
    // The walk let go goes on to its end, and nothing it finds there is shown.
    ASSERT_TRUE(release(*gate));
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(resultRows()->rowCount(), 40);
    EXPECT_EQ(counters().scannedCount, 40);
}

// A folder whose reading hangs holds up neither the windows nor Stop: the windows are
// repainted and take input all along, and Stop ends the scan at once with what it found.
TEST_F(ScanDriverTest, AHungFolderReadHoldsUpNeitherTheWindowsNorStop) {
    write("A/a1", "same");
    write("A/a2", "same");
    write("B/b1", "other");
    write("B/b2", "other");
    openFolderPage();
    list({dir("A"), dir("B")});
    const std::shared_ptr<Gate> gate = newGate();
    // The walk is held right after listing B, so only A's two equal files have been read when Stop
    // comes.
    app->scanDriver().testHooks.afterListing = passAt(gate, dir("B") + "/");
    startScan(CompareMode::Crc);
    ASSERT_TRUE(untilHeldAt(*gate));
    // While the read hangs, the event loop goes round: a timer fires again and again.
    EXPECT_LT(longestGapBetweenTicks(), 1000);
    EXPECT_TRUE(app->busyState().busy());
    EXPECT_TRUE(progress().isVisible());

    stopButton()->click();
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_FALSE(progress().isVisible());
    EXPECT_EQ(resultRows()->rowCount(), 2);
    EXPECT_EQ(scanStatusLabel()->text(), "Scan Finished");
    for (const QWidget* command : scanCommands()) {
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    }
    // The read comes back late: its folder's files are never shown.
    ASSERT_TRUE(release(*gate));
    EXPECT_EQ(resultRows()->rowCount(), 2);
    EXPECT_EQ(counters().scannedCount, 2);
    for (const DuplicateRow& rec : app->results().rows()) {
        EXPECT_TRUE(rec.path().starts_with(dir("A/"))) << rec.path();
    }
}

// The time in the counts line is read from the clock, whatever holds up the walk.
TEST_F(ScanDriverTest, TheScanTimeIsReadFromTheClock) {
    write("A/a", "1");
    openFolderPage();
    list({dir("A")});
    // The driver's clock is replaced, so the elapsed time shown depends only on `now`. Advancing
    // it by 3725 s (1 h, 2 min, 5 s) must show up as "1:02:05".
    ScanDriver::Clock::time_point now{};
    app->scanDriver().clock = [&now] { return now; };
    const std::shared_ptr<Gate> gate = holdBeforeFolder(1);
    startScan(CompareMode::Size);
    ASSERT_TRUE(untilHeldAt(*gate));
    now += std::chrono::seconds(3725);
    // Waits up to 60000 ms for the counts label to refresh while the walk is still held, so the
    // time comes from the clock and not from walk progress.
    ASSERT_TRUE(processUntil(
        [this] { return progressLabel("countsLabel")->text().endsWith(QStringLiteral("1:02:05")); },
        60000))
        << progressLabel("countsLabel")->text().toStdString();
    // Opening the gate lets the walk finish, so no thread is left blocked when the fixture is torn
    // down.
    gate->open();
    ASSERT_TRUE(waitUntilIdle());
}

// Out of memory in the second folder: the scan ends there, and what it found is listed.
TEST_F(ScanDriverTest, AScanThatCannotGoOnListsWhatItFoundAndSaysWhy) {
    write("A/x/n.txt", "1");
    write("A/y/n.txt", "2");
    write("B/n.txt", "3");
    openFolderPage();
    list({dir("A"), dir("B")});
    // The hook throws std::bad_alloc once B has been listed. The two n.txt files in A share a
    // name, so Name mode has already found them as 2 rows.
    app->scanDriver().testHooks.afterListing = [this](const std::string& folder) {
        if (folder == dir("B") + "/") {
            throw std::bad_alloc();
        }
    };
    boxes->answers = {Button::Ok};
    scan(CompareMode::Name);
    EXPECT_EQ(counters().scannedCount, 2);
    EXPECT_EQ(resultRows()->rowCount(), 2);
    for (const DuplicateRow& rec : app->results().rows()) {
        EXPECT_TRUE(rec.path().starts_with(dir("A/"))) << rec.path();
    }
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "The scan could not go on: there is not enough memory. The "
                                    "duplicates found so far are listed.");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(scanStatusLabel()->text(), "Scan Finished");
    EXPECT_FALSE(find<ProgressWindow>("progressWindow").isVisible());
    EXPECT_FALSE(app->busyState().busy());
    for (const QWidget* command : scanCommands()) {
        EXPECT_TRUE(command->isEnabled()) << command->objectName().toStdString();
    }
}

TEST_F(ScanDriverTest, ListedFoldersAreWalkedOnceByWholeComponents) {
    write("x/a", "1");
    write("x/b", "2");
    write("data/f1", "3");
    write("database/f2", "4");
    write("n/m/f3", "5");
    write("n/f4", "6");
    openFolderPage();
    // The same folder twice, a prefix that is no parent, a nested folder listed first.
    dropFolders({dir("x"), dir("x") + "/", dir("data"), dir("n/m"), dir("n")});
    list({dir("database")});
    ASSERT_EQ(page().folderRows().size(), 6u);
    scan(CompareMode::Name);
    EXPECT_EQ(counters().scannedCount, 6);
    EXPECT_EQ(counters().filesSeen, 6);
}

// skipHiddenFiles starts true, so of h's two files only the visible one is scanned. Only Save
// changes what the next scan uses; a cancelled or still-open dialog does not.
TEST_F(ScanDriverTest, HiddenFilesFollowTheSavedOptionOnly) {
    write("h/.hidden", "1");
    write("h/shown", "2");
    ASSERT_TRUE(app->settings().values().options.skipHiddenFiles);
    openFolderPage();
    list({dir("h")});
    scan(CompareMode::Size);
    EXPECT_EQ(counters().scannedCount, 1);

    // Unticked and cancelled: the scan and the settings file keep the saved option.
    activateMainWindow();
    openSettings();
    skipHiddenFilesCheck()->setChecked(false);
    settingsButton("cancelButton")->click();
    activateMainWindow();
    openFolderPage();
    scan(CompareMode::Size);
    EXPECT_EQ(counters().scannedCount, 1);
    EXPECT_TRUE(app->settings().values().options.skipHiddenFiles);

    // Left unticked in an open dialog, unsaved: still the saved option.
    activateMainWindow();
    openSettings();
    skipHiddenFilesCheck()->setChecked(false);
    activateMainWindow();
    openFolderPage();
    scan(CompareMode::Size);
    EXPECT_EQ(counters().scannedCount, 1);

    // Saved: now it counts.
    activateMainWindow();
    openSettings();
    skipHiddenFilesCheck()->setChecked(false);
    settingsButton("saveButton")->click();
    activateMainWindow();
    openFolderPage();
    scan(CompareMode::Size);
    EXPECT_EQ(counters().scannedCount, 2);
    EXPECT_FALSE(app->settings().values().options.skipHiddenFiles);
}

// The settings dialog is left open while a scan starts. During the scan its Save button is
// disabled, and an options change made mid-scan must not reach the running walk.
TEST_F(ScanDriverTest, ASettingsDialogLeftOpenCannotBeSavedDuringAScan) {
    write("p/a.txt", "1");
    write("q/a.txt", "22");
    write("q/.h.txt", "1");
    openSettings();
    activateMainWindow();
    openFolderPage();
    list({dir("p"), dir("q")});
    startScan(CompareMode::Size);
    EXPECT_FALSE(settingsButton("saveButton")->isEnabled());
    skipHiddenFilesCheck()->setChecked(false);
    settingsButton("saveButton")->click(); // a disabled button takes no click
    // Changing the stored mode mid-scan does not change the running walk, whose summary still
    // reads Size.
    app->settings().change([&](StoredSettings& s) { s.options.compareMode = CompareMode::Name; });
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(settingsButton("saveButton")->isEnabled());
    EXPECT_TRUE(settings().isVisible()) << "a refused Save leaves the dialog open";
    EXPECT_TRUE(app->settings().values().options.skipHiddenFiles);
    // The walk kept to the options it started with.
    EXPECT_EQ(counters().scannedCount, 2);
    EXPECT_EQ(counters().duplicateCount, 0);
    EXPECT_TRUE(scanSummaryLabel()->text().startsWith("Compare Mode: Size  "));
}

TEST_F(ScanDriverTest, ADroppedLinkToAFolderIsScannedThroughTheLink) {
    write("real/a", "same");
    write("real/b", "same");
    std::filesystem::create_directory_symlink(dir("real"), dir("link"));
    openFolderPage();
    dropFolders({dir("link")});
    ASSERT_EQ(page().folderRows(), std::vector<std::string>{dir("link")});
    scan(CompareMode::Crc);
    EXPECT_EQ(counters().duplicateCount, 2);
    // Result paths go through the link as dropped, not through its target.
    EXPECT_EQ(cell(0, 2), QString::fromStdString(dir("link") + "/"));
}

TEST_F(ScanDriverTest, ModeAndSpeedComeFromThePageAndAScanWithoutDuplicates) {
    write("u/a", "1");
    write("u/b", "22");
    // With showChart off, the chart window stays hidden but is still fed the counts.
    app->settings().change([&](StoredSettings& s) { s.flags.showChart = false; });
    openFolderPage();
    list({dir("u")});
    startScan(CompareMode::CrcSampling, ScanSpeed::Fast);
    EXPECT_EQ(progressLabel("modeLabel")->text(),
              "Compare Mode : CRC Sampling    Scan Speed : Fast");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(app->settings().values().options.compareMode, CompareMode::CrcSampling);
    EXPECT_EQ(app->settings().values().options.scanSpeed, ScanSpeed::Fast);
    EXPECT_EQ(scanSummaryLabel()->text(),
              "Compare Mode: CRC Sampling         Scanned Files: 2      "
              "Duplicate Files: 0      Groups: 0");
    EXPECT_EQ(resultRows()->rowCount(), 0);
    EXPECT_EQ(main().statusText(), "0 Objects");
    // The batch buttons are enabled again even when the scan found no rows.
    EXPECT_TRUE(child<QPushButton>(main(), "batchSelectButton")->isEnabled());
    EXPECT_TRUE(child<QPushButton>(main(), "batchResolveButton")->isEnabled());
    // Not shown, but fed: "Charts" shows this scan.
    EXPECT_FALSE(find<ScanChartWindow>("scanChartWindow").isVisible());
    EXPECT_EQ(chartCounts()->text(), "2 files scanned\r\n0 files duplicate");

    activateMainWindow();
    openFolderPage();
    startScan(CompareMode::NameSize, ScanSpeed::Slow);
    EXPECT_EQ(progressLabel("modeLabel")->text(), "Compare Mode : Name+Size    Scan Speed : Slow");
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(app->settings().values().options.scanSpeed, ScanSpeed::Slow);
}

TEST_F(ScanDriverTest, NoScanWhileAnotherLongOperationRuns) {
    write("u/a", "1");
    openFolderPage();
    list({dir("u")});
    {
        // The guard marks another long operation as running. It goes out of scope before the
        // checks, so only the click sees the busy state.
        BusyGuard other(app->busyState());
        pageButton("scanButton")->click();
    }
    EXPECT_TRUE(find<ScanFoldersDialog>("scanFoldersDialog").isVisible());
    EXPECT_TRUE(scanStatusLabel()->text().isEmpty());
    EXPECT_EQ(counters().filesSeen, 0);
}

// The scan ends at once with what it found, however long its thread takes to follow.
TEST_F(ScanDriverTest, ExitConfirmedDuringAScanEndsTheScanAndThenTheProgram) {
    for (int i = 0; i < 5; ++i) {
        write("A/s" + std::to_string(i) + "/f", "x");
    }
    openFolderPage();
    list({dir("A")});
    const std::shared_ptr<Gate> gate = holdBeforeFolder(3);
    startScan(CompareMode::Size);
    ASSERT_TRUE(untilHeldAt(*gate));
    boxes->answers = {Button::Yes};
    main().close();
    EXPECT_EQ(counters().filesSeen, 1);
    EXPECT_EQ(scanStatusLabel()->text(), "Scan Finished");
    EXPECT_TRUE(processUntil([this] { return !main().isVisible(); }));
    // After exit, no checksum worker may remain.
    EXPECT_EQ(app->checksumWorker(), nullptr);
    // Size is sixth in the page's combo, so its number is 6, and that is the value found in the
    // stored "cmpMode" setting.
    EXPECT_EQ(stored("cmpMode"), "6");
}

} // namespace

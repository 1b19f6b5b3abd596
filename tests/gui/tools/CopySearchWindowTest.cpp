#include "gui/tools/CopySearchWindow.h"

#include "core/platform/DosDateTime.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/PathEdit.h"
#include "gui/platform/PathRows.h"
#include "gui/platform/SearchAnimation.h"
#include "gui/results/ScanChartWindow.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/Drops.h"
#include "gui/support/ToolsFixture.h"
#include "gui/tools/CrcCompareWindow.h"
#include "support/TestFiles.h"

#include <QDate>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <atomic>
#include <chrono>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <utime.h>

namespace {

namespace fs = std::filesystem;
using Button = Dialogs::Button;

class CopySearchWindowTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        startTools();
        showAndActivate("copySearchAction", &tool());
    }

    CopySearchWindow& tool() { return find<CopySearchWindow>("copySearchWindow"); }
    ProgressWindow& progress() { return find<ProgressWindow>("progressWindow"); }

    QPushButton* button(const char* name) { return child<QPushButton>(tool(), name); }
    QToolButton* fileBrowseButton() { return child<QToolButton>(tool(), "fileBrowseButton"); }
    PathEdit* fileEdit() { return child<PathEdit>(tool(), "fileEdit"); }
    QTreeWidget* folderView() { return child<QTreeWidget>(tool(), "folderView"); }
    QTreeWidget* copyView() { return child<QTreeWidget>(tool(), "copyView"); }
    QLabel* statusPanel() { return child<QLabel>(tool(), "statusPanel"); }
    QLabel* progressLabel(const char* name) { return child<QLabel>(progress(), name); }
    void stop() { child<QPushButton>(progress(), "stopButton")->click(); }

    void listFolders(const std::vector<std::string>& folders) {
        for (const std::string& folder : folders) {
            boxes->folders.push_back(QString::fromStdString(folder));
            button("addFolderButton")->click();
        }
    }
    void choose(const std::string& path) {
        files->files.push_back(QString::fromStdString(path));
        fileBrowseButton()->click();
    }
    // The radio buttons are in the order of the modes' numbers.
    QRadioButton* radio(CopySearchMode mode) {
        const char* names[] = {"crcModeRadio", "nameCrcModeRadio", "nameModeRadio", "sizeModeRadio",
                               "nameSizeModeRadio"};
        return child<QRadioButton>(tool(), names[static_cast<size_t>(mode) - 1]);
    }
    // Presses "Start", which starts the search on its own thread and returns; until the
    // event loop runs again, the windows show the search as running.
    void startSearch(CopySearchMode mode) {
        radio(mode)->setChecked(true);
        button("startButton")->click();
    }
    void doubleClickCopy(int row) {
        doubleClickAt(copyView()->viewport(),
                      copyView()->visualItemRect(copyView()->topLevelItem(row)).center());
    }
    void search(CopySearchMode mode) {
        startSearch(mode);
        ASSERT_TRUE(waitUntilIdle());
    }
    // Holds the search's thread before it asks for the checksum of `path`.
    std::shared_ptr<Gate> holdBeforeChecksumOf(const std::string& path) {
        std::shared_ptr<Gate> gate = newGate();
        tool().testHooks.beforeChecksum = passAt(gate, path);
        return gate;
    }
    // Holds the search's thread once `folder` is listed.
    std::shared_ptr<Gate> holdAfterListing(const std::string& folder) {
        std::shared_ptr<Gate> gate = newGate();
        tool().testHooks.walk.afterListing = passAt(gate, folder);
        return gate;
    }
    // Two copies of t/target in a, one in b; the search by CRC is held once b is listed.
    std::shared_ptr<Gate> startSearchHeldAtSecondFolder() {
        write("t/target", "same");
        write("a/copy1", "same");
        write("a/copy2", "same");
        write("b/copy3", "same");
        choose(dir("t/target"));
        listFolders({dir("a"), dir("b")});
        std::shared_ptr<Gate> gate = holdAfterListing(dir("b/"));
        startSearch(CopySearchMode::Crc);
        return gate;
    }
    // Stop lists the two copies found in a; the read of b comes back late, and the copy in it
    // is never shown.
    void stopAtTheSecondFolder(Gate& gate) {
        stop();
        EXPECT_EQ(hits(), (std::vector<std::string>{"a/copy1", "a/copy2"}));
        EXPECT_EQ(statusPanel()->text(), "Scan finished , 2 found");
        expectIdle();
        ASSERT_TRUE(release(gate));
        EXPECT_EQ(hits(), (std::vector<std::string>{"a/copy1", "a/copy2"}));
        EXPECT_EQ(statusPanel()->text(), "Scan finished , 2 found");
        expectIdle();
    }
    // The hits' paths below the tree, in list order.
    std::vector<std::string> hits() {
        std::vector<std::string> paths;
        const std::string tree = dir("");
        for (const std::string& path : pathRows(copyView())) {
            paths.push_back(path.substr(tree.size()));
        }
        std::sort(paths.begin(), paths.end());
        return paths;
    }
    std::vector<QWidget*> searchControls() {
        std::vector<QWidget*> controls;
        for (const char* name :
             {"fileEdit", "fileBrowseButton", "crcModeRadio", "nameCrcModeRadio", "nameModeRadio",
              "sizeModeRadio", "nameSizeModeRadio", "deleteFolderButton", "addFolderButton",
              "clearButton", "folderView", "startButton"}) {
            controls.push_back(child<QWidget>(tool(), name));
        }
        return controls;
    }
    void expectIdle() {
        EXPECT_FALSE(app->busyState().busy());
        EXPECT_FALSE(progress().isVisible());
        EXPECT_EQ(child<QProgressBar>(tool(), "progressBar")->value(), 0);
        for (const QWidget* control : searchControls()) {
            EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
        }
    }
    QStringList folderTexts() {
        QStringList texts;
        for (int i = 0; i < folderView()->topLevelItemCount(); ++i) {
            texts << folderView()->topLevelItem(i)->text(0);
        }
        return texts;
    }
};

TEST_F(CopySearchWindowTest, WindowControlsAndTheToolsMenu) {
    CopySearchWindow& t = tool();
    EXPECT_EQ(t.windowTitle(), "Duplicate File Search Tool");
    const QLabel* fileLabel = child<QLabel>(t, "fileLabel");
    const QLabel* scopeLabel = child<QLabel>(t, "scopeLabel");
    const QLabel* modeLabel = child<QLabel>(t, "modeLabel");
    EXPECT_EQ(fileLabel->text(), "Select a File:");
    EXPECT_EQ(scopeLabel->text(), "Search Scope:");
    EXPECT_EQ(modeLabel->text(), "Search Mode:");
    for (const QLabel* label : {modeLabel, fileLabel, scopeLabel}) {
        EXPECT_TRUE(label->font().bold());
    }
    EXPECT_TRUE(fileBrowseButton()->text().isEmpty());
    EXPECT_FALSE(fileBrowseButton()->icon().isNull());
    EXPECT_EQ(button("addFolderButton")->text(), "Add Folder");
    EXPECT_EQ(button("deleteFolderButton")->text(), "Delete Folder");
    EXPECT_EQ(button("clearButton")->text(), "Clear");
    EXPECT_EQ(button("startButton")->text(), "Start");
    const std::pair<CopySearchMode, QString> modes[] = {{CopySearchMode::Crc, "CRC"},
                                                        {CopySearchMode::NameCrc, "Name+CRC"},
                                                        {CopySearchMode::Name, "Name"},
                                                        {CopySearchMode::Size, "Size"},
                                                        {CopySearchMode::NameSize, "Name+Size"}};
    for (const auto& [mode, text] : modes) {
        EXPECT_EQ(radio(mode)->text(), text);
        EXPECT_EQ(radio(mode)->isChecked(), mode == CopySearchMode::NameCrc);
    }
    const QTreeWidgetItem* header = copyView()->headerItem();
    EXPECT_EQ(header->text(0), "Name");
    EXPECT_EQ(header->text(1), "Path");
    EXPECT_EQ(header->text(2), "Size");
    EXPECT_EQ(header->text(3), "Modified");
    EXPECT_TRUE(statusPanel()->text().isEmpty());

    child<QAction>(*app->mainWindow(), "crcCompareAction")->trigger();
    EXPECT_TRUE(
        processUntil([this] { return find<CrcCompareWindow>("crcCompareWindow").isVisible(); }));
    t.close();
    child<QAction>(*app->mainWindow(), "copySearchAction")->trigger();
    EXPECT_TRUE(processUntil([this] { return tool().isVisible(); }));
}

TEST_F(CopySearchWindowTest, StartSaysWhatIsMissing) {
    write("a/x", "x");
    files->answers = {Button::Ok, Button::Ok, Button::Ok};
    fileEdit()->setText("   ");
    button("startButton")->click();
    fileEdit()->setText(QString::fromStdString(dir("a/x")));
    button("startButton")->click();
    listFolders({dir("a")});
    fileEdit()->setText(QString::fromStdString(" " + dir("a/missing")));
    search(CopySearchMode::Size);
    EXPECT_EQ(boxTexts(), (QStringList{"Please select a file", "Please select a folder",
                                       QString::fromStdString("File  " + dir("a/missing") +
                                                              " does not exist")}));
    EXPECT_EQ(copyView()->topLevelItemCount(), 0);
    EXPECT_TRUE(statusPanel()->text().isEmpty());

    // "Name" mode searches by the name alone.
    write("a/b/missing", "m");
    search(CopySearchMode::Name);
    EXPECT_EQ(boxTexts().size(), 3);
    EXPECT_EQ(hits(), (std::vector<std::string>{"a/b/missing"}));
    EXPECT_EQ(statusPanel()->text(), "Scan finished , 1 found");
}

TEST_F(CopySearchWindowTest, EachModeListsItsHitsWithTheirTexts) {
    const std::string content = randomBytes(3000, 1);
    write("t/target.bin", content);
    write("a/copy.bin", content);
    write("a/target.bin", content);
    write("a/b/target.bin", randomBytes(3000, 2)); // same size and name, other content
    write("a/twin.bin", crcTwin(content, 10));     // same CRC-32, other content
    write("c/target.bin", "short");                // same name, other size
    fs::create_hard_link(dir("t/target.bin"), dir("a/hard.bin")); // the target itself
    // A known modification time: 2021-03-04 05:06:08 local.
    struct tm when {};
    when.tm_year = 121;
    when.tm_mon = 2;
    when.tm_mday = 4;
    when.tm_hour = 5;
    when.tm_min = 6;
    when.tm_sec = 8;
    when.tm_isdst = -1;
    const time_t mtime = mktime(&when);
    const utimbuf times{mtime, mtime};
    ASSERT_EQ(utime(dir("a/target.bin").c_str(), &times), 0);

    fs::create_directories(dir("x"));
    choose(dir("x/../t/target.bin")); // the chosen file by another spelling
    listFolders({dir("a"), dir("c"), dir("t")});
    const std::vector<std::pair<CopySearchMode, std::vector<std::string>>> cases = {
        {CopySearchMode::Crc, {"a/copy.bin", "a/target.bin"}},
        {CopySearchMode::NameCrc, {"a/target.bin"}},
        {CopySearchMode::Name, {"a/b/target.bin", "a/target.bin", "c/target.bin"}},
        {CopySearchMode::Size, {"a/b/target.bin", "a/copy.bin", "a/target.bin", "a/twin.bin"}},
        {CopySearchMode::NameSize, {"a/b/target.bin", "a/target.bin"}},
    };
    for (const auto& [mode, expected] : cases) {
        SCOPED_TRACE(mode);
        startSearch(mode);
        EXPECT_TRUE(app->busyState().busy());
        EXPECT_TRUE(progress().isVisible());
        for (const QWidget* control : searchControls()) {
            EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
        }
        EXPECT_TRUE(copyView()->isEnabled());
        ASSERT_TRUE(waitUntilIdle());
        EXPECT_EQ(hits(), expected);
        EXPECT_EQ(statusPanel()->text(),
                  "Scan finished , " + QString::number(expected.size()) + " found");
        EXPECT_EQ(progressLabel("modeLabel")->text(), "Compare Mode : " + radio(mode)->text());
        expectIdle();
    }
    EXPECT_TRUE(boxTexts().isEmpty());

    // The row of a/target.bin in "Name+Size" mode (date only), then in "Name+CRC" mode.
    const auto rowOf = [this](const std::string& path) -> const QTreeWidgetItem* {
        for (int i = 0; i < copyView()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = copyView()->topLevelItem(i);
            if (item->text(1) + item->text(0) == QString::fromStdString(path)) {
                return item;
            }
        }
        return nullptr;
    };
    const QTreeWidgetItem* row = rowOf(dir("a/target.bin"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(2), "2.93 KB ");
    EXPECT_EQ(row->text(3), QLocale().toString(QDate(2021, 3, 4), QLocale::ShortFormat));
    search(CopySearchMode::NameCrc);
    row = rowOf(dir("a/target.bin"));
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text(3), dosDateTimeText(dosDateTimeOfFileTime(mtime)));
    EXPECT_NE(row->text(3), QLocale().toString(QDate(2021, 3, 4), QLocale::ShortFormat));

    // A double click shows the hit in the file manager, or tells that not even its folder
    // opened.
    doubleClickCopy(0);
    EXPECT_EQ(desktop->revealedFiles, (std::vector<std::string>{dir("a/target.bin")}));
    EXPECT_TRUE(boxTexts().isEmpty());
    desktop->fails = true;
    files->answers = {Dialogs::Button::Ok};
    doubleClickCopy(0);
    EXPECT_EQ(boxTexts(), QStringList{"Could not open " + QString::fromStdString(dir("a/")) + "."});
}

TEST_F(CopySearchWindowTest, AnUnreadableTargetHasNoCopies) {
    write("a/empty1", "");
    write("a/empty2", "");
    fileEdit()->setText("/proc/self/mem"); // a regular file of size 0 that reads fail on
    listFolders({dir("a")});
    files->answers = {Button::Ok};
    search(CopySearchMode::Crc);
    EXPECT_EQ(boxTexts(),
              QStringList{"File /proc/self/mem could not be read: " +
                          QString::fromStdString(std::generic_category().message(EIO))});
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(statusPanel()->text(), "Scan finished , 0 found");
    expectIdle();
    // Without reading, "Size" mode lists every file of its size.
    search(CopySearchMode::Size);
    EXPECT_EQ(hits(), (std::vector<std::string>{"a/empty1", "a/empty2"}));
}

TEST_F(CopySearchWindowTest, StopDuringTheTargetsChecksumWalksNoFolder) {
    write("t/target", "same");
    write("a/target", "same");
    choose(dir("t/target"));
    listFolders({dir("a")});
    std::atomic<int> listed = 0;
    tool().testHooks.walk.afterListing = [&listed](const std::string&) { ++listed; };
    const std::shared_ptr<Gate> gate = holdBeforeChecksumOf(dir("t/target"));
    startSearch(CopySearchMode::NameCrc);
    ASSERT_TRUE(untilHeldAt(*gate));
    EXPECT_EQ(progressLabel("statusPanel")->text(),
              QString::fromStdString("Scanning " + dir("t/target") + "  CRC"));
    stop();
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(statusPanel()->text(), "Scan finished , 0 found");
    expectIdle();
    // The thread let go reads no folder.
    ASSERT_TRUE(release(*gate));
    EXPECT_EQ(listed, 0);
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(statusPanel()->text(), "Scan finished , 0 found");
}

TEST_F(CopySearchWindowTest, StopDuringACandidatesJobListsNothingFromIt) {
    const std::string content = randomBytes(3000, 3);
    write("t/target", content);
    write("a/copy", content);
    write("b/copy", content);
    choose(dir("t/target"));
    listFolders({dir("a"), dir("b")});
    std::mutex lock;
    std::vector<std::string> listed;
    tool().testHooks.walk.afterListing = [&](const std::string& folder) {
        const std::lock_guard guard(lock);
        listed.push_back(folder);
    };
    const std::shared_ptr<Gate> gate = holdBeforeChecksumOf(dir("a/copy"));
    startSearch(CopySearchMode::Crc);
    const QString getting = QString::fromStdString("Getting " + dir("a/copy") + "  CRC");
    ASSERT_TRUE(
        processUntil([&] { return gate->reached() && statusPanel()->text() == getting; }, 60000));
    stop();
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(statusPanel()->text(), "Scan finished , 0 found");
    expectIdle();
    // The job asked for after the stop lists nothing, and no further folder is read.
    ASSERT_TRUE(release(*gate));
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(listed, std::vector<std::string>{dir("a/")});
    // Started again, the search runs to its end.
    tool().testHooks = {};
    search(CopySearchMode::Crc);
    EXPECT_EQ(hits(), (std::vector<std::string>{"a/copy", "b/copy"}));
}

// Stop lists what the thread found before it, also what the window has not heard of yet.
TEST_F(CopySearchWindowTest, StopListsEveryCopyFoundSoFar) {
    const std::shared_ptr<Gate> gate = startSearchHeldAtSecondFolder();
    // Waited for without running the event loop: the copies' update is still on its way.
    ASSERT_TRUE(gate->waitUntilReached(std::chrono::seconds(60)));
    EXPECT_TRUE(hits().empty());
    stopAtTheSecondFolder(*gate);
}

// A folder whose reading hangs holds up neither the windows nor Stop: the windows are
// repainted and take input all along, and Stop ends the search at once with what it found.
TEST_F(CopySearchWindowTest, AHungFolderReadHoldsUpNeitherTheWindowsNorStop) {
    const std::shared_ptr<Gate> gate = startSearchHeldAtSecondFolder();
    ASSERT_TRUE(untilHeldAt(*gate));
    // While the read hangs, the event loop goes round: a timer fires again and again.
    EXPECT_LT(longestGapBetweenTicks(), 1000);
    EXPECT_TRUE(app->busyState().busy());
    EXPECT_TRUE(progress().isVisible());

    stopAtTheSecondFolder(*gate);
}

// The box holds the search where the error was met until it is answered: what was found
// before is listed, nothing after has been looked at.
TEST_F(CopySearchWindowTest, AFolderErrorIsReportedAndTheWindowIsGivenBack) {
    write("a/target", "1");
    write("bad/target", "2");
    write("c/target", "3");
    std::atomic<bool> cListed = false;
    tool().testHooks.walk.afterListing = [&](const std::string& folder) {
        if (folder == dir("bad/")) {
            throw std::system_error(EACCES, std::generic_category());
        }
        if (folder == dir("c/")) {
            cListed = true;
        }
    };
    fileEdit()->setText("target");
    listFolders({dir("a"), dir("bad"), dir("c")});
    files->answers = {Button::Ok};
    bool held = false;
    files->whileShown = [&] {
        held = true;
        EXPECT_EQ(hits(), (std::vector<std::string>{"a/target"}));
        EXPECT_TRUE(app->busyState().busy());
        EXPECT_TRUE(progress().isVisible());
        EXPECT_FALSE(cListed.load()) << "the search waits for the answer";
    };
    search(CopySearchMode::Name);
    EXPECT_TRUE(held);
    EXPECT_EQ(boxTexts(), QStringList{QString::fromStdString(
                              std::generic_category().message(EACCES) + " " + dir("bad/"))});
    EXPECT_EQ(hits(), (std::vector<std::string>{"a/target", "c/target"}));
    EXPECT_EQ(statusPanel()->text(), "Scan finished , 2 found");
    expectIdle();
}

// Out of memory is no error of one folder: the search ends there, and what it found is listed.
TEST_F(CopySearchWindowTest, ASearchThatCannotGoOnListsWhatItFoundAndSaysWhy) {
    write("a/target", "1");
    write("bad/target", "2");
    write("c/target", "3");
    tool().testHooks.walk.afterListing = [this](const std::string& folder) {
        if (folder == dir("bad/")) {
            throw std::bad_alloc();
        }
    };
    fileEdit()->setText("target");
    listFolders({dir("a"), dir("bad"), dir("c")});
    files->answers = {Button::Ok};
    search(CopySearchMode::Name);
    EXPECT_EQ(boxTexts(), QStringList{"The search could not go on: there is not enough memory. "
                                      "The copies found so far are listed."});
    EXPECT_EQ(hits(), (std::vector<std::string>{"a/target"}));
    EXPECT_EQ(statusPanel()->text(), "Scan finished , 1 found");
    expectIdle();
}

TEST_F(CopySearchWindowTest, CancelledDialogsChangeNothing) {
    write("a/target", "x");
    write("a/copy", "x");
    choose(dir("a/target"));
    listFolders({dir("a")});
    search(CopySearchMode::Crc);
    ASSERT_EQ(hits().size(), 1u);

    files->files.push_back(std::nullopt);
    fileBrowseButton()->click();
    boxes->folders.push_back(std::nullopt);
    button("addFolderButton")->click();
    EXPECT_EQ(fileEdit()->path(), dir("a/target"));
    EXPECT_EQ(hits().size(), 1u);
    EXPECT_EQ(folderTexts(), QStringList{QString::fromStdString(dir("a/"))});
    EXPECT_EQ(files->fileTitles.size(), 2u);
    EXPECT_EQ(boxes->browserTitles.back(), "Please specify a directory");

    // A name that cannot be opened is taken, and the hits stay.
    choose(dir("a/none"));
    EXPECT_EQ(fileEdit()->path(), dir("a/none"));
    EXPECT_EQ(hits().size(), 1u);
    // A file that can be opened empties the hits.
    choose(dir("a/copy"));
    EXPECT_EQ(fileEdit()->path(), dir("a/copy"));
    EXPECT_TRUE(hits().empty());
}

// A folder's name in a question hides nothing: a line break shows as its code, as in the list.
TEST_F(CopySearchWindowTest, ControlCharactersInFolderNamesShowVisiblyInQuestions) {
    std::filesystem::create_directories(dir("new\nline/sub/deeper"));
    const std::string shown = dir("new") + "<U+000A>line/";
    files->answers = {Button::No, Button::No};
    listFolders({dir("new\nline/sub"), dir("new\nline"), dir("new\nline/sub/deeper")});
    EXPECT_EQ(
        boxTexts(),
        (QStringList{QString::fromStdString("Folder \"" + shown + "sub/\" exists  in \"" + shown +
                                            "\"\r\n ,Are you sure to select Folder \"" + shown +
                                            "\" instead of the  \"" + shown + "sub/\" ?"),
                     QString::fromStdString("Folder \"" + shown + "sub/deeper/\" exists  in \"" +
                                            shown + "sub/\"\r\n ,Are you sure to select Folder \"" +
                                            shown + "sub/deeper/\" instead of the entine \"" +
                                            shown + "sub/\" ?")}));
}

TEST_F(CopySearchWindowTest, BrowsedFoldersFollowTheNestingRules) {
    listFolders({"/a", "/a"});
    EXPECT_EQ(app->mainWindow()->statusText(), "This folder is already selected!");
    EXPECT_EQ(folderTexts(), QStringList{"/a/"});

    files->answers = {Button::No, Button::Yes};
    listFolders({"/a/b", "/a/b"});
    ASSERT_EQ(boxTexts().size(), 2);
    EXPECT_EQ(boxTexts()[0], "Folder \"/a/b/\" exists  in \"/a/\"\r\n ,Are you sure to select "
                             "Folder \"/a/b/\" instead of the entine \"/a/\" ?");
    EXPECT_EQ(files->shown[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(folderTexts(), QStringList{"/a/b/"});

    files->answers = {Button::Yes};
    listFolders({"/c", "/"});
    EXPECT_EQ(boxTexts().last(), "Folder \"/a/b/, /c/\" exists  in \"/\"\r\n ,Are you sure to "
                                 "select Folder \"/\" instead of the  \"/a/b/, /c/\" ?");
    EXPECT_EQ(folderTexts(), QStringList{"/"});

    button("deleteFolderButton")->click(); // no selection
    EXPECT_EQ(folderTexts().size(), 1);
    folderView()->setCurrentItem(folderView()->topLevelItem(0));
    button("deleteFolderButton")->click();
    EXPECT_TRUE(folderTexts().isEmpty());
    listFolders({"/e", "/f"});
    button("clearButton")->click();
    EXPECT_TRUE(folderTexts().isEmpty());
    EXPECT_EQ(boxTexts().size(), 3);
}

// Unlike the folder page's list, this one passes the selection on to the next row, and the
// right button opens no menu.
TEST_F(CopySearchWindowTest, DeleteFolderPassesTheSelectionOnAndRowsHaveNoMenu) {
    listFolders({"/a", "/b", "/c"});
    clickAt(folderView()->viewport(),
            folderView()->visualItemRect(folderView()->topLevelItem(1)).center(), Qt::RightButton);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    button("deleteFolderButton")->click();
    EXPECT_EQ(folderTexts(), (QStringList{"/a/", "/c/"}));
    button("deleteFolderButton")->click();
    EXPECT_EQ(folderTexts(), QStringList{"/a/"});
}

TEST_F(CopySearchWindowTest, DropsAreDecidedByTheChildUnderThePointer) {
    write("a/file1", "1");
    write("a/file2", "2");
    fs::create_directories(dir("b"));
    ASSERT_TRUE(dropFiles(fileEdit(), {dir("a/file1"), dir("b"), dir("a/file2")}));
    EXPECT_EQ(fileEdit()->path(), dir("a/file2"));
    ASSERT_TRUE(dropFiles(folderView()->viewport(), {dir("a/file1"), dir("b"), dir("b")}));
    EXPECT_EQ(folderTexts(), QStringList{QString::fromStdString(dir("b"))});
    ASSERT_TRUE(dropFiles(button("startButton"), {dir("a/file1"), dir("a")}));
    EXPECT_EQ(fileEdit()->path(), dir("a/file2"));
    EXPECT_EQ(folderTexts().size(), 1);
    // A dropped folder is listed as dropped, beside a browsed one.
    listFolders({dir("a")});
    ASSERT_TRUE(dropFiles(folderView(), {dir("a")}));
    EXPECT_EQ(folderTexts(),
              (QStringList{QString::fromStdString(dir("b")), QString::fromStdString(dir("a/")),
                           QString::fromStdString(dir("a"))}));
    // The two rows lead to one folder: its files are listed once.
    fileEdit()->setText(QString::fromStdString(dir("elsewhere/file2")));
    search(CopySearchMode::Name);
    EXPECT_EQ(hits(), (std::vector<std::string>{"a/file2"}));
    EXPECT_TRUE(boxTexts().isEmpty());

    // While a search runs, nothing is taken.
    sparse("a/big", int64_t(64) << 20);
    sparse("b/big", int64_t(64) << 20);
    fileEdit()->setPath(dir("a/big"));
    startSearch(CopySearchMode::Crc);
    ASSERT_TRUE(dropFiles(fileEdit(), {dir("a/file1")}));
    ASSERT_TRUE(dropFiles(folderView(), {dir("")}));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(fileEdit()->path(), dir("a/big"));
    EXPECT_EQ(folderTexts().size(), 3);
    EXPECT_EQ(hits(), (std::vector<std::string>{"b/big"}));
}

TEST_F(CopySearchWindowTest, ARunningSearchHoldsTheApplicationsBusyState) {
    const std::string content = randomBytes(3000, 4);
    write("t/target", content);
    write("a/copy", content);
    choose(dir("t/target"));
    listFolders({dir("a")});
    // The charts of a scan, shown.
    ScanCounters scanned;
    scanned.scannedCount = 1;
    scanned.bytesSeen = 1;
    takeRowsAsScanned(scanned);
    find<ScanChartWindow>("scanChartWindow").show();
    CrcCompareWindow& compare = find<CrcCompareWindow>("crcCompareWindow");
    child<PathEdit>(compare, "firstFileEdit")->setPath(dir("t/target"));
    child<PathEdit>(compare, "secondFileEdit")->setPath(dir("a/copy"));
    const uint64_t jobsBefore = app->checksumSlot().jobId;
    const std::shared_ptr<Gate> gate = holdBeforeChecksumOf(dir("a/copy"));
    startSearch(CopySearchMode::Crc);
    ASSERT_TRUE(untilHeldAt(*gate));
    EXPECT_TRUE(app->busyState().busy());
    // Neither the compare tool nor a second search starts inside this one.
    child<QPushButton>(compare, "compareButton")->click();
    EXPECT_FALSE(button("startButton")->isEnabled());
    button("startButton")->click();
    // Closing the chart window leaves the progress window of the running search.
    child<QPushButton>(find<ScanChartWindow>("scanChartWindow"), "closeButton")->click();
    EXPECT_TRUE(progress().isVisible());
    gate->open();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(app->checksumSlot().jobId - jobsBefore, 2u); // the target and the one copy
    EXPECT_TRUE(boxTexts().isEmpty());
    EXPECT_EQ(hits(), (std::vector<std::string>{"a/copy"}));
    expectIdle();
}

// The exit ends the search at once, and the program with it.
TEST_F(CopySearchWindowTest, AnExitConfirmedDuringASearchEndsItAndTheProgram) {
    const std::string content = randomBytes(3000, 5);
    write("t/target", content);
    write("a/copy", content);
    choose(dir("t/target"));
    listFolders({dir("a"), dir("b")});
    int closed = 0;
    QObject::connect(app->mainWindow(), &MainWindow::closed, [&closed] { ++closed; });
    const std::shared_ptr<Gate> gate = holdBeforeChecksumOf(dir("a/copy"));
    startSearch(CopySearchMode::Crc);
    ASSERT_TRUE(untilHeldAt(*gate));
    files->answers = {Button::Yes};
    app->mainWindow()->close();
    EXPECT_EQ(boxTexts(), QStringList{"Are you sure to exit? "});
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(app->checksumWorker(), nullptr);
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_FALSE(progress().isVisible());
    // The thread let go finds nothing more that is shown.
    ASSERT_TRUE(release(*gate));
    EXPECT_TRUE(hits().empty());
    EXPECT_EQ(closed, 1);
}

} // namespace

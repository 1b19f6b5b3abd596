#include "gui/platform/PathEdit.h"
#include "gui/results/ResultActions.h"
#include "gui/results/ResultWindow.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/BusyCommands.h"
#include "gui/support/HeldFileAction.h"
#include "gui/support/ToolsFixture.h"
#include "gui/tools/CopySearchWindow.h"
#include "gui/tools/CrcCompareWindow.h"
#include "gui/tools/LargestFilesWindow.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

namespace {

using Button = Dialogs::Button;

// Every window's commands that could start a long operation or change the result list, all
// enabled to begin with: a folder is listed, a scan and a largest-files walk are done, a
// result row is selected. Each test runs one long operation and looks at them meanwhile.
class BusyNoticeTest : public ToolsFixture {
protected:
    void SetUp() override {
        ToolsFixture::SetUp();
        startTools();
        child<QTimer>(*app->mainWindow(), "upgradeCheckTimer")
            ->stop(); // no check of its own meanwhile
        // Duplicates in the default mode, "Name+CRC(Exact)".
        write("a/one.txt", "same content");
        write("a/sub/one.txt", "same content");
        write("b/big.dat", std::string(1000, 'x'));
        openFolderPage();
        boxes->folders.push_back(QString::fromStdString(dir("")));
        child<QPushButton>(page(), "addButton")->click();
        child<QPushButton>(page(), "scanButton")->click();
        ASSERT_TRUE(waitUntilIdle());
        child<QAction>(*app->mainWindow(), "largestFilesAction")->trigger();
        boxes->folders.push_back(QString::fromStdString(dir("")));
        child<QPushButton>(largest(), "scanButton")->click();
        ASSERT_TRUE(waitUntilIdle());
        auto* fileView = child<QTreeWidget>(largest(), "fileView");
        ASSERT_EQ(fileView->topLevelItemCount(), 3);
        fileView->setCurrentItem(fileView->topLevelItem(0));
        selectFirstResultRow();
        ASSERT_EQ(commandsThatAre(false), "");
    }

    // The row menu's items are set for the selected row as the menu opens.
    void selectFirstResultRow() {
        child<QTableView>(result(), "resultView")->selectRow(0);
        auto* rowMenu = child<QMenu>(result(), "rowMenu");
        rowMenu->popup(QPoint(0, 0));
        rowMenu->hide();
    }

    FolderPage& page() { return find<FolderPage>("folderPage"); }
    ResultWindow& result() { return find<ResultWindow>("resultWindow"); }
    LargestFilesWindow& largest() { return find<LargestFilesWindow>("largestFilesWindow"); }
    CopySearchWindow& copySearch() { return find<CopySearchWindow>("copySearchWindow"); }
    CrcCompareWindow& crcCompare() { return find<CrcCompareWindow>("crcCompareWindow"); }

    std::string commandsThatAre(bool enabled) { return commandsInState(*app, enabled); }

    // What a probe found while the operation ran.
    struct Seen {
        bool probed = false;
        bool busy = false;
        std::string enabled;
    };
    void look(Seen& seen) {
        seen.probed = true;
        seen.busy = app->busyState().busy();
        seen.enabled = commandsThatAre(true);
    }
    // Moves a file to another file system with the file action that `start` begins, looking
    // at the commands while it asks and while its copy is held at a gate, as a disk that hangs
    // would hold it; then lets the copy go on.
    void moveLooking(FileActionWindowHost& host, const std::function<void()>& start) {
        const std::shared_ptr<Gate> gate = newGate();
        host.afterCopyPiece = [gate](int64_t, int64_t) { gate->pass(); };
        boxes->whileShown = [&] { look(asking); };
        HeldFileAction held(
            *gate, find<ProgressWindow>("progressWindow"), [&] { look(moving); },
            [gate] { gate->open(); });
        start();
        boxes->whileShown = {};
    }
    // Every command was disabled while the operation ran, and is back once it ended.
    void expectLockedThenBack(const Seen& seen) {
        ASSERT_TRUE(seen.probed);
        EXPECT_TRUE(seen.busy);
        EXPECT_EQ(seen.enabled, "");
        EXPECT_FALSE(app->busyState().busy());
        EXPECT_EQ(commandsThatAre(false), "");
    }

    Seen asking;                       // while a file action asks
    Seen moving;                       // while its file operation runs
    std::unique_ptr<TempFolder> other; // a folder on another file system, for the moves
};

TEST_F(BusyNoticeTest, ADuplicateScan) {
    openFolderPage();
    Seen seen;
    child<QPushButton>(page(), "scanButton")
        ->click(); // runs on until the event loop hears of its end
    look(seen);
    ASSERT_TRUE(waitUntilIdle());
    selectFirstResultRow(); // the new rows come unselected
    expectLockedThenBack(seen);
}

TEST_F(BusyNoticeTest, ACopySearchAndNothingLooksReadyThatIsNot) {
    showAndActivate("copySearchAction", &copySearch());
    files->files.push_back(QString::fromStdString(dir("a/one.txt")));
    child<QToolButton>(copySearch(), "fileBrowseButton")->click();
    boxes->folders.push_back(QString::fromStdString(dir("")));
    child<QPushButton>(copySearch(), "addFolderButton")->click();
    Seen seen;
    child<QPushButton>(copySearch(), "startButton")
        ->click(); // runs on until the event loop hears of its end
    look(seen);
    const bool scanLooksEnabled = child<QPushButton>(page(), "scanButton")->isEnabled();
    const bool batchLooksEnabled =
        child<QPushButton>(*app->mainWindow(), "batchSelectButton")->isEnabled() ||
        child<QPushButton>(*app->mainWindow(), "batchResolveButton")->isEnabled();
    ASSERT_TRUE(waitUntilIdle());
    expectLockedThenBack(seen);
    EXPECT_FALSE(scanLooksEnabled);
    EXPECT_FALSE(batchLooksEnabled);
}

TEST_F(BusyNoticeTest, ACrcCompare) {
    sparse("big1", int64_t(64) << 20);
    sparse("big2", int64_t(64) << 20);
    showAndActivate("crcCompareAction", &crcCompare());
    child<PathEdit>(crcCompare(), "firstFileEdit")->setPath(dir("big1"));
    child<PathEdit>(crcCompare(), "secondFileEdit")->setPath(dir("big2"));
    const std::shared_ptr<Gate> gate = newGate();
    crcCompare().afterChecksumHook = [gate](int fileNumber) {
        if (fileNumber == 1) {
            gate->pass();
        }
    };
    files->answers = {Button::Ok}; // the result
    child<QPushButton>(crcCompare(), "compareButton")->click();
    const QLabel* status = child<QLabel>(crcCompare(), "statusPanel");
    ASSERT_TRUE(
        processUntil([&] { return gate->reached() && status->text() == "Scanning File1"; }, 60000));
    Seen seen;
    look(seen);
    gate->open();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_TRUE(files->answers.empty());
    expectLockedThenBack(seen);
}

TEST_F(BusyNoticeTest, ALargestFilesWalk) {
    Seen seen;
    boxes->folders.push_back(QString::fromStdString(dir("")));
    child<QPushButton>(largest(), "scanButton")
        ->click(); // runs on until the event loop hears of its end
    look(seen);
    ASSERT_TRUE(waitUntilIdle());
    expectLockedThenBack(seen);
}

TEST_F(BusyNoticeTest, AFileActionOnAResultRow) {
    other = otherFileSystemFolder("ferrowind-busy");
    if (!other) {
        GTEST_SKIP() << "no second file system at hand (/dev/shm)";
    }
    boxes->folders.push_back(QString::fromStdString(other->path()));
    boxes->answers = {Button::Yes};
    moveLooking(app->resultActions().host,
                [this] { child<QAction>(result(), "moveToFolderAction")->trigger(); });
    expectLockedThenBack(asking);
    expectLockedThenBack(moving);
    EXPECT_EQ(namesIn(other->path()), std::vector<std::string>{"one.txt"});
}

TEST_F(BusyNoticeTest, AFileActionOnTheCheckedResultRows) {
    other = otherFileSystemFolder("ferrowind-busy");
    if (!other) {
        GTEST_SKIP() << "no second file system at hand (/dev/shm)";
    }
    app->results().checkAll();
    boxes->answers = {Button::YesToAll};
    moveLooking(app->resultActions().host,
                [this] { app->resultActions().moveCheckedToFolder(other->path()); });
    expectLockedThenBack(asking);
    expectLockedThenBack(moving);
    EXPECT_EQ(namesIn(other->path()), (std::vector<std::string>{"1one.txt", "one.txt"}));
}

TEST_F(BusyNoticeTest, AFileActionOnALargestFilesRow) {
    other = otherFileSystemFolder("ferrowind-busy");
    if (!other) {
        GTEST_SKIP() << "no second file system at hand (/dev/shm)";
    }
    boxes->folders.push_back(QString::fromStdString(other->path()));
    boxes->answers = {Button::Yes};
    moveLooking(largest().host, [this] { child<QAction>(largest(), "moveRowAction")->trigger(); });
    expectLockedThenBack(asking);
    expectLockedThenBack(moving);
    EXPECT_EQ(namesIn(other->path()), std::vector<std::string>{"big.dat"});
}

} // namespace

/*
 * Tests closing the main window. A close first asks a yes/no question, and "No" leaves everything
 * running. "Yes" raises the busy state's stop request, ends the checksum worker, then writes the
 * settings to the config folder. During a long operation held by a BusyGuard, the ending waits
 * until the guard is released. A window marked closeWithoutAsking closes with no question and no
 * save.
 */
#include "gui/main/MainWindow.h"
#include "gui/support/AppFixture.h"

#include <QAction>
#include <QEventLoop>
#include <QTimer>
#include <QToolButton>
#include <fstream>

namespace {

using Button = Dialogs::Button;

// The window is shown first because several checks read its visibility after a close.
class ExitTest : public AppFixture {
protected:
    void startShown() {
        start();
        app->mainWindow()->show();
    }
};

// "No" makes close() return false, emits no closed signal, keeps the worker and writes nothing. A
// later "Yes" then stores the changed compare mode, CrcSampling, as "5".
TEST_F(ExitTest, PromptAnsweredNoKeepsEverything) {
    startShown();
    int closed = 0;
    QObject::connect(app->mainWindow(), &MainWindow::closed, [&closed] { ++closed; });
    dialogs->answers = {Button::No};
    EXPECT_FALSE(app->mainWindow()->close());
    EXPECT_EQ(closed, 0);
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "Are you sure to exit? ");
    EXPECT_EQ(dialogs->shown[0].buttons, Dialogs::Buttons::YesNo);
    EXPECT_EQ(dialogs->shown[0].icon, Dialogs::Icon::Question);
    EXPECT_TRUE(app->mainWindow()->isVisible());
    EXPECT_NE(app->checksumWorker(), nullptr);
    EXPECT_EQ(stored("cmpMode"), "");

    // A later confirmed exit writes everything.
    app->settings().change(
        [&](StoredSettings& s) { s.options.compareMode = CompareMode::CrcSampling; });
    dialogs->answers = {Button::Yes};
    EXPECT_TRUE(app->mainWindow()->close());
    EXPECT_EQ(stored("cmpMode"), "5");
}

// A single click emits closed once and raises one stop request. It clears the worker and marks its
// slot terminated with no request left raised. It stores Size as "6", the flag as "YES", and the
// untouched sameMp3Album as "0".
TEST_F(ExitTest, YesStopsEverySearchEndsTheWorkerThenWritesTheSettings) {
    startShown();
    int stops = 0;
    QObject::connect(&app->busyState(), &BusyState::stopRequested, [&stops] { ++stops; });
    app->settings().change([&](StoredSettings& s) { s.options.compareMode = CompareMode::Size; });
    app->settings().change([&](StoredSettings& s) { s.flags.moveWithFolderStructure = true; });
    int closed = 0;
    QObject::connect(app->mainWindow(), &MainWindow::closed, [&closed] { ++closed; });
    dialogs->answers = {Button::Yes};
    child<QToolButton>(*app->mainWindow(), "exitButton")->click();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(app->mainWindow()->isVisible());
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(app->checksumSlot().requestRaised);
    EXPECT_EQ(app->checksumWorker(), nullptr);
    EXPECT_TRUE(app->checksumSlot().terminated);
    EXPECT_EQ(stored("cmpMode"), "6");
    EXPECT_EQ(stored("moveWithFolderStructure"), "YES");
    EXPECT_EQ(stored("sameMp3Album"), "0");
}

TEST_F(ExitTest, ExitMenuItemAsksToo) {
    startShown();
    dialogs->answers = {Button::No};
    child<QAction>(*app->mainWindow(), "exitAction")->trigger();
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_TRUE(app->mainWindow()->isVisible());
}

// A plain file now sits where the config folder was, so writing the settings fails. The close
// still succeeds, shows no second dialog and ends the worker.
TEST_F(ExitTest, AFailedSettingsWriteAtExitIsIgnored) {
    startShown();
    std::filesystem::remove_all(root / "config" / "Ferrowind");
    std::ofstream(root / "config" / "Ferrowind") << "not a folder";
    dialogs->answers = {Button::Yes};
    EXPECT_TRUE(app->mainWindow()->close());
    EXPECT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(app->checksumWorker(), nullptr);
}

// The flag skips both the question and the save. The checksum worker is not ended by this close.
TEST_F(ExitTest, CloseAfterADownloadNeitherAsksNorSaves) {
    startShown();
    app->mainWindow()->closeWithoutAsking = true;
    app->settings().change([&](StoredSettings& s) { s.options.compareMode = CompareMode::Name; });
    EXPECT_TRUE(app->mainWindow()->close());
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(stored("cmpMode"), "");
    EXPECT_NE(app->checksumWorker(), nullptr); // lives until the program ends
}

// While a BusyGuard is held, a confirmed close only requests a stop. Hiding the window, ending the
// worker and storing cmpMode as "3" happen once the guard leaves its scope.
TEST_F(ExitTest, CloseDuringALongOperationQuitsOnlyAfterItUnwinds) {
    startShown();
    dialogs->answers = {Button::Yes};
    {
        BusyGuard operation(app->busyState());
        // The operation waits in a loop of its own until it is told to stop.
        QEventLoop loop;
        QObject::connect(&app->busyState(), &BusyState::stopRequested, &loop, &QEventLoop::quit);
        // The close is queued so that it runs inside loop.exec(). A direct call would raise
        // stopRequested and call quit() before exec() starts, leaving the loop waiting forever.
        QTimer::singleShot(0, app->mainWindow(), [this] { app->mainWindow()->close(); });
        loop.exec();

        ASSERT_EQ(dialogs->shown.size(), 1u);
        EXPECT_FALSE(app->checksumSlot().requestRaised);
        // Nothing is ended or written while the operation is still on the stack.
        EXPECT_TRUE(app->mainWindow()->isVisible());
        EXPECT_NE(app->checksumWorker(), nullptr);
        EXPECT_EQ(stored("cmpMode"), "");
        // Closing again meanwhile asks nothing more.
        EXPECT_FALSE(app->mainWindow()->close());
        EXPECT_EQ(dialogs->shown.size(), 1u);
        QCoreApplication::processEvents();
        EXPECT_NE(app->checksumWorker(), nullptr);
    }
    EXPECT_TRUE(processUntil([this] { return !app->mainWindow()->isVisible(); }));
    EXPECT_EQ(app->checksumWorker(), nullptr);
    EXPECT_EQ(stored("cmpMode"), "3");
    EXPECT_EQ(dialogs->shown.size(), 1u);
}

// With "No", no stop is requested, so the operation and the worker go on and the window stays up.
TEST_F(ExitTest, NoDuringALongOperationLeavesItRunning) {
    startShown();
    dialogs->answers = {Button::No};
    {
        BusyGuard operation(app->busyState());
        int stops = 0;
        QObject::connect(&app->busyState(), &BusyState::stopRequested, [&stops] { ++stops; });
        EXPECT_FALSE(app->mainWindow()->close());
        EXPECT_EQ(stops, 0);
    }
    QCoreApplication::processEvents();
    EXPECT_TRUE(app->mainWindow()->isVisible());
    EXPECT_NE(app->checksumWorker(), nullptr);
}

} // namespace

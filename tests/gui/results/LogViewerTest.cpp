/*
 * Drives the application log viewer window through its real widgets and checks what it lists and
 * shows for day files written into a log folder under the fixture's root. The fixture writes day
 * files and opens the window from the main window's log action. It then waits for the reload timer
 * to stop and for the day read on its own thread to finish, and reads the day list, action table
 * and detail table back as strings. Scripted message boxes answer each confirmation in turn and
 * record every box shown, so tests check both the outcome and the texts. Gates hold one day's read
 * on its thread, so tests can check that a hanging or overtaken read neither blocks input nor
 * shows its results late.
 */
#include "gui/results/LogViewerWindow.h"
#include "gui/support/UserInput.h"
#include "gui/support/WindowsFixture.h"

#include <QAction>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <functional>
#include <new>
#include <set>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Detail backgrounds: in the parity test, numbers 1 to 9 expect kBlue when odd and kGreen when
// even.
const QColor kBlue(166, 202, 240);
const QColor kGreen(192, 220, 192);

// One day of each kind of entry; two batches share the date stamp.
const std::string kJan2 = "Sorrelwick Action:Batch Delete (26-01-02)\r\n"
                          "1 Delete: /d/first.txt\r\n"
                          "Sorrelwick Action:Delete File :  /d/a (1).txt(09:00:01)\r\n"
                          "1 Delete File: /d/a (1).txt\r\n"
                          "Sorrelwick Action:Batch Delete (26-01-02)\r\n"
                          "1 Delete: /d/second.txt\r\n"
                          "2 Delete: /d/third.txt\r\n";

// Each accessor looks its widget up by object name on every call, so it follows the live window
// instead of keeping a pointer.
class LogViewerTest : public WindowsFixture {
protected:
    LogViewerWindow& window() { return find<LogViewerWindow>("logViewerWindow"); }
    QListWidget* dayList() { return child<QListWidget>(window(), "dayList"); }
    QTableView* actionView() { return child<QTableView>(window(), "actionView"); }
    QTableView* detailView() { return child<QTableView>(window(), "detailView"); }
    QLabel* loadingLabel() { return child<QLabel>(window(), "loadingLabel"); }
    QCheckBox* logFileActionsCheck() { return child<QCheckBox>(window(), "logFileActionsCheck"); }
    QPushButton* deleteAllButton() { return child<QPushButton>(window(), "deleteAllButton"); }
    QPushButton* closeButton() { return child<QPushButton>(window(), "closeButton"); }
    QMenu* dayMenu() { return child<QMenu>(window(), "dayMenu"); }
    QAction* deleteDayAction() { return child<QAction>(window(), "deleteDayAction"); }
    QTimer* reloadTimer() { return child<QTimer>(window(), "reloadTimer"); }
    // The control test expects LogViewerWindow::logFolder() to name this same path.
    fs::path logFolder() const { return root / "data" / "FerrowindLog"; }

    // The folder is made first, because tests may write days before any activation has made it.
    void writeDay(const std::string& day, const std::string& bytes) const {
        fs::create_directories(logFolder());
        // Binary mode writes CR and LF bytes exactly as given, so tests control each line end.
        std::ofstream(logFolder() / (day + ".txt"), std::ios::binary) << bytes;
    }
    // A day of one action, stamped with the day.
    void writeOneActionDay(const std::string& day) const {
        // The day serves as the action's stamp and as its path, so times() for a loaded day reads
        // back the day's own name.
        writeDay(day,
                 "Sorrelwick Action:Batch Delete (" + day + ")\r\n1 Delete: /d/" + day + "\r\n");
    }
    // Puts a folder in the place of a listed day's file: it can be neither read nor deleted.
    void spoil(const std::string& day) const {
        // The day stays in the list, because the list was filled before this call.
        fs::remove(logFolder() / (day + ".txt"));
        // The "inside" entry keeps the folder non-empty; reading it and deleting it are both
        // expected to fail with "Is a directory".
        fs::create_directories(logFolder() / (day + ".txt") / "inside");
    }

    // Opens the window from the main window's button and waits for the fill.
    void open() {
        startScripted();
        showWindow();
    }
    void showWindow() {
        // The window fills its lists from a 10 ms single-shot reload timer, so waiting for the
        // timer to stop means the days are listed.
        showAndActivate("logAction", &find<LogViewerWindow>("logViewerWindow"));
        ASSERT_TRUE(processUntil([this] { return !reloadTimer()->isActive(); }));
        // Listing starts a read of the selected latest day; the tests only inspect the actions
        // after that read.
        waitForDay();
    }
    // Until the day being read is shown; a slow machine may take its time.
    void waitForDay() {
        // Allows up to 60 seconds.
        ASSERT_TRUE(processUntil([this] { return !window().loadingDay(); }, 60000));
    }

    // Holds the reading of `day` on its thread, the stand-in for a read that hangs.
    std::shared_ptr<Gate> holdReading(const std::string& day) {
        std::shared_ptr<Gate> gate = newGate();
        // The hook is called with the name of each day about to be read, on the reading thread;
        // the caller opens or releases the gate to let the read go on.
        window().beforeReadingDay = passAt(gate, day);
        return gate;
    }

    QStringList days() {
        QStringList texts;
        for (int i = 0; i < dayList()->count(); ++i) {
            texts << dayList()->item(i)->text();
        }
        return texts;
    }
    QString selectedDay() {
        const QList<QListWidgetItem*> selected = dayList()->selectedItems();
        // An empty string means nothing is selected, which happens after a right-click below the
        // last day.
        return selected.isEmpty() ? QString() : selected.front()->text();
    }
    static QStringList column(const QTableView* view, int c) {
        QStringList texts;
        for (int row = 0; row < view->model()->rowCount(); ++row) {
            // Each row's display text in column c, top to bottom.
            texts << view->model()->index(row, c).data().toString();
        }
        return texts;
    }
    QStringList times() { return column(actionView(), 0); }
    QStringList actionTexts() { return column(actionView(), 1); }
    QStringList details() { return column(detailView(), 0); }
    int selectedAction() {
        const QModelIndexList rows = actionView()->selectionModel()->selectedRows();
        // -1 when no action row is selected.
        return rows.isEmpty() ? -1 : rows.front().row();
    }

    void pressAction(int row) {
        QTableView* view = actionView();
        // The Action column is 1300 px wide, so its centre can lie outside the viewport.
        const QRect cell = view->visualRect(view->model()->index(row, 1));
        const QPoint pos(cell.left() + 20, cell.center().y()); // where the user sees the text
        clickAt(view->viewport(), pos);
    }
    void clickDay(int row) { clickAt(dayList()->viewport(), onDay(row)); }
    void rightClickDay(const QPoint& pos) { clickAt(dayList()->viewport(), pos, Qt::RightButton); }
    // The centre of the row's visible rectangle.
    QPoint onDay(int row) { return dayList()->visualItemRect(dayList()->item(row)).center(); }
};

TEST_F(LogViewerTest, ControlsCaptionsAndColumns) {
    // Creates the window without showing it, so these checks see its state as built.
    startScripted();
    LogViewerWindow& f = window();
    const QLabel* daysLabel = child<QLabel>(f, "daysLabel");
    const QLabel* actionsLabel = child<QLabel>(f, "actionsLabel");
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.windowTitle(), "Application Log");
    EXPECT_EQ(daysLabel->text(), "Date:");
    EXPECT_EQ(actionsLabel->text(), "Actions:");
    EXPECT_EQ(loadingLabel()->text(), "Loading...");
    EXPECT_FALSE(loadingLabel()->font().bold());
    EXPECT_TRUE(daysLabel->font().bold());
    EXPECT_TRUE(actionsLabel->font().bold());
    EXPECT_EQ(deleteAllButton()->text(), "Delete All Log");
    EXPECT_EQ(logFileActionsCheck()->text(), "Log Resolutions(Delete,Rename,Move)");
    EXPECT_EQ(closeButton()->text(), "Close");
    EXPECT_EQ(deleteDayAction()->text(), "Delete");
    EXPECT_EQ(dayMenu()->actions(), QList<QAction*>{deleteDayAction()});
    // The reload runs from this timer after showing, not inside the show call.
    EXPECT_EQ(reloadTimer()->interval(), 10);
    EXPECT_TRUE(reloadTimer()->isSingleShot());
    EXPECT_FALSE(reloadTimer()->isActive());
    // The opening size is a few pixels larger than the minimum in each direction.
    EXPECT_EQ(f.size(), QSize(634, 463));
    EXPECT_EQ(f.minimumSize(), QSize(625, 450));
    EXPECT_EQ(actionView()->model()->headerData(0, Qt::Horizontal).toString(), "Time");
    EXPECT_EQ(actionView()->model()->headerData(1, Qt::Horizontal).toString(), "Action");
    EXPECT_EQ(actionView()->columnWidth(0), 70);
    EXPECT_EQ(actionView()->columnWidth(1), 1300);
    EXPECT_EQ(detailView()->model()->columnCount(), 1);
    EXPECT_EQ(detailView()->model()->headerData(0, Qt::Horizontal).toString(), "Details");
    EXPECT_EQ(detailView()->columnWidth(0), 1500);
    EXPECT_EQ(actionView()->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(actionView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(detailView()->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_EQ(LogViewerWindow::logFolder(), (logFolder()).string());
}

TEST_F(LogViewerTest, ButtonAndMenuItemShowTheWindowModeless) {
    // Opens through the main window's log action; here the window must stay modeless.
    open();
    EXPECT_TRUE(window().isVisible());
    EXPECT_FALSE(window().isModal());
    closeButton()->click();
    EXPECT_FALSE(window().isVisible());
    // Triggering the action again re-shows the window that the Close button hid.
    child<QAction>(*app->mainWindow(), "logAction")->trigger();
    EXPECT_TRUE(window().isVisible());
    EXPECT_EQ(child<QAction>(*app->mainWindow(), "logAction")->text(), "Application Log");
}

TEST_F(LogViewerTest, AnEmptyFolderGivesAnEmptyWindow) {
    open();
    EXPECT_TRUE(fs::is_directory(logFolder())); // made by the main window's activation
    EXPECT_EQ(days(), QStringList());
    EXPECT_EQ(times(), QStringList());
    EXPECT_EQ(details(), QStringList());
    // With no days listed, Delete All shows no confirmation.
    deleteAllButton()->click(); // asks nothing
    EXPECT_TRUE(boxes->shown.empty());
}

TEST_F(LogViewerTest, ActivationSelectsTheLastDayAndItsLastAction) {
    writeDay("26-01-02", kJan2);
    writeDay("25-12-31", "Sorrelwick Action:Batch Rename File (25-12-31)\r\n");
    writeDay("26-01-01", "Sorrelwick Action:Batch Delete (26-01-01)\r\n1 Delete: /d/x\r\n");
    open();
    // Days sort by file name, so the yy-mm-dd names put 25-12-31 before the 26 days.
    EXPECT_EQ(days(), (QStringList{"25-12-31", "26-01-01", "26-01-02"}));
    EXPECT_EQ(selectedDay(), "26-01-02");
    // A batch header's time cell is the date stamp in its parentheses, while a single action's
    // cell is the clock time after its path.
    EXPECT_EQ(times(), (QStringList{"26-01-02", "09:00:01", "26-01-02"}));
    // The action text runs from after "Action:" up to the stamp's opening parenthesis, so "Batch
    // Delete " keeps its trailing space and "(1)" in the path stays.
    EXPECT_EQ(actionTexts(),
              (QStringList{"Batch Delete ", "Delete File :  /d/a (1).txt", "Batch Delete "}));
    // Row 2 is the last action; its two detail lines are the second batch's.
    EXPECT_EQ(selectedAction(), 2);
    EXPECT_TRUE(actionView()->hasFocus());
    EXPECT_EQ(details(), (QStringList{"1 Delete: /d/second.txt", "2 Delete: /d/third.txt"}));
}

TEST_F(LogViewerTest, EachActionShowsItsOwnDetailsThoughItsStampRecurs) {
    // kJan2 has two batches with the same stamp, so details must be found by the pressed row and
    // not by its stamp.
    writeDay("26-01-02", kJan2);
    open();
    pressAction(0);
    EXPECT_EQ(selectedAction(), 0);
    EXPECT_EQ(details(), QStringList{"1 Delete: /d/first.txt"});
    // The wide Action column stays at its start, also when the view scrolls to the pressed
    // row once the time for a double click has passed.
    const int waited = QApplication::doubleClickInterval() + 300;
    // Waits past the double-click interval, after which the view may scroll to the pressed row.
    processUntil([deadline = QDeadlineTimer(waited)] { return deadline.hasExpired(); });
    EXPECT_EQ(actionView()->horizontalScrollBar()->value(), 0);
    pressAction(2);
    EXPECT_EQ(details(), (QStringList{"1 Delete: /d/second.txt", "2 Delete: /d/third.txt"}));
    pressAction(1);
    EXPECT_EQ(details(), QStringList{"1 Delete File: /d/a (1).txt"});
}

TEST_F(LogViewerTest, KeyboardMovesTheDayButNotTheDetails) {
    writeDay("26-01-01", "Sorrelwick Action:Batch Delete (26-01-01)\r\n1 Delete: /d/x\r\n");
    writeDay("26-01-02", kJan2);
    open();
    // Up from the last action moves the selection to row 1, but only a press changes the details,
    // so they stay those of row 2.
    pressKey(actionView(), Qt::Key_Up);
    EXPECT_EQ(selectedAction(), 1);
    EXPECT_EQ(details(), (QStringList{"1 Delete: /d/second.txt", "2 Delete: /d/third.txt"}));

    dayList()->setFocus();
    // A key move on the day list loads the new day, unlike the action table.
    pressKey(dayList(), Qt::Key_Up);
    EXPECT_EQ(selectedDay(), "26-01-01");
    waitForDay();
    EXPECT_EQ(times(), QStringList{"26-01-01"});
}

TEST_F(LogViewerTest, DetailRowsAreColouredByTheParityOfTheirNumber) {
    // Numbers 1 to 9 alternate; 100, 101 and 109 all expect kGreen; a line with no leading number
    // expects white.
    std::string day = "Sorrelwick Action:Batch Delete (26-01-02)\r\n";
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 100, 101, 109}) {
        day += std::to_string(k) + " Delete: /d/f\r\n";
    }
    day += " Move to Recycle Bin: /d/g\r\n";
    writeDay("26-01-02", day);
    open();
    const QAbstractItemModel* model = detailView()->model();
    // Twelve numbered lines plus the unnumbered one give 13 detail rows under the single header.
    ASSERT_EQ(model->rowCount(), 13);
    const QColor expected[] = {kBlue,  kGreen, kBlue,  kGreen, kBlue,  kGreen,   kBlue,
                               kGreen, kBlue,  kGreen, kGreen, kGreen, Qt::white};
    for (int row = 0; row < 13; ++row) {
        // The line text is printed with a failure to show which row is wrong.
        EXPECT_EQ(model->index(row, 0).data(Qt::BackgroundRole).value<QColor>(), expected[row])
            << model->index(row, 0).data().toString().toStdString();
    }
}

TEST_F(LogViewerTest, ForeignEntriesAreNeitherListedNorDeleted) {
    // Only yy-mm-dd.txt regular files are listed: a non-day name, a name starting with a dot, a
    // folder with a day's name and a plain folder are all left out.
    writeDay("26-01-01", "Sorrelwick Action:Batch Delete (26-01-01)\r\n");
    writeDay("26-01-02", kJan2);
    writeDay("notes", "mine");
    writeDay(".26-01-03", "hidden");
    fs::create_directories(logFolder() / "26-01-04.txt");
    fs::create_directories(logFolder() / "sub");
    open();
    EXPECT_EQ(days(), (QStringList{"26-01-01", "26-01-02"}));

    // One Yes answers the single confirmation; no further box is expected, because every listed
    // day is deleted.
    boxes->answers = {Dialogs::Button::Yes};
    deleteAllButton()->click();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "Are you sure to delete all logs?");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::YesCancel);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::Question);
    EXPECT_EQ(days(), QStringList());
    EXPECT_EQ(times(), QStringList());
    EXPECT_EQ(details(), QStringList());
    std::set<std::string> left;
    for (const fs::directory_entry& entry : fs::directory_iterator(logFolder())) {
        left.insert(entry.path().filename().string());
    }
    // Everything that was not listed survives Delete All.
    EXPECT_EQ(left, (std::set<std::string>{"notes.txt", ".26-01-03.txt", "26-01-04.txt", "sub"}));
}

TEST_F(LogViewerTest, DeleteAllKeepsAndReportsTheDaysThatCouldNotBeDeleted) {
    for (const char* day : {"26-01-01", "26-01-02", "26-01-03", "26-01-04"}) {
        writeDay(day, "Sorrelwick Action:Batch Delete (" + std::string(day) + ")\r\n");
    }
    open();
    // Cancel at the confirmation leaves all four days listed and on disk.
    boxes->answers = {Dialogs::Button::Cancel};
    deleteAllButton()->click();
    EXPECT_EQ(days().size(), 4);
    EXPECT_TRUE(fs::exists(logFolder() / "26-01-01.txt"));

    spoil("26-01-02");
    spoil("26-01-04");
    // Yes confirms, and Ok closes the warning about the two spoiled days.
    boxes->answers = {Dialogs::Button::Yes, Dialogs::Button::Ok};
    deleteAllButton()->click();
    // Only the days that failed stay listed.
    EXPECT_EQ(days(), (QStringList{"26-01-02", "26-01-04"}));
    EXPECT_FALSE(fs::exists(logFolder() / "26-01-01.txt"));
    EXPECT_FALSE(fs::exists(logFolder() / "26-01-03.txt"));
    // The shown actions and details are cleared even though two days remain listed.
    EXPECT_EQ(times(), QStringList());
    EXPECT_EQ(details(), QStringList());
    // Three boxes: the cancelled confirmation, the accepted one, and the warning listing each
    // failed day with its error.
    ASSERT_EQ(boxes->shown.size(), 3u);
    EXPECT_EQ(boxes->shown[2].text, "These logs could not be deleted:\n"
                                    "26-01-02: Is a directory\n"
                                    "26-01-04: Is a directory");
    EXPECT_EQ(boxes->shown[2].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(boxes->shown[2].icon, Dialogs::Icon::Warning);
}

TEST_F(LogViewerTest, DeletingOneDayFromItsMenu) {
    writeDay("26-01-01", "Sorrelwick Action:Batch Delete (26-01-01)\r\n");
    writeDay("26-01-02", kJan2);
    open();
    // A right-click on row 1 selects that day and opens its menu.
    rightClickDay(onDay(1));
    EXPECT_TRUE(dayMenu()->isVisible());
    dayMenu()->hide();
    EXPECT_EQ(selectedDay(), "26-01-02");

    // Cancel keeps the file; Yes in the next step deletes it.
    boxes->answers = {Dialogs::Button::Cancel};
    deleteDayAction()->trigger();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "Are you sure to delete 26-01-02 log");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::YesCancel);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::Question);
    EXPECT_TRUE(fs::exists(logFolder() / "26-01-02.txt"));

    boxes->answers = {Dialogs::Button::Yes};
    deleteDayAction()->trigger();
    EXPECT_FALSE(fs::exists(logFolder() / "26-01-02.txt"));
    EXPECT_EQ(days(), QStringList{"26-01-01"});
    // The deleted day's actions stay shown until the next activation.
    EXPECT_EQ(times().size(), 3);
    EXPECT_EQ(details().size(), 2);
}

TEST_F(LogViewerTest, AClickLoadsTheDayOnceAlsoWhenTheRightButtonChoseIt) {
    writeDay("26-01-01", "Sorrelwick Action:Batch Delete (26-01-01)\r\n1 Delete: /d/x\r\n");
    writeDay("26-01-02", kJan2);
    open();
    // A right-click on the unloaded day 26-01-01 selects it for the menu.
    rightClickDay(onDay(0));
    dayMenu()->hide();
    EXPECT_EQ(selectedDay(), "26-01-01");
    EXPECT_FALSE(window().loadingDay()); // chosen for the menu, not loaded
    EXPECT_EQ(times().size(), 3);
    // A left click on the row that is already selected still loads it.
    clickDay(0);
    waitForDay();
    EXPECT_EQ(times(), QStringList{"26-01-01"});

    // After the folder replaces 26-01-02, its read fails; one warning is shown and 26-01-01's
    // actions stay.
    spoil("26-01-02");
    boxes->answers = {Dialogs::Button::Ok};
    clickDay(1);
    waitForDay();
    EXPECT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(times(), QStringList{"26-01-01"});
}

TEST_F(LogViewerTest, RightClickBesideTheDaysSelectsNoneAndDeleteDoesNothing) {
    writeDay("26-01-02", kJan2);
    open();
    // Three pixels above the viewport's bottom, below the only day row, so the right-click hits no
    // item.
    rightClickDay(QPoint(5, dayList()->viewport()->height() - 3));
    dayMenu()->hide();
    EXPECT_EQ(selectedDay(), QString());
    // With no day selected, Delete asks nothing and deletes nothing.
    deleteDayAction()->trigger();
    EXPECT_TRUE(boxes->shown.empty());
    EXPECT_EQ(times().size(), 3); // the shown day stays
}

TEST_F(LogViewerTest, AFailedSingleDeleteIsReportedAndTheDayStays) {
    writeDay("26-01-02", kJan2);
    open();
    // The spoil happens after opening, so the day is already listed and selected when its delete
    // fails.
    spoil("26-01-02");
    rightClickDay(onDay(0));
    dayMenu()->hide();
    // Yes confirms; Ok closes the failure report.
    boxes->answers = {Dialogs::Button::Yes, Dialogs::Button::Ok};
    deleteDayAction()->trigger();
    ASSERT_EQ(boxes->shown.size(), 2u);
    EXPECT_EQ(boxes->shown[1].text, "These logs could not be deleted:\n26-01-02: Is a directory");
    EXPECT_EQ(days(), QStringList{"26-01-02"});
}

TEST_F(LogViewerTest, AnUnreadableDayIsReportedOnceAndTheListsStay) {
    writeDay("26-01-01", "Sorrelwick Action:Batch Delete (26-01-01)\r\n1 Delete: /d/x\r\n");
    writeDay("26-01-02", kJan2);
    open();
    // The spoil happens after opening, so 26-01-01 is listed and only its read fails.
    spoil("26-01-01");
    boxes->answers = {Dialogs::Button::Ok};
    dayList()->setCurrentRow(0);
    waitForDay();
    ASSERT_EQ(boxes->shown.size(), 1u);
    // The warning names the full file path and then the system error text on its own line.
    EXPECT_EQ(boxes->shown[0].text, "The log file could not be read:\n" +
                                        QString::fromStdString(logFolder() / "26-01-01.txt") +
                                        "\nIs a directory");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::Warning);
    // 26-01-02's three actions and the selected action's two details stay shown.
    EXPECT_EQ(times().size(), 3);
    EXPECT_EQ(details().size(), 2);

    // Choosing the other day still loads it, and no second warning follows.
    dayList()->setCurrentRow(1); // still usable
    waitForDay();
    EXPECT_EQ(times().size(), 3);
    pressAction(0);
    EXPECT_EQ(details(), QStringList{"1 Delete: /d/first.txt"});
    EXPECT_EQ(boxes->shown.size(), 1u);
}

TEST_F(LogViewerTest, ADayTooLargeIsNotLoadedAndLongLinesAreShownCut) {
    // A 100,000-character path, far longer than the shown part of a line.
    const std::string path(100'000, 'p');
    writeDay("26-01-01", "Sorrelwick Action:Delete File :  /" + path + "(09:00:01)\r\n" +
                             "1 Delete File: /" + path + "\r\n");
    writeDay("26-01-02", "");
    // One byte over 256 MB, just past the limit named in the warning.
    fs::resize_file(logFolder() / "26-01-02.txt", (uintmax_t(256) << 20) + 1);
    startScripted();
    boxes->answers = {Dialogs::Button::Ok};
    // The boxes are scripted before showing, because the latest day is read during the first
    // activation.
    showWindow();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "The log file could not be read:\n" +
                                        QString::fromStdString(logFolder() / "26-01-02.txt") +
                                        "\nIt is larger than 256 MB, too large to show.");
    // The day that was too large leaves no actions shown.
    EXPECT_TRUE(times().isEmpty());

    dayList()->setCurrentRow(0);
    waitForDay();
    pressAction(0);
    // Both prefixes are 16 characters long; 4096 bytes of each line are shown.
    const QString shownPath = QString(4096 - 16, 'p') + QChar(0x2026);
    EXPECT_EQ(actionTexts(), QStringList{"Delete File :  /" + shownPath});
    EXPECT_EQ(details(), QStringList{"1 Delete File: /" + shownPath});
    EXPECT_EQ(boxes->shown.size(), 1u);
}

TEST_F(LogViewerTest, ADayOfMoreLinesThanAreKeptIsShownCutWithANotice) {
    // A header, then CR line ends alone up to the last line kept, then an action that is cut off.
    writeDay("26-01-02", "Sorrelwick Action:Batch Delete (26-01-02)\r" +
                             std::string(kMostLogLines - 1, '\r') +
                             "Sorrelwick Action:Batch Delete (cut off)\r\n");
    startScripted();
    boxes->answers = {Dialogs::Button::Ok};
    showWindow();
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text,
              "The log file is shown cut:\n" +
                  QString::fromStdString(logFolder() / "26-01-02.txt") +
                  "\nIt has more than 4194304 lines; only the first 4194304 are shown.");
    EXPECT_EQ(boxes->shown[0].buttons, Dialogs::Buttons::Ok);
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::Warning);
    EXPECT_EQ(times(), QStringList{"26-01-02"});
    // The kMostLogLines - 1 empty lines are all details of the one header kept.
    EXPECT_EQ(detailView()->model()->rowCount(), static_cast<int>(kMostLogLines) - 1);
}

TEST_F(LogViewerTest, ALogFolderThatIsALinkOrAnotherUsersShowsNoDays) {
    const fs::path elsewhere = root / "elsewhere";
    const std::string day = "Sorrelwick Action:Batch Delete (26-01-02)\r\n";
    struct Case {
        const char* what;
        std::function<void()> make;
        fs::path dayFile; // the day the case writes, if any
    };
    // Each case builds the log folder in its own way; dayFile names the day it writes, if any.
    const Case cases[] = {
        {"a link to a folder of days",
         [&] {
             fs::create_directories(elsewhere);
             std::ofstream(elsewhere / "26-01-02.txt") << day;
             // The log folder's path becomes a link to a real folder holding a day.
             fs::create_directory_symlink(elsewhere, logFolder());
         },
         elsewhere / "26-01-02.txt"},
        {"a link to no folder", [&] { fs::create_directory_symlink(elsewhere, logFolder()); }, {}},
        {"another user's folder",
         [&] {
             writeDay("26-01-02", day);
             // The day's folder is given to another user; the call must succeed for the case to
             // hold.
             ASSERT_EQ(chown(logFolder().c_str(), geteuid() + 1000, 0), 0);
         },
         logFolder() / "26-01-02.txt"},
    };
    startScripted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from nothing at both paths.
        fs::remove_all(logFolder());
        fs::remove_all(elsewhere);
        c.make();
        // Activation makes a missing log folder, so the case checks that nothing was made through
        // a link to a folder that does not exist.
        activateMainWindow(); // which makes the log folder when it is missing
        showWindow();
        EXPECT_EQ(days(), QStringList());
        EXPECT_EQ(times(), QStringList());
        deleteAllButton()->click(); // asks nothing
        EXPECT_TRUE(boxes->shown.empty());
        // No folder was made through the link, and no day deleted.
        EXPECT_EQ(fs::exists(elsewhere), c.dayFile.parent_path() == elsewhere);
        if (!c.dayFile.empty()) {
            // The case's day file is still there with its text unchanged.
            EXPECT_EQ(readWholeFile(c.dayFile), day);
        }
    }
}

TEST_F(LogViewerTest, TheLatestDayUnreadableAtActivationWarnsOnce) {
    if (geteuid() == 0) {
        // The test relies on a file without read permission failing to open.
        GTEST_SKIP() << "root reads a file without read permission";
    }
    writeDay("26-01-01", "Sorrelwick Action:Batch Delete (26-01-01)\r\n");
    writeDay("26-01-02", "x");
    // The latest day, the one read at activation, cannot be opened.
    fs::permissions(logFolder() / "26-01-02.txt", fs::perms::none);
    startScripted();
    boxes->answers = {Dialogs::Button::Ok};
    showWindow();
    // Lets any further events run, so that a second warning would be counted.
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes->shown.size(), 1u);
    // Only the end of the text is checked: the error is permission denied.
    EXPECT_TRUE(boxes->shown[0].text.endsWith("\nPermission denied"));
    // The unreadable day stays listed, and the other day still loads.
    EXPECT_EQ(days(), (QStringList{"26-01-01", "26-01-02"}));
    dayList()->setCurrentRow(0);
    waitForDay();
    EXPECT_EQ(times(), QStringList{"26-01-01"});
}

TEST_F(LogViewerTest, TheCheckBoxFollowsTheKeyboardAndActivationResetsIt) {
    startScripted();
    // The check box shows the stored setting when the window is shown.
    app->settings().change([&](StoredSettings& s) { s.flags.logFileResolve = true; });
    showWindow();
    EXPECT_TRUE(logFileActionsCheck()->isChecked());
    logFileActionsCheck()->setFocus();
    // Each Space press writes the box's new state back to the settings.
    pressKey(logFileActionsCheck(), Qt::Key_Space);
    EXPECT_FALSE(logFileActionsCheck()->isChecked());
    EXPECT_FALSE(app->settings().values().flags.logFileResolve);
    pressKey(logFileActionsCheck(), Qt::Key_Space);
    EXPECT_TRUE(app->settings().values().flags.logFileResolve);

    activateMainWindow();
    // A setting changed while the window was hidden is shown at the next activation.
    app->settings().change([&](StoredSettings& s) { s.flags.logFileResolve = false; });
    showWindow();
    EXPECT_FALSE(logFileActionsCheck()->isChecked());
}

TEST_F(LogViewerTest, AnotherActivationRebuildsTheLists) {
    writeDay("26-01-01", "Sorrelwick Action:Batch Delete (26-01-01)\r\n");
    open();
    // Activates the main window again, so the next show rebuilds the lists from the folder as it
    // is then.
    activateMainWindow();
    // Both days must show the same text: this one starts with a UTF-8 byte order mark and ends
    // lines with CR alone.
    writeDay("26-01-02", "\xEF\xBB\xBFSorrelwick Action:Delete File :  /d/caf\xC3\xA9(10:00:00)\r"
                         "1 Delete File: /d/caf\xC3\xA9\r");
    // This one has no mark, encodes the accented letter in a different way and ends lines with LF
    // alone.
    writeDay("26-01-03", "Sorrelwick Action:Delete File :  /d/caf\xE9(11:00:00)\n"
                         "1 Delete File: /d/caf\xE9\n");
    fs::remove(logFolder() / "26-01-01.txt");
    showWindow();
    EXPECT_EQ(days(), (QStringList{"26-01-02", "26-01-03"}));
    // 26-01-03 is now the latest day, so it is the one loaded.
    EXPECT_EQ(actionTexts(), QStringList{QString::fromUtf8("Delete File :  /d/café")});
    EXPECT_EQ(details(), QStringList{QString::fromUtf8("1 Delete File: /d/café")});
    dayList()->setCurrentRow(0);
    waitForDay();
    EXPECT_EQ(times(), QStringList{"10:00:00"});

    activateMainWindow();
    // With every day gone, the next activation empties all three lists.
    fs::remove(logFolder() / "26-01-02.txt");
    fs::remove(logFolder() / "26-01-03.txt");
    showWindow();
    EXPECT_EQ(days(), QStringList());
    EXPECT_EQ(times(), QStringList());
    EXPECT_EQ(details(), QStringList());
}

// A day whose read hangs holds up neither the window nor its input; the window says it is
// loading and shows the day once it has been read.
TEST_F(LogViewerTest, ADayWhoseReadHangsHoldsUpNothing) {
    writeOneActionDay("26-01-01");
    writeDay("26-01-02", kJan2);
    open();
    EXPECT_FALSE(loadingLabel()->isVisible());
    EXPECT_EQ(window().cursor().shape(), Qt::ArrowCursor);
    // Holds only 26-01-01's read; 26-01-02 is already loaded.
    const std::shared_ptr<Gate> gate = holdReading("26-01-01");
    clickDay(0);
    // Waits until the reading thread has reached the hook and is held there.
    ASSERT_TRUE(untilHeldAt(*gate));
    // The event loop kept running while the read was held, with no gap of a second or more.
    EXPECT_LT(longestGapBetweenTicks(), 1000);
    EXPECT_TRUE(window().loadingDay());
    EXPECT_TRUE(loadingLabel()->isVisible());
    EXPECT_EQ(window().cursor().shape(), Qt::BusyCursor);
    // The day shown before stays, and its actions still answer a press.
    EXPECT_EQ(times().size(), 3);
    pressAction(0);
    // Pressing an action of the day still shown updates its details while the other day loads.
    EXPECT_EQ(details(), QStringList{"1 Delete: /d/first.txt"});

    gate->open();
    waitForDay();
    EXPECT_EQ(times(), QStringList{"26-01-01"});
    // After the load, the details are still those pressed on the old day, not 26-01-01's.
    EXPECT_EQ(details(), QStringList{"1 Delete: /d/first.txt"}); // no action selected by a click
    EXPECT_FALSE(loadingLabel()->isVisible());
    EXPECT_EQ(window().cursor().shape(), Qt::ArrowCursor);
    EXPECT_TRUE(boxes->shown.empty());
}

// What the user does next while a day is read wins: that day is let go, and what its read
// gives when it comes back is never shown.
TEST_F(LogViewerTest, ADayStillBeingReadIsLetGoByWhatTheUserDoesNext) {
    struct Case {
        const char* what;
        std::function<void()> act;
        QStringList shownTimes; // the action rows once the user's step is done
    };
    // Each case is one user step taken while 26-01-01's read is held; shownTimes is what must be
    // shown both after that step and after the read comes back.
    const Case cases[] = {
        {"another day chosen",
         [&] {
             clickDay(1);
             waitForDay();
         },
         {"26-01-02"}},
        {"the window activated again",
         [&] {
             activateMainWindow();
             showWindow();
         },
         {"26-01-03"}},
        {"a day deleted",
         [&] {
             // Deletes 26-01-02 through its menu, not the day being read.
             rightClickDay(onDay(1));
             dayMenu()->hide();
             boxes->answers = {Dialogs::Button::Yes};
             deleteDayAction()->trigger();
             EXPECT_EQ(days(), (QStringList{"26-01-01", "26-01-03"}));
         },
         {"26-01-03"}},
        {"every day deleted",
         [&] {
             boxes->answers = {Dialogs::Button::Yes};
             deleteAllButton()->click();
             EXPECT_EQ(days(), QStringList());
         },
         {}},
        {"the window closed",
         [&] {
             closeButton()->click();
             EXPECT_FALSE(window().isVisible());
         },
         {"26-01-03"}},
    };
    startScripted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* day : {"26-01-01", "26-01-02", "26-01-03"}) {
            // Rewritten each round, because the delete cases removed some days.
            writeOneActionDay(day);
        }
        activateMainWindow();
        showWindow();
        ASSERT_EQ(times(), QStringList{"26-01-03"});
        const std::shared_ptr<Gate> gate = holdReading("26-01-01");
        clickDay(0);
        ASSERT_TRUE(untilHeldAt(*gate));
        c.act();
        EXPECT_FALSE(window().loadingDay());
        // Asked relative to the window, because the closed-window case hides the window itself.
        EXPECT_FALSE(loadingLabel()->isVisibleTo(&window()));
        EXPECT_EQ(window().cursor().shape(), Qt::ArrowCursor);
        EXPECT_EQ(times(), c.shownTimes);

        // Lets the held read finish; its result must change nothing.
        ASSERT_TRUE(release(*gate));
        EXPECT_EQ(times(), c.shownTimes);
        // Each scripted answer was used, so no box came from the late read.
        EXPECT_TRUE(boxes->answers.empty());
    }
}

// A day too large for the memory left is reported like any day that cannot be read.
TEST_F(LogViewerTest, ADayThatRunsOutOfMemoryIsReportedOnceAndTheListsStay) {
    writeOneActionDay("26-01-01");
    writeDay("26-01-02", kJan2);
    open();
    // The hook throws on the reading thread for 26-01-01 only, as an allocation failure would
    // during the read.
    window().beforeReadingDay = [](const std::string& day) {
        if (day == "26-01-01") {
            throw std::bad_alloc();
        }
    };
    boxes->answers = {Dialogs::Button::Ok};
    clickDay(0);
    waitForDay();
    ASSERT_EQ(boxes->shown.size(), 1u);
    // The allocation failure gets the same warning as any failed read, with its system error text.
    EXPECT_EQ(boxes->shown[0].text, "The log file could not be read:\n" +
                                        QString::fromStdString(logFolder() / "26-01-01.txt") +
                                        "\nCannot allocate memory");
    EXPECT_EQ(times().size(), 3);
    // The lists stay as for a failed read.
    EXPECT_EQ(details().size(), 2);
    EXPECT_FALSE(loadingLabel()->isVisible());
    EXPECT_EQ(window().cursor().shape(), Qt::ArrowCursor);
}

} // namespace


/*
 * Drives the result window's duplicate list through a running app fixture. Rows are added to the
 * results store, shown with showNewScanResult or showAllRows, and then read back through the
 * view's model (texts, colours, pictures) or poked with synthetic mouse events on the viewport.
 * Each test pins the default locale, because dates, sizes and times are formatted from it. The
 * helpers find widgets by object name, so renaming resultView, statusLabel, rowMenu or the actions
 * breaks them. Further checks cover the path column's width rule, the Modified column's least
 * width and the scan driver's elapsed-time text.
 */
#include "core/platform/DosDateTime.h"
#include "gui/main/MainWindow.h"
#include "gui/platform/Artwork.h"
#include "gui/platform/LocaleText.h"
#include "gui/results/ResultModel.h"
#include "gui/results/ResultWindow.h"
#include "gui/scan/ScanDriver.h"
#include "gui/support/AppFixture.h"
#include "gui/support/UserInput.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTableView>
#include <QTimer>

namespace {

// Background expected on the first group's rows, with kGreen on the second; both are compared as
// exact QColor values, so the model's colours and these must change together.
const QColor kBlue(166, 202, 240);
const QColor kGreen(192, 220, 192);

// Packs a calendar date and time into the 32-bit DOS date-time the rows store; DOS times count
// seconds in steps of two, so only even seconds such as 58 survive the round trip.
int32_t dos(int year, int month, int day, int hour, int minute, int second) {
    return packDosDateTime({year, month, day, hour, minute, second});
}

class ResultListTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // UK English makes dates read dd/MM/yyyy, as in 15/06/2023, and sizes use a decimal point;
        // TearDown puts the system locale back so later tests don't inherit it.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    }
    void TearDown() override {
        QLocale::setDefault(QLocale::system());
        AppFixture::TearDown();
    }

    // Two groups of two, as a scan leaves them: group numbers as the walk gave them; the second
    // group shows a checksum, the first none.
    void fillTwoGroups() {
        const std::string folder = "/data/music/";
        // The \xff byte is not valid UTF-8, so this folder and the second name test how raw bytes
        // are shown.
        const std::string other = "/data/\xff old/";
        const auto add = [this](const std::string& name, const std::string& path, int64_t size,
                                int32_t modified, int64_t groupNum) {
            DuplicateRow& rec = addRow(name, path, groupNum);
            rec.size = size;
            rec.modified = modified;
            return &rec;
        };
        // Checked here only so the first test can prove that showNewScanResult resets every state
        // to Unchecked.
        add("a.txt", folder, 1536, dos(2023, 6, 15, 9, 30, 0), 7)->state = RowState::Checked;
        add("<b>a\xff.txt", other, 1536, dos(2023, 6, 15, 0, 0, 0), 7);
        // Month field 13 with day 1 is no valid DOS date, which the list must show as an empty
        // Modified cell.
        add("b.doc", folder, 10, (13 << 21) | (1 << 16), 2);
        add("c.doc", other, 10, dos(2020, 2, 29, 23, 59, 58), 2);
        // Only group 2 gets a checksum; group 7 has none and shows "-".
        app->results().rows().setGroupCrc(2, 4294967295);
        // Rebuilds the view as after a scan: groups are renumbered in list order and coloured, and
        // states are reset.
        app->results().showNewScanResult();
    }

    ResultWindow& window() { return find<ResultWindow>("resultWindow"); }
    QTableView& list() { return *child<QTableView>(window(), "resultView"); }
    QAction* action(const char* name) { return child<QAction>(window(), name); }
    QMenu* menu(const char* name) { return child<QMenu>(window(), name); }
    // The record of the row the view has selected; null for none.
    DuplicateRow* selected() {
        const QModelIndexList rows = list().selectionModel()->selectedRows();
        // Maps the view's first selected row back to its record, so tests can compare addresses
        // with record(n).
        return rows.isEmpty() ? nullptr : app->results().duplicateAt(rows.front().row());
    }
    QString status() { return child<QLabel>(*app->mainWindow(), "statusLabel")->text(); }
    QString text(int row, int column) {
        return list().model()->index(row, column).data().toString();
    }
    DuplicateRow& record(int row) { return *app->results().duplicateAt(row); }

    QWidget* viewport() { return list().viewport(); }
    // Centre of the state picture in the first column, where a click toggles the check; onText
    // aims at column 1, where a click must not.
    QPoint onStateImage(int row) { return window().stateImageRect(row).center(); }
    QPoint onText(int row) { return list().visualRect(list().model()->index(row, 1)).center(); }

    void startWithRows() {
        start();
        app->mainWindow()->show();
        fillTwoGroups();
        // Lets queued layout and paint events run, so visualRect and the column widths are current
        // before a test clicks.
        QCoreApplication::processEvents();
    }
};

// The walk gave groups 7 and 2; the list numbers them 1 and 2 in the order they appear and
// alternates colours by group, not by row.
TEST_F(ResultListTest, NumbersGroupsColoursAndStatusAfterAScan) {
    startWithRows();
    EXPECT_EQ(list().model()->rowCount(), 4);
    const QColor colours[] = {kBlue, kBlue, kGreen, kGreen};
    for (int row = 0; row < 4; ++row) {
        EXPECT_EQ(record(row).listRow, row);
        EXPECT_EQ(record(row).state, RowState::Unchecked) << "every row unchecked after a scan";
        EXPECT_EQ(text(row, 0), QString::number(row < 2 ? 1 : 2));
        EXPECT_EQ(list().model()->index(row, 3).data(Qt::BackgroundRole).value<QColor>(),
                  colours[row]);
    }
    // The status counts rows, here four.
    EXPECT_EQ(status(), "4 Objects");
}

TEST_F(ResultListTest, EachStateShowsItsPicture) {
    startWithRows();
    // 0 empty box, 1 ticked box, 2 recycle bin, 3 page with pencil, 4 open folder, 6 red cross.
    const std::pair<RowState, size_t> pictures[] = {
        {RowState::Unchecked, 0}, {RowState::Checked, 1},       {RowState::MovedToTrash, 2},
        {RowState::Renamed, 3},   {RowState::MovedToFolder, 4}, {RowState::Deleted, 6},
    };
    // Index 5 is skipped because none of these states shows it.
    for (const auto& [state, picture] : pictures) {
        record(0).state = state;
        // showAllRows repaints without resetting states, so the state set just above is what the
        // model paints.
        app->results().showAllRows();
        EXPECT_EQ(list().model()->index(0, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(),
                  stateImage(picture).toImage())
            << static_cast<int>(state);
    }
}

// showAllRows keeps states that showNewScanResult would clear; the row added with group 9 joins
// the end as group 3, and the status count follows.
TEST_F(ResultListTest, RenumberingKeepsStatesAndFollowsTheList) {
    startWithRows();
    record(3).state = RowState::Deleted;
    record(0).state = RowState::Checked;
    addRow("e.txt", "/d/", 9);
    app->results().showAllRows();
    EXPECT_EQ(text(2, 1), "b.doc");
    EXPECT_EQ(text(4, 0), "3");
    EXPECT_EQ(text(4, 1), "e.txt");
    EXPECT_EQ(record(3).state, RowState::Deleted);
    EXPECT_EQ(record(0).state, RowState::Checked);
    EXPECT_EQ(status(), "5 Objects");
}

TEST_F(ResultListTest, RowTexts) {
    startWithRows();
    EXPECT_EQ(text(0, 1), "a.txt");
    EXPECT_EQ(text(0, 2), "/data/music/");
    // 1536 bytes is 1536 / 1024 = 1.50 KB, written with two decimals and a trailing blank, as is
    // "10 Byte " below.
    EXPECT_EQ(text(0, 3), "1.50 KB ");
    EXPECT_EQ(text(0, 4), "15/06/2023 09:30:00");
    // Group 7 has no checksum yet, so both of its rows show "-".
    EXPECT_EQ(text(0, 5), "-");
    EXPECT_EQ(text(1, 5), "-");
    // Names are bytes: invalid UTF-8 shows as replacement characters, markup as typed.
    EXPECT_EQ(text(1, 1), QString::fromUtf8("<b>a\xEF\xBF\xBD.txt"));
    EXPECT_EQ(text(1, 2), QString::fromUtf8("/data/\xEF\xBF\xBD old/"));
    EXPECT_EQ(text(1, 4), "15/06/2023") << "midnight shows the date alone";
    // A line break in a name shows instead of cutting the name short.
    app->results().rows().setName(record(2), "new\nname.doc");
    EXPECT_EQ(list().model()->index(2, 1).data().toString(), "new<U+000A>name.doc");
    EXPECT_EQ(text(2, 3), "10 Byte ");
    EXPECT_EQ(text(2, 4), "") << "no valid DOS date-time";
    EXPECT_EQ(text(2, 5), "4294967295");
    EXPECT_EQ(text(3, 5), "4294967295");
    app->results().rows().setGroupCrc(7, 0);
    EXPECT_EQ(text(0, 5), "0") << "a checksum of 0 is shown, not taken for none";
    EXPECT_EQ(text(3, 4), "29/02/2020 23:59:58");
    // Column 6 is the first tag column; a row with no tags leaves it empty.
    EXPECT_EQ(text(0, 6), "");
    EXPECT_EQ(list().model()->headerData(4, Qt::Horizontal).toString(), "Modified");
    // Only the first column carries the state picture.
    EXPECT_TRUE(list().model()->index(0, 0).data(Qt::DecorationRole).isValid());
    EXPECT_FALSE(list().model()->index(0, 1).data(Qt::DecorationRole).isValid());
}

// The German locale uses a decimal comma: 1152 / 1024 = 1.125, rounded to two places, reads "1,13
// KB ". Columns 6 to 8 show title, artist and album from the shared tags.
TEST_F(ResultListTest, MpTagsAndLocaleDecimalSeparator) {
    start();
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    auto tags = std::make_shared<const Mp3Tags>(Mp3Tags{"Title", "Artist", "Album"});
    DuplicateRow& rec = addRow("x.mp3", "/m/");
    rec.size = 1152;
    app->results().rows().setTags(rec, tags);
    app->results().showNewScanResult();
    EXPECT_EQ(text(0, 3), "1,13 KB ");
    EXPECT_EQ(text(0, 6), "Title");
    EXPECT_EQ(text(0, 7), "Artist");
    EXPECT_EQ(text(0, 8), "Album");
}

TEST_F(ResultListTest, AClickOnTheStateImageTogglesTheCheckOnRelease) {
    startWithRows();
    // A release on the picture of the row that was pressed flips Unchecked and Checked and selects
    // that row; the clickAt after it flips the row back, and the picture returns to the empty box.
    mouse(viewport(), QEvent::MouseButtonPress, onStateImage(1));
    EXPECT_EQ(record(1).state, RowState::Unchecked) << "nothing happens on the press";
    mouse(viewport(), QEvent::MouseButtonRelease, onStateImage(1));
    EXPECT_EQ(record(1).state, RowState::Checked);
    EXPECT_TRUE(record(1).checked());
    EXPECT_EQ(selected(), &record(1));
    clickAt(viewport(), onStateImage(1));
    EXPECT_EQ(record(1).state, RowState::Unchecked);
    EXPECT_FALSE(record(1).checked());
    EXPECT_EQ(list().model()->index(1, 0).data(Qt::DecorationRole).value<QPixmap>().toImage(),
              stateImage(0).toImage());

    const struct {
        QPoint press;
        QPoint release;
        const char* what;
    } noClicks[] = {
        {onText(2), onText(2), "a click on the text"},
        {onStateImage(2), onText(2), "released off the image"},
        {onText(2), onStateImage(2), "pressed off the image"},
        {onStateImage(2), onStateImage(3), "released over another row's image"},
    };
    // Each pair breaks the rule that press and release must fall on one row's picture, so rows 2
    // and 3 stay Unchecked.
    for (const auto& c : noClicks) {
        mouse(viewport(), QEvent::MouseButtonPress, c.press);
        mouse(viewport(), QEvent::MouseButtonRelease, c.release);
        EXPECT_EQ(record(2).state, RowState::Unchecked) << c.what;
        EXPECT_EQ(record(3).state, RowState::Unchecked) << c.what;
    }

    // A row already acted on, here Renamed, is not toggled by its picture, but a click on it still
    // selects it.
    record(3).state = RowState::Renamed;
    clickAt(viewport(), onStateImage(3));
    EXPECT_EQ(record(3).state, RowState::Renamed);
    EXPECT_EQ(selected(), &record(3));
}

TEST_F(ResultListTest, NoToggleWhileALongOperationRuns) {
    startWithRows();
    // While the BusyGuard holds the busy state, a click on the picture leaves the check alone.
    BusyGuard operation(app->busyState());
    clickAt(viewport(), onStateImage(0));
    EXPECT_EQ(record(0).state, RowState::Unchecked);
}

TEST_F(ResultListTest, DoubleClickOpensTheFileExceptDeletedOrRecycled) {
    startWithRows();
    // Row 0 opens under its new name; rows 1 (Deleted) and 2 (MovedToTrash) open nothing, so only
    // two paths are recorded.
    record(0).state = RowState::Renamed;
    app->results().rows().setName(record(0), "renamed.txt");
    record(1).state = RowState::Deleted;
    record(2).state = RowState::MovedToTrash;
    for (int row : {0, 1, 2, 3}) {
        list().selectRow(row);
        mouse(viewport(), QEvent::MouseButtonDblClick, onText(row));
    }
    EXPECT_EQ(desktop->openedPaths,
              (std::vector<std::string>{"/data/music/renamed.txt", "/data/\xff old/c.doc"}));
}

TEST_F(ResultListTest, RowMenusFitTheRowsState) {
    startWithRows();
    // A right press selects the row and opens rowMenu for an Unchecked row; Show in Folder then
    // reveals the file itself, raw bytes kept.
    mouse(viewport(), QEvent::MouseButtonPress, onText(1), Qt::RightButton);
    EXPECT_TRUE(menu("rowMenu")->isVisible());
    EXPECT_EQ(selected(), &record(1));
    menu("rowMenu")->hide();
    action("showInFolderAction")->trigger();
    EXPECT_EQ(desktop->revealedFiles, (std::vector<std::string>{"/data/\xff old/<b>a\xff.txt"}));

    // A row moved to a folder gets doneRowMenu with Open Folder alone, which opens the row's
    // folder.
    record(2).state = RowState::MovedToFolder;
    mouse(viewport(), QEvent::MouseButtonPress, onText(2), Qt::RightButton);
    QMenu* doneRowMenu = menu("doneRowMenu");
    EXPECT_TRUE(doneRowMenu->isVisible());
    doneRowMenu->hide();
    ASSERT_EQ(doneRowMenu->actions().size(), 1);
    EXPECT_EQ(doneRowMenu->actions()[0]->objectName(), "openFolderAction");
    EXPECT_EQ(doneRowMenu->actions()[0]->text(), "Open Folder");
    doneRowMenu->actions()[0]->trigger();
    EXPECT_EQ(desktop->openedPaths, (std::vector<std::string>{"/data/music/"}));

    // Revealing a deleted file does nothing.
    record(2).state = RowState::Deleted;
    action("showInFolderAction")->trigger();
    EXPECT_EQ(desktop->revealedFiles.size(), 1u);
}

// The file, its folder and the file manager's view of it: what the desktop cannot open is
// told, by the name as the list shows it.
TEST_F(ResultListTest, WhatTheDesktopCannotOpenIsTold) {
    startWithRows();
    // Every open now fails, so each case must show one Ok information box naming what it tried,
    // with invalid bytes shown as U+FFFD.
    desktop->fails = true;
    record(2).state = RowState::MovedToFolder;
    const struct {
        const char* what;
        std::function<void()> open;
        QString text;
    } cases[] = {
        {"double click",
         [this] {
             list().selectRow(3);
             mouse(viewport(), QEvent::MouseButtonDblClick, onText(3));
         },
         QString::fromUtf8("Could not open /data/\xEF\xBF\xBD old/c.doc.")},
        {"show in folder",
         [this] {
             list().selectRow(1);
             action("showInFolderAction")->trigger();
         },
         QString::fromUtf8("Could not open /data/\xEF\xBF\xBD old/.")},
        {"open folder",
         [this] {
             list().selectRow(2);
             action("openFolderAction")->trigger();
         },
         "Could not open /data/music/."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Gives the box its Ok answer; counting boxes before the call checks that each case adds
        // exactly one.
        dialogs->answers = {Dialogs::Button::Ok};
        const size_t boxes = dialogs->shown.size();
        c.open();
        ASSERT_EQ(dialogs->shown.size(), boxes + 1);
        EXPECT_EQ(dialogs->shown.back().text, c.text);
        EXPECT_EQ(dialogs->shown.back().buttons, Dialogs::Buttons::Ok);
        EXPECT_EQ(dialogs->shown.back().icon, Dialogs::Icon::Information);
    }
}

TEST_F(ResultListTest, PathColumnFollowsTheListWidth) {
    start();
    app->mainWindow()->show();
    // The width is max(100, (list width - 550) * 0.6), truncated: 1550 gives 600, 1001 gives 451 *
    // 0.6 = 270.6 and so 270, 717 gives 100.2 and so 100, and 600 falls under the floor of 100.
    const std::pair<int, int> cases[] = {{1550, 600}, {1001, 270}, {717, 100}, {600, 100}};
    for (const auto& [width, pathWidth] : cases) {
        list().resize(width, 300);
        EXPECT_EQ(list().columnWidth(kPathColumn), pathWidth) << width;
    }
    // The window's layout sizes the list too.
    app->mainWindow()->resize(1400, 600);
    QCoreApplication::processEvents();
    EXPECT_EQ(list().columnWidth(kPathColumn),
              std::max(100, static_cast<int>((list().width() - 550) * 0.6)));
}

TEST_F(ResultListTest, ModifiedColumnFitsTheLocalesWidestDateAndTime) {
    // M/d/yy and h:mm:ss AP: wider than the designed 120 pixels in most fonts.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    start();
    const QFontMetrics metrics(list().font());
    // Day 28 and 23:58:58 exist in all twelve months, so each month's text is measured; the column
    // must be wider than each text plus an 8-pixel margin.
    for (int month = 1; month <= 12; ++month) {
        const QString shown = dosDateTimeText(dos(2030, month, 28, 23, 58, 58));
        EXPECT_GT(list().columnWidth(kModifiedColumn), metrics.horizontalAdvance(shown) + 8)
            << shown.toStdString();
    }
    // The designed 120 pixels remain the least width even where the locale's text is narrower.
    EXPECT_GE(list().columnWidth(kModifiedColumn), 120);
}

TEST_F(ResultListTest, ScanTimeInTheLocalesLongTimeFormat) {
    start();
    QLocale::setDefault(QLocale(QLocale::Finnish, QLocale::Finland)); // H.mm.ss
    // Seconds wrap at a day, so 86400 gives 0.00.00 and 86465 gives 0.01.05, and a negative count
    // shows its size, so -65 reads as 65 seconds.
    const std::pair<int32_t, const char*> cases[] = {{0, "0.00.00"},      {65, "0.01.05"},
                                                     {86399, "23.59.59"}, {86400, "0.00.00"},
                                                     {86465, "0.01.05"},  {-65, "0.01.05"}};
    for (const auto& [seconds, expected] : cases) {
        EXPECT_EQ(ScanDriver::secondsToTimeText(seconds), expected) << seconds;
    }
    // The elapsed timer ticks once a second and is idle right after start.
    const QTimer* elapsedTimer = child<QTimer>(app->scanDriver(), "elapsedTimer");
    EXPECT_EQ(elapsedTimer->interval(), 1000);
    EXPECT_FALSE(elapsedTimer->isActive());
}

} // namespace

/*
 * Tests of the largest-files window, driven through the main window's menu and the fixture's
 * clicks, with a scripted folder browser, message boxes, dialogs and desktop. Each test writes a
 * small tree under dir(""), starts the scripted app and opens the window. It queues the answers
 * for whatever box will appear, then presses Scan and reads the listed rows, the status panel, the
 * buttons' states and the two pies of the charts window. The walk runs on its own thread. The
 * tests hold it with gates placed in the window's testHooks, which makes Stop, closing, exit and a
 * hung read observable at a known folder. Afterwards they release the gate to check that nothing
 * late reaches the list.
 */
#include "gui/tools/LargestFilesWindow.h"

#include "gui/results/PieChartView.h"
#include "gui/results/ScanChartWindow.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/ChartLegend.h"
#include "gui/tools/FileTypesDialog.h"
#include "gui/tools/LargestFilesChartWindow.h"
#include "gui/tools/LargestFilesFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLegendMarker>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

namespace {

using Button = Dialogs::Button;

// The three column texts of one list row, as displayed, compared as a whole so that a mismatch in
// any column fails the check.
struct Row {
    QString size;
    QString name;
    QString path;
    bool operator==(const Row&) const = default;
};

// Lets gtest print a Row in a failure message, with its size, name and path separated by '|'.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.size.toStdString() << "|" << r.name.toStdString() << "|"
               << r.path.toStdString();
}

// One pie slice as the tests see it. The defaulted == compares value exactly, which suits the
// whole file counts and byte sums the pies carry.
struct Slice {
    QString label;
    qreal value;
    QColor colour;
    bool operator==(const Slice&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Slice& s) {
    return out << s.label.toStdString() << "=" << s.value << " " << s.colour.name().toStdString();
}

// Keeps the series' own slice order, so the expected vectors also fix which slice comes first in
// the legend.
std::vector<Slice> slicesOf(const QPieSeries* series) {
    std::vector<Slice> slices;
    for (QPieSlice* s : series->slices()) {
        slices.push_back({s->label(), s->value(), s->color()});
    }
    return slices;
}

// Expected colours of the "Other" and "Largest" slices, compared as exact RGB values through
// Slice's ==.
const QColor kOther(192, 220, 192);
const QColor kLargest(166, 202, 240);

class LargestFilesWindowTest : public LargestFilesFixture {
protected:
    // The charts window is a separate top-level window looked up by object name, not a child of
    // the list window.
    LargestFilesChartWindow& charts() const {
        return find<LargestFilesChartWindow>("largestFilesChartWindow");
    }
    // The pie of a chart of the charts window; its chart holds it.
    QPieSeries* pieOf(const char* chart) const {
        const QChartView* view = child<QChartView>(charts(), chart);
        // value(0) yields null when the chart has no series, and qobject_cast yields null when the
        // series is not a pie.
        auto* series = qobject_cast<QPieSeries*>(view->chart()->series().value(0));
        if (!series) {
            // Throwing fails the test with the chart's name instead of dereferencing a null series
            // later.
            throw std::logic_error(std::string("no pie in ") + chart);
        }
        return series;
    }
    QPieSeries* countSeries() const { return pieOf("countChart"); }
    QPieSeries* sizeSeries() const { return pieOf("sizeChart"); }
    QLabel* statusPanel() const { return part<QLabel>("statusPanel"); }
    QListWidget* typeList(const char* name) const {
        return child<QListWidget>(find<FileTypesDialog>("fileTypesDialog"), name);
    }
    QPushButton* scanButton() const { return part<QPushButton>("scanButton"); }
    // The commands that wait while a long operation runs.
    std::vector<QWidget*> commands() const {
        // After a scan ends, the tests check each of these nine widgets for isEnabled and print
        // the object name of any that is not enabled.
        std::vector<QWidget*> widgets;
        for (const char* name :
             {"tableSizeCombo", "fileTypeCombo", "editTypesButton", "scanButton", "selectAllButton",
              "unselectAllButton", "removeCheckedButton", "moveCheckedButton", "chartsButton"}) {
            widgets.push_back(part<QWidget>(name));
        }
        return widgets;
    }

    // Presses "Scan" and answers the folder browser with the test tree: the walk starts on its
    // own thread, and until the event loop runs again the windows show it as running.
    void startScan(const std::string& relative = "") {
        // The browser's answer must be queued before the click, because the folder browser is
        // shown from inside the click. An empty relative path answers with the tree's root.
        boxes->folders.push_back(QString::fromStdString(dir(relative)));
        scanButton()->click();
    }
    // The same, and waits for the walk's end.
    void scanTree(const std::string& relative = "") {
        startScan(relative);
        // A false result means the walk did not come to an end, and the test stops there.
        ASSERT_TRUE(waitUntilIdle());
    }

    // Holds the walk's thread before it enters its n-th folder, the top one being the first; the
    // folders it enters are counted.
    std::shared_ptr<Gate> holdBeforeFolder(int n) {
        // The hook runs on the walk's thread before each folder. For example, with n = 3 over a
        // root holding a and b, it passes the root and the first subfolder and holds before the
        // second.
        std::shared_ptr<Gate> gate = newGate();
        window().testHooks.beforeEntering = [this, pass = passBeforeNthFolder(gate, n)] {
            // Counted before pass() so that a held folder is already counted. Tests compare
            // entered after release to show that no further folder was entered.
            ++entered;
            pass();
        };
        return gate;
    }
    // The subfolders of the test tree in the order the walk takes them: as the system lists
    // them.
    std::vector<std::string> walkOrder() const {
        std::vector<std::string> order;
        // directory_iterator yields entries in the system's listing order, which is unspecified.
        // Tests therefore branch on order[0] rather than assume "a" comes first.
        for (const auto& entry : std::filesystem::directory_iterator(dir(""))) {
            order.push_back(entry.path().filename().string());
        }
        return order;
    }
    // Three files in folders a and b, and the window open; the two folders in walk order.
    std::vector<std::string> openOverTwoFolders() {
        // Distinct sizes of 5, 3 and 7 bytes make every row's size text unique, so the expected
        // rows show which folder was walked.
        write("a/x.dat", "12345");
        write("a/y.dat", "123");
        write("b/z.dat", "1234567");
        std::vector<std::string> order = walkOrder();
        // The files are written first so that the tree already exists when the app starts and the
        // scan reads it.
        startScripted();
        openWindow();
        return order;
    }

    std::vector<Row> rows() const {
        std::vector<Row> rows;
        for (int i = 0; i < rowCount(); ++i) {
            // Column 0 is the size text, column 1 the file name and column 2 the full path.
            rows.push_back({item(i)->text(0), item(i)->text(1), item(i)->text(2)});
        }
        return rows;
    }
    Row row(const std::string& size, const std::string& relative) const {
        // For example, row("5 Byte ", "a/x.dat") gives the name "x.dat" and the path
        // dir("a/x.dat"). The size text is passed exactly as the window formats it, trailing space
        // included.
        const std::string path = dir(relative);
        return {QString::fromStdString(size),
                QString::fromStdString(path.substr(path.rfind('/') + 1)),
                QString::fromStdString(path)};
    }

    // Atomic because the walk's thread increments it while the GUI thread reads it.
    std::atomic<int> entered{0};
};

// Checks every caption and the state before any scan: size "Largest 50 Files" and "Any Type of
// Files" chosen, and all five list buttons disabled.
TEST_F(LargestFilesWindowTest, ControlsCaptionsAndStartingState) {
    startScripted();
    LargestFilesWindow& f = window();
    EXPECT_EQ(f.windowTitle(), "Largest Files Remover");
    auto* tableSizeCombo = part<QComboBox>("tableSizeCombo");
    auto* fileTypeCombo = part<QComboBox>("fileTypeCombo");
    QStringList sizes, types;
    for (int i = 0; i < tableSizeCombo->count(); ++i) {
        sizes << tableSizeCombo->itemText(i);
    }
    for (int i = 0; i < fileTypeCombo->count(); ++i) {
        types << fileTypeCombo->itemText(i);
    }
    EXPECT_EQ(sizes, (QStringList{"Largest 10 Files ", "Largest 50 Files ", "Largest 100 Files ",
                                  "Largest 200 Files ", "Largest 500 Files "}));
    EXPECT_EQ(types, (QStringList{"Any Type of Files", "Documents", "Pictures", "Compressed Files",
                                  "Video Files", "Music Files", "User-defined"}));
    EXPECT_EQ(tableSizeCombo->currentIndex(), 1);
    EXPECT_EQ(fileTypeCombo->currentIndex(), 0);
    EXPECT_TRUE(tableSizeCombo->isEditable());
    EXPECT_EQ(part<QToolButton>("editTypesButton")->toolTip(), "File Type Setting");
    EXPECT_EQ(scanButton()->text(), "Scan");
    EXPECT_TRUE(scanButton()->font().bold());
    const std::pair<const char*, const char*> buttons[] = {
        {"chartsButton", "Charts"},
        {"selectAllButton", "Select All"},
        {"unselectAllButton", "Unselect All"},
        {"removeCheckedButton", "Delete Selected"},
        {"moveCheckedButton", "Move Selected"}};
    for (const auto& [name, caption] : buttons) {
        EXPECT_EQ(part<QPushButton>(name)->text(), caption);
        EXPECT_FALSE(part<QPushButton>(name)->isEnabled()) << caption;
    }
    const QTreeWidgetItem* header = fileView()->headerItem();
    EXPECT_EQ(header->text(0), "Size");
    EXPECT_EQ(header->text(1), "File Name");
    EXPECT_EQ(header->text(2), "Path");
    // Only a lower bound for the size column, whose width may be larger than its set minimum.
    EXPECT_GE(fileView()->columnWidth(0), 90);
    EXPECT_EQ(fileView()->columnWidth(1), 200);
    EXPECT_EQ(fileView()->columnWidth(2), 600);
    QStringList rowMenu, batchMenu;
    for (const QAction* a : part<QMenu>("rowMenu")->actions()) {
        rowMenu << a->text();
    }
    for (const QAction* a : part<QMenu>("removeCheckedMenu")->actions()) {
        batchMenu << a->text();
    }
    EXPECT_EQ(rowMenu,
              (QStringList{"Open Folder", "Delete", "Move to Recycle Bin", "Move to Folder"}));
    EXPECT_EQ(batchMenu, (QStringList{"Delete(Permanently Remove)", "Move to Recycle Bin"}));
    EXPECT_EQ(child<QAction>(*app->mainWindow(), "largestFilesAction")->text(),
              "Largest Files Remover");
    EXPECT_EQ(child<QChartView>(charts(), "countChart")->chart()->title(), "Num of Files");
    EXPECT_EQ(child<QChartView>(charts(), "sizeChart")->chart()->title(), "Size of Files");
    EXPECT_EQ(child<QPushButton>(charts(), "okButton")->text(), "OK");
}

TEST_F(LargestFilesWindowTest, ScanListsTheLargestFirstAndShowsThePies) {
    // The sizes give 3000/1024 = 2.93 KB, 2048/1024 = 2.00 KB and 10 bytes. The three listed files
    // sum to 5058 bytes, or 4.94 KB.
    write("big.bin", std::string(3000, 'x'));
    write("sub/mid.TXT", std::string(2048, 'x'));
    write("sub/small.doc", std::string(10, 'x'));
    // noext (5000 bytes) and empty.txt (0) are counted under "Other" rather than listed, although
    // the list has room for 50. Together they make Other's 5000 bytes, so huge.bin under .cache
    // appears in no slice.
    write("sub/noext", std::string(5000, 'x'));
    write("empty.txt", "");
    write(".cache/huge.bin", std::string(9000, 'x'));
    startScripted();
    // Set to false before opening, so the check after openWindow shows the value was reloaded from
    // storage when the window was shown.
    app->settings().change([&](StoredSettings& s) { s.flags.logFileResolve = false; });
    openWindow();
    EXPECT_TRUE(
        app->settings().values().flags.logFileResolve); // no Log100Resolution key: logging on
    scanTree();

    EXPECT_EQ(boxes->browserTitles,
              (std::vector<QString>{"Please select folders to scan duplicates."}));
    EXPECT_EQ(rows(), (std::vector<Row>{row("2.93 KB ", "big.bin"), row("2.00 KB ", "sub/mid.TXT"),
                                        row("10 Byte ", "sub/small.doc")}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(item(i)->checkState(0), Qt::Unchecked);
    }
    EXPECT_EQ(statusPanel()->text(), "3 Objects");
    // After a finished scan, the Scan button's caption reads "Start".
    EXPECT_EQ(scanButton()->text(), "Start");
    for (const QWidget* w : commands()) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_FALSE(progress().isVisible());
    EXPECT_FALSE(app->busyState().busy());
    ASSERT_TRUE(charts().isVisible());
    // The count pie's legend lists the smaller slice first: its series runs that way round
    // and is drawn counter-clockwise, so that the pie still shows the larger slice first.
    EXPECT_EQ(slicesOf(countSeries()), (std::vector<Slice>{{"Other 2 Files  ", 2, kOther},
                                                           {"Largest 3 Files  ", 3, kLargest}}));
    EXPECT_EQ(countSeries()->pieStartAngle(), 360);
    EXPECT_EQ(countSeries()->pieEndAngle(), 0);
    EXPECT_EQ(sizeSeries()->pieStartAngle(), 0);
    EXPECT_EQ(sizeSeries()->pieEndAngle(), 360);
    EXPECT_EQ(slicesOf(sizeSeries()),
              (std::vector<Slice>{{"Largest 3 Files  4.94 KB   ", 5058, kLargest},
                                  {"Other 2 Files  4.88 KB   ", 5000, kOther}}));
    // Each percentage is a share of 5058 + 5000 = 10058 bytes: 5058/10058 = 50.3% and 5000/10058 =
    // 49.7%.
    EXPECT_EQ(legendOf(sizeSeries()), (QStringList{"Largest 3 Files  4.94 KB     50.3%",
                                                   "Other 2 Files  4.88 KB     49.7%"}));
}

// A type with no extensions stops the scan before the folder browser. The message quotes the
// type's name, whether chosen from the list or typed.
TEST_F(LargestFilesWindowTest, ATypeWithoutExtensionsNamesItselfAndKeepsTheLastResult) {
    write("a.doc", "abc");
    startScripted();
    openWindow();
    scanTree();
    ASSERT_EQ(rows().size(), 1u);
    const int64_t scanned = window().lastScan().filesScanned;

    // Index 6 is "User-defined", which holds no extensions in the starting settings.
    part<QComboBox>("fileTypeCombo")->setCurrentIndex(6);
    dialogs->answers = {Button::Ok};
    scanButton()->click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "There is no file type in 'User-defined'");
    EXPECT_EQ(dialogs->shown[0].buttons, Dialogs::Buttons::Ok);

    // An unknown typed name is quoted in the same message.
    part<QComboBox>("fileTypeCombo")->setEditText("Spreadsheets");
    dialogs->answers = {Button::Ok};
    scanButton()->click();
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[1].text, "There is no file type in 'Spreadsheets'");

    // Only the first scan opened a browser, and the earlier list and the last scan's counts are
    // left as they were.
    EXPECT_EQ(boxes->browserTitles.size(), 1u);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(window().lastScan().filesScanned, scanned);
}

TEST_F(LargestFilesWindowTest, TypedTableSizeBeforeAnyScanListsNothing) {
    write("a.doc", "abc");
    write("b.txt", "abcdef");
    startScripted();
    openWindow();
    // Typed before any scan, the text gives no size to keep. Nothing is listed, and both files go
    // to "Other".
    part<QComboBox>("tableSizeCombo")->setEditText("Largest 7 Files");
    scanTree();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(statusPanel()->text(), "0 Objects");
    EXPECT_EQ(slicesOf(countSeries()), (std::vector<Slice>{{"Largest 0 Files  ", 0, kLargest},
                                                           {"Other 2 Files  ", 2, kOther}}));
    // Typed text keeps the size of the last scan.
    part<QComboBox>("tableSizeCombo")->setCurrentIndex(0);
    scanTree();
    EXPECT_EQ(rows().size(), 2u);
    part<QComboBox>("tableSizeCombo")->setEditText("typed");
    scanTree();
    // Index 0 set 10 for the previous scan, and the typed text "typed" keeps it.
    EXPECT_EQ(window().lastScan().topN, 10);
}

TEST_F(LargestFilesWindowTest, CancellingTheFolderBrowserEmptiesTheListButLeavesTheStatus) {
    write("a.doc", "abc");
    startScripted();
    openWindow();
    scanTree();
    select(0);
    // A known text is set first, so the check after the cancelled browser shows the status was not
    // rewritten.
    statusPanel()->setText("1 Objects");
    // A nullopt answer is a cancelled folder browser.
    boxes->folders.push_back(std::nullopt);
    scanButton()->click();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(statusPanel()->text(), "1 Objects");
    EXPECT_FALSE(progress().isVisible());
}

TEST_F(LargestFilesWindowTest, AThousandFilesListingFiftyGiveThePies950And50) {
    // File i holds i + 1 bytes, spread over folders d0 to d6. The largest 50 are therefore 999.dat
    // (1000 bytes) down to 950.dat (951 bytes).
    for (int i = 0; i < 1000; ++i) {
        write("d" + std::to_string(i % 7) + "/" + std::to_string(i) + ".dat",
              std::string(static_cast<size_t>(1 + i), 'x'));
    }
    startScripted();
    openWindow();
    scanTree();
    ASSERT_EQ(rows().size(), 50u);
    EXPECT_EQ(rows().front().name, "999.dat");
    EXPECT_EQ(rows().back().name, "950.dat");
    EXPECT_EQ(statusPanel()->text(), "50 Objects");
    EXPECT_EQ(slicesOf(countSeries()), (std::vector<Slice>{{"Largest 50 Files  ", 50, kLargest},
                                                           {"Other 950 Files  ", 950, kOther}}));
    // 50 of 1000 files gives 5.0% and 950 gives 95.0%.
    EXPECT_EQ(legendOf(countSeries()),
              (QStringList{"Largest 50 Files    5.0%", "Other 950 Files    95.0%"}));
    // Progress showed every 100th file.
    EXPECT_EQ(child<QLabel>(progress(), "countsLabel")->text(), "1000 files scaned");
    EXPECT_TRUE(child<QLabel>(progress(), "modeLabel")->text().isEmpty());
    // The progress window's status panel names a path under the scanned root.
    EXPECT_TRUE(child<QLabel>(progress(), "statusPanel")
                    ->text()
                    .startsWith(QString::fromStdString(dir(""))));
}

TEST_F(LargestFilesWindowTest, StopKeepsWhatWasFoundAndChartsIt) {
    // Three folders of twenty 5-byte files each, so a single folder's files fill exactly 20 rows.
    for (const char* folder : {"a", "b", "c"}) {
        for (int i = 0; i < 20; ++i) {
            write(std::string(folder) + "/" + std::to_string(i) + ".dat", "12345");
        }
    }
    startScripted();
    openWindow();
    // The walk waits to enter its second subfolder.
    const std::shared_ptr<Gate> gate = holdBeforeFolder(3);
    startScan();
    ASSERT_TRUE(untilHeldAt(*gate));
    EXPECT_TRUE(app->busyState().busy());
    // A second scan cannot start inside the first one: no folder browser is shown.
    EXPECT_FALSE(scanButton()->isEnabled());
    // A click on the disabled button opens no browser, so browserTitles stays at one.
    scanButton()->click();
    child<QPushButton>(progress(), "stopButton")->click();
    // At once, with the walk still held.
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_EQ(boxes->browserTitles.size(), 1u);
    EXPECT_EQ(window().lastScan().filesScanned, 20);
    const std::vector<Row> found = rows();
    ASSERT_EQ(found.size(), 20u);
    for (const Row& r : found) {
        // section('/', -2, -2) takes the file's folder name, so all 20 rows share one folder.
        EXPECT_EQ(r.path.section('/', -2, -2), found[0].path.section('/', -2, -2));
    }
    // Index 1 is the "Largest" slice, because the count series lists "Other" first.
    EXPECT_EQ(slicesOf(countSeries()).at(1).label, "Largest 20 Files  ");
    EXPECT_TRUE(charts().isVisible());
    EXPECT_FALSE(progress().isVisible());
    EXPECT_EQ(statusPanel()->text(), "20 Objects");
    EXPECT_EQ(scanButton()->text(), "Start");
    EXPECT_TRUE(scanButton()->isEnabled());
    EXPECT_TRUE(part<QPushButton>("chartsButton")->isEnabled());
    // The walk let go goes on, and nothing it finds is shown.
    ASSERT_TRUE(release(*gate));
    EXPECT_EQ(rows(), found);
    EXPECT_EQ(window().lastScan().filesScanned, 20);
}

// Out of memory in the second folder: the walk ends there, and what it found is listed.
TEST_F(LargestFilesWindowTest, AWalkThatCannotGoOnListsWhatItFoundAndSaysWhy) {
    const std::vector<std::string> order = openOverTwoFolders();
    ASSERT_EQ(order.size(), 2u);
    // Throwing std::bad_alloc while the second folder in walk order is listed ends the walk. The
    // folder path is compared with its trailing '/'.
    window().testHooks.afterListing = [&](const std::string& folder) {
        if (folder == dir(order[1]) + "/") {
            throw std::bad_alloc();
        }
    };
    // Answers the message box that explains why the walk stopped.
    boxes->answers = {Button::Ok};
    scanTree();
    const std::vector<Row> foundInA = {row("5 Byte ", "a/x.dat"), row("3 Byte ", "a/y.dat")};
    // Only the folder walked first contributes rows, and which one that is depends on the listing
    // order.
    EXPECT_EQ(rows(), order[0] == "a" ? foundInA : std::vector<Row>{row("7 Byte ", "b/z.dat")});
    ASSERT_EQ(boxes->shown.size(), 1u);
    EXPECT_EQ(boxes->shown[0].text, "The scan could not go on: there is not enough memory. The "
                                    "largest files found so far are listed.");
    EXPECT_FALSE(progress().isVisible());
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_TRUE(scanButton()->isEnabled());
}

TEST_F(LargestFilesWindowTest, ClosingTheWindowDuringTheWalkStopsItAndShowsNothingMore) {
    // Each of a and b has a file and a subfolder "deeper", so four folder entries reach the second
    // top-level folder.
    for (const char* folder : {"a", "b"}) {
        write(std::string(folder) + "/x.dat", "12345");
        write(std::string(folder) + "/deeper/y.dat", "123");
    }
    startScripted();
    openWindow();
    part<QToolButton>("editTypesButton")->click();
    ASSERT_TRUE(find<FileTypesDialog>("fileTypesDialog").isVisible());
    // The walk waits to enter the second of "a" and "b", after the first and its subfolder.
    const std::shared_ptr<Gate> gate = holdBeforeFolder(4);
    startScan();
    ASSERT_TRUE(untilHeldAt(*gate));
    window().close();
    // The two rows are x.dat and deeper/y.dat from the first folder.
    EXPECT_EQ(rows().size(), 2u); // filled, shown at the next showing
    EXPECT_FALSE(charts().isVisible());
    // Closing the list window also hides the file types dialog opened at the start of the test.
    EXPECT_FALSE(find<FileTypesDialog>("fileTypesDialog").isVisible());
    EXPECT_FALSE(part<QPushButton>("chartsButton")->isEnabled());
    EXPECT_TRUE(statusPanel()->text().isEmpty());
    EXPECT_FALSE(progress().isVisible());
    EXPECT_EQ(scanButton()->text(), "Start");
    EXPECT_FALSE(app->busyState().busy());
    // The walk was stopped: it enters no further folder.
    ASSERT_TRUE(release(*gate));
    // Four means the walk entered nothing past the held folder once released.
    EXPECT_EQ(entered, 4);
    EXPECT_EQ(rows().size(), 2u);
    EXPECT_FALSE(charts().isVisible());
}

// The duplicate-scan charts window, shown before the walk, is closed while the walk is held. The
// progress window must stay up until the walk ends.
TEST_F(LargestFilesWindowTest, ClosingTheDuplicateChartsDuringTheWalkKeepsTheProgressWindow) {
    for (const char* folder : {"a", "b"}) {
        write(std::string(folder) + "/x.dat", "12345");
    }
    startScripted();
    openWindow();
    find<ScanChartWindow>("scanChartWindow").show();
    const std::shared_ptr<Gate> gate = holdBeforeFolder(3);
    startScan();
    ASSERT_TRUE(untilHeldAt(*gate));
    child<QPushButton>(find<ScanChartWindow>("scanChartWindow"), "closeButton")->click();
    EXPECT_TRUE(progress().isVisible());
    // Opened directly rather than through release, then waitUntilIdle lets the walk run to its
    // end.
    gate->open();
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(find<ScanChartWindow>("scanChartWindow").isVisible());
    EXPECT_FALSE(progress().isVisible());
}

// A folder whose reading hangs holds up neither the windows nor Stop: the windows are
// repainted and take input all along, and Stop ends the walk at once with what it found.
TEST_F(LargestFilesWindowTest, AHungFolderReadHoldsUpNeitherTheWindowsNorStop) {
    const std::vector<std::string> order = openOverTwoFolders();
    ASSERT_EQ(order.size(), 2u);
    const std::shared_ptr<Gate> gate = newGate();
    // Holds the walk's thread after the second folder in walk order is listed, which stands in for
    // a folder whose read does not return.
    window().testHooks.afterListing = passAt(gate, dir(order[1]) + "/");
    window().testHooks.beforeEntering = [this] { ++entered; };
    startScan();
    // The walk has come to the hung folder: it waits for its listing.
    ASSERT_TRUE(processUntil([&] { return gate->reached() && entered == 3; }, 60000));
    // While waiting, the largest gap recorded between ticks must stay below 1000, which shows the
    // GUI thread kept running.
    EXPECT_LT(longestGapBetweenTicks(), 1000);
    EXPECT_TRUE(app->busyState().busy());
    EXPECT_TRUE(progress().isVisible());

    child<QPushButton>(progress(), "stopButton")->click();
    const std::vector<Row> found =
        order[0] == "a" ? std::vector<Row>{row("5 Byte ", "a/x.dat"), row("3 Byte ", "a/y.dat")}
                        : std::vector<Row>{row("7 Byte ", "b/z.dat")};
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_FALSE(progress().isVisible());
    // Only the first folder's files are listed, 2 or 1 depending on which folder the walk took
    // first.
    EXPECT_EQ(rows(), found);
    EXPECT_EQ(statusPanel()->text(), QString::number(found.size()) + " Objects");
    EXPECT_TRUE(charts().isVisible());
    EXPECT_EQ(slicesOf(countSeries()).at(1).label,
              "Largest " + QString::number(found.size()) + " Files  ");
    for (const QWidget* w : commands()) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    // The read comes back late: its folder's files are never shown.
    ASSERT_TRUE(release(*gate));
    EXPECT_EQ(rows(), found);
    // The late listing adds nothing to the last scan's file count.
    EXPECT_EQ(window().lastScan().filesScanned, static_cast<int64_t>(found.size()));
    EXPECT_EQ(slicesOf(countSeries()).at(1).label,
              "Largest " + QString::number(found.size()) + " Files  ");
}

// The exit's question comes during the walk: No leaves it running; Yes ends it at once with
// what it found, and the program goes without waiting for the walk's thread.
TEST_F(LargestFilesWindowTest, ExitDuringTheWalkEndsItAtOnceOnYesOnly) {
    // The same four folder entries as when closing the window, so the hold falls before the second
    // top-level folder.
    for (const char* folder : {"a", "b"}) {
        write(std::string(folder) + "/x.dat", "12345");
        write(std::string(folder) + "/deeper/y.dat", "123");
    }
    startScripted();
    openWindow();
    const std::shared_ptr<Gate> gate = holdBeforeFolder(4);
    startScan();
    ASSERT_TRUE(untilHeldAt(*gate));
    boxes->answers = {Button::No};
    // No refuses the close, so close() returns false. The walk is still running, and the list
    // stays empty until it ends.
    EXPECT_FALSE(app->mainWindow()->close());
    EXPECT_TRUE(app->busyState().busy());
    EXPECT_TRUE(progress().isVisible());
    EXPECT_TRUE(rows().empty());

    boxes->answers = {Button::Yes};
    EXPECT_TRUE(app->mainWindow()->close());
    // Two boxes were shown, one for each exit question.
    EXPECT_EQ(boxes->shown.size(), 2u);
    EXPECT_FALSE(app->busyState().busy());
    EXPECT_FALSE(progress().isVisible());
    EXPECT_EQ(rows().size(), 2u);
    // The exit returns with no checksum worker left.
    EXPECT_EQ(app->checksumWorker(), nullptr);
    gate->open();
    // waitForWorkThreads lets the released walk's thread finish before the count is read.
    ASSERT_TRUE(waitForWorkThreads());
    EXPECT_EQ(entered, 4); // told to stop, the walk entered no further folder
}

TEST_F(LargestFilesWindowTest, RowCommandsOpenTheFolderAndCheckRows) {
    write("a.doc", "abc");
    // b.doc is larger, so it is row 0 and a.doc is row 1.
    write("b.doc", "abcdef");
    startScripted();
    openWindow();
    scanTree();
    // No row selected: a right click or a double click below the rows opens no menu and no
    // folder, nor does "Open Folder".
    rightClickAt(fileView()->viewport(), belowTheRows());
    EXPECT_FALSE(part<QMenu>("rowMenu")->isVisible());
    // With no row selected, triggering "Open Folder" reveals nothing, as the empty revealedFiles
    // check below shows.
    part<QAction>("openFolderAction")->trigger();
    doubleClickAt(fileView()->viewport(), belowTheRows());
    EXPECT_TRUE(desktop->revealedFiles.empty());

    use("openFolderAction", 1);
    doubleClickAt(fileView()->viewport(), rowPoint(1));
    // Both the menu item and the double click reveal row 1's file, a.doc.
    EXPECT_EQ(desktop->revealedFiles, (std::vector<std::string>{dir("a.doc"), dir("a.doc")}));
    EXPECT_TRUE(boxes->shown.empty());

    // A folder the desktop cannot open is told.
    desktop->fails = true;
    boxes->answers = {Button::Ok};
    use("openFolderAction", 1);
    ASSERT_EQ(boxes->shown.size(), 1u);
    // The message names the file's folder, here the tree's root, ending in a period, with an
    // Information icon.
    EXPECT_EQ(boxes->shown[0].text, "Could not open " + QString::fromStdString(dir("")) + ".");
    EXPECT_EQ(boxes->shown[0].icon, Dialogs::Icon::Information);
    desktop->fails = false;

    // Cleared so that "2 Objects" afterwards shows the check-all pass rewrites the status.
    statusPanel()->clear();
    use("selectAllButton");
    EXPECT_EQ(item(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(item(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(statusPanel()->text(), "2 Objects"); // the list's change notification
    use("unselectAllButton");
    EXPECT_EQ(item(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(item(1)->checkState(0), Qt::Unchecked);
}

TEST_F(LargestFilesWindowTest, FileNamesStayTheFileSystemsBytes) {
    // The name holds a byte outside ASCII and text that looks like HTML markup.
    const std::string name = "caf\xe9 <b>x.doc";
    write(name, "abcdef");
    startScripted();
    openWindow();
    scanTree();
    ASSERT_EQ(rows().size(), 1u);
    // rowPath returns the file system's exact bytes, so the file can still be located from the
    // row.
    EXPECT_EQ(LargestFilesWindow::rowPath(item(0)), dir(name));
    // The markup-like part is shown as plain text.
    EXPECT_TRUE(item(0)->text(1).endsWith(" <b>x.doc"));
}

TEST_F(LargestFilesWindowTest, EachShowingReloadsTheTypesAndTheLoggingSwitch) {
    startScripted();
    // A stored "0" switches logging off on showing, even though it was switched on just before.
    store("Log100Resolution", "0");
    app->settings().change([&](StoredSettings& s) { s.flags.logFileResolve = true; });
    openWindow();
    EXPECT_FALSE(app->settings().values().flags.logFileResolve);
    // The default documents list holds 6 extensions.
    EXPECT_EQ(typeList("documentsList")->count(), 6);

    window().close();
    // With these stored values, the stored lists replace the defaults: documents becomes ".odt"
    // alone and pictures is empty.
    store("LargestFileType", "Default", "NO");
    store("LargestFileType", "DocumentFileStr", ".odt|");
    store("Log100Resolution", "maybe");
    openWindow();
    EXPECT_FALSE(app->settings().values().flags.logFileResolve); // not a boolean: left as it was
    ASSERT_EQ(typeList("documentsList")->count(), 1);
    EXPECT_EQ(typeList("documentsList")->item(0)->text(), ".odt");
    EXPECT_EQ(typeList("picturesList")->count(), 0);
    EXPECT_EQ(app->settings().typeLists().documentTypes, ".odt|");

    // The scan takes the list as loaded.
    write("a.odt", "abc");
    write("b.doc", "abcdef");
    part<QComboBox>("fileTypeCombo")->setCurrentIndex(1);
    scanTree();
    // With Documents (index 1) chosen, only a.odt is listed and b.doc is skipped.
    EXPECT_EQ(rows(), (std::vector<Row>{row("3 Byte ", "a.odt")}));
}

TEST_F(LargestFilesWindowTest, EnterOrOkClosesTheCharts) {
    write("a.doc", "abc");
    startScripted();
    openWindow();
    scanTree();
    ASSERT_TRUE(charts().isVisible());
    // The Return key closes the charts window, like its OK button.
    pressKey(&charts(), Qt::Key_Return, QStringLiteral("\r"));
    EXPECT_FALSE(charts().isVisible());
    part<QPushButton>("chartsButton")->click();
    EXPECT_TRUE(charts().isVisible());
    child<QPushButton>(charts(), "okButton")->click();
    EXPECT_FALSE(charts().isVisible());
}

} // namespace

/*
 * Drives the largest-files form through the fixture's application, with the folder browser,
 * message dialogs and desktop reveals all scripted or recorded by the fixture. Each test calls
 * startScripted before touching a form, opens the form from the main menu, then queues a folder
 * answer and presses Scan. Row and Slice turn list items and pie slices into comparable values, so
 * whole results are checked with one EXPECT_EQ and printed on mismatch. duringWalk uses a
 * zero-interval timer to act in the middle of a running walk.
 */
#include "gui/support/WindowsFixture.h"
#include "gui/results/ChartShow.h"
#include "gui/results/PieChartView.h"
#include "gui/scan/Searching.h"
#include "gui/tools/Chart100.h"
#include "gui/tools/F100Largest.h"
#include "gui/tools/F100Set.h"

#include <QComboBox>
#include <QLabel>
#include <QLegendMarker>
#include <QListWidget>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

namespace {

using Button = Dialogs::Button;

// One list row as its three column texts; the defaulted == lets vectors of rows be compared
// directly.
struct Row {
    QString size;
    QString name;
    QString path;
    bool operator==(const Row&) const = default;
};

// gtest uses this to print a mismatching row as size|name|path.
std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << r.size.toStdString() << "|" << r.name.toStdString() << "|"
               << r.path.toStdString();
}

// Label, value and colour of one pie slice; colours compare exactly, so expected colours must
// match the RGB values.
struct Slice {
    QString label;
    qreal value;
    QColor colour;
    bool operator==(const Slice&) const = default;
};

// Prints the colour as its name() string so a wrong colour shows in the failure message.
std::ostream& operator<<(std::ostream& out, const Slice& s) {
    return out << s.label.toStdString() << "=" << s.value << " " << s.colour.name().toStdString();
}

// Keeps the series' own slice order, which matters because the count pie runs smaller slice first.
std::vector<Slice> slicesOf(const QPieSeries* series) {
    std::vector<Slice> slices;
    for (QPieSlice* s : series->slices()) {
        slices.push_back({s->label(), s->value(), s->color()});
    }
    return slices;
}

// Reaches the legend through series->chart(), so the series must be attached to a chart;
// markers(series) keeps only this series' entries, whose labels may carry an added percentage that
// slice labels lack.
QStringList legendOf(QPieSeries* series) {
    QStringList labels;
    for (const QLegendMarker* marker : series->chart()->legend()->markers(series)) {
        labels << marker->label();
    }
    return labels;
}

// Expected colours of the "Other" and "Largest" slices in both pies.
const QColor kOther(192, 220, 192);
const QColor kLargest(166, 202, 240);

class LargestFormTest : public WindowsFixture {
protected:
    TF100LargestFileForm& form() { return *app->F100LargestFileForm; }
    TChart100Form& charts() { return *app->Chart100Form; }
    TSearchingForm& progress() { return *app->SearchingForm; }

    // Triggers the main menu action as a user would; the ASSERT returns only from this helper, not
    // from the calling test.
    void openForm() {
        app->MainForm->Largest1->trigger();
        ASSERT_TRUE(form().isVisible());
    }

    // Presses "Scan" and answers the folder browser with the test tree.
    void scanTree(const std::string& relative = "") {
        // Queues one folder answer before pressing the button, since the browser consumes it
        // during Button1Click; an empty relative path gives the tree's root.
        boxes->folders.push_back(QString::fromStdString(dir(relative)));
        form().Button1Click();
    }

    // Reads top-level items in display order; columns 0 to 2 are Size, File Name and Path.
    std::vector<Row> rows() const {
        std::vector<Row> rows;
        const QTreeWidget* list = app->F100LargestFileForm->ListView1;
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            const QTreeWidgetItem* item = list->topLevelItem(i);
            rows.push_back({item->text(0), item->text(1), item->text(2)});
        }
        return rows;
    }
    // The name is the text after the last '/'; with no '/', rfind gives npos and npos + 1 wraps to
    // 0, so the whole path is used. Example: "sub/mid.TXT" gives name "mid.TXT" and path
    // dir("sub/mid.TXT").
    Row row(const std::string& size, const std::string& relative) const {
        const std::string path = dir(relative);
        return {QString::fromStdString(size),
                QString::fromStdString(path.substr(path.rfind('/') + 1)),
                QString::fromStdString(path)};
    }

    // Runs `step` at every pass of the event loop, which a running walk makes once per
    // folder, until it returns true.
    void duringWalk(std::function<bool()> step) {
        // Interval 0 fires at every pass of the event loop; the lambda holds step by value so it
        // outlives this call, and each call adds one more connection to the same timer.
        walkTimer.setInterval(0);
        QObject::connect(&walkTimer, &QTimer::timeout, [this, step] {
            if (step()) {
                // Stopping the timer ends the calls; a step that never returns true keeps firing.
                walkTimer.stop();
            }
        });
        walkTimer.start();
    }

    // A fixture member, so the timer lives as long as the test.
    QTimer walkTimer;
};

TEST_F(LargestFormTest, ControlsCaptionsAndStartingState) {
    startScripted();
    TF100LargestFileForm& f = form();
    EXPECT_EQ(f.windowTitle(), "Largest Files Remover");
    QStringList sizes, types;
    for (int i = 0; i < f.ComboBox1->count(); ++i) {
        sizes << f.ComboBox1->itemText(i);
    }
    for (int i = 0; i < f.ComboBox2->count(); ++i) {
        types << f.ComboBox2->itemText(i);
    }
    EXPECT_EQ(sizes, (QStringList{"Largest 10 Files ", "Largest 50 Files ", "Largest 100 Files ",
                                  "Largest 200 Files ", "Largest 500 Files "}));
    EXPECT_EQ(types, (QStringList{"Any Type of Files", "Documents", "Pictures", "Compressed Files",
                                  "Video Files", "Music Files", "User-defined"}));
    // Index 1 is "Largest 50 Files ", the starting table size.
    EXPECT_EQ(f.ComboBox1->currentIndex(), 1);
    EXPECT_EQ(f.ComboBox2->currentIndex(), 0);
    EXPECT_TRUE(f.ComboBox1->isEditable());
    EXPECT_EQ(f.SpeedButton1->toolTip(), "File Type Setting");
    EXPECT_EQ(f.Button1->text(), "Scan");
    EXPECT_TRUE(f.Button1->font().bold());
    const std::pair<QPushButton*, const char*> buttons[] = {{f.Button6, "Charts"},
                                                            {f.Button4, "Select All"},
                                                            {f.Button5, "Unselect All"},
                                                            {f.Button2, "Delete Selected"},
                                                            {f.Button3, "Move Selected"}};
    for (const auto& [button, caption] : buttons) {
        EXPECT_EQ(button->text(), caption);
        EXPECT_FALSE(button->isEnabled()) << caption;
    }
    const QTreeWidgetItem* header = f.ListView1->headerItem();
    EXPECT_EQ(header->text(0), "Size");
    EXPECT_EQ(header->text(1), "File Name");
    EXPECT_EQ(header->text(2), "Path");
    // Only the size column is checked as a lower bound; the other two widths are exact.
    EXPECT_GE(f.ListView1->columnWidth(0), 90);
    EXPECT_EQ(f.ListView1->columnWidth(1), 200);
    EXPECT_EQ(f.ListView1->columnWidth(2), 600);
    QStringList rowMenu, batchMenu;
    for (const QAction* a : f.PopupMenu1->actions()) {
        rowMenu << a->text();
    }
    for (const QAction* a : f.PopupMenu2->actions()) {
        batchMenu << a->text();
    }
    EXPECT_EQ(rowMenu,
              (QStringList{"Open Folder", "Delete", "Move to Recycle Bin", "Move to Folder"}));
    EXPECT_EQ(batchMenu, (QStringList{"Delete(Permanently Remove)", "Move to Recycle Bin"}));
    EXPECT_EQ(app->MainForm->Largest1->text(), "Largest Files Remover");
    EXPECT_EQ(charts().Chart2->chart()->title(), "Num of Files");
    EXPECT_EQ(charts().Chart1->chart()->title(), "Size of Files");
    EXPECT_EQ(charts().LbSpeedButton1->text(), "OK");
}

// Only files with a listable extension are listed; noext (5000 bytes) and the empty file count as
// "Other", while the 9000 bytes under .cache appear in neither pie.
TEST_F(LargestFormTest, ScanListsTheLargestFirstAndShowsThePies) {
    write("big.bin", std::string(3000, 'x'));
    write("sub/mid.TXT", std::string(2048, 'x'));
    write("sub/small.doc", std::string(10, 'x'));
    write("sub/noext", std::string(5000, 'x'));
    write("empty.txt", "");
    write(".cache/huge.bin", std::string(9000, 'x'));
    startScripted();
    app->state.flags.logFileResolve = false;
    openForm();
    EXPECT_TRUE(app->state.flags.logFileResolve); // no Log100Resolution key: logging on
    scanTree();

    EXPECT_EQ(boxes->browserTitles,
              (std::vector<QString>{"Please select folders to scan duplicates."}));
    // Sizes are bytes over 1024 to two places: 3000 gives 2.93 KB, 2048 gives 2.00 KB, and 10
    // stays "10 Byte ".
    EXPECT_EQ(rows(), (std::vector<Row>{row("2.93 KB ", "big.bin"), row("2.00 KB ", "sub/mid.TXT"),
                                        row("10 Byte ", "sub/small.doc")}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(form().ListView1->topLevelItem(i)->checkState(0), Qt::Unchecked);
    }
    EXPECT_EQ(form().StatusPanel->text(), "3 Objects");
    // After a scan the caption changes from "Scan" to "Start".
    EXPECT_EQ(form().Button1->text(), "Start");
    for (QWidget* w : std::initializer_list<QWidget*>{
             form().ComboBox1, form().ComboBox2, form().SpeedButton1, form().Button1,
             form().Button4, form().Button5, form().Button2, form().Button3, form().Button6}) {
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    }
    EXPECT_FALSE(progress().isVisible());
    EXPECT_FALSE(app->busy());
    ASSERT_TRUE(charts().isVisible());
    // The count pie's legend lists the smaller slice first: its series runs that way round
    // and is drawn counter-clockwise, so that the pie still shows the larger slice first.
    EXPECT_EQ(
        slicesOf(charts().PieSeries1),
        (std::vector<Slice>{{"Other 2 Files  ", 2, kOther}, {"Largest 3 Files  ", 3, kLargest}}));
    EXPECT_EQ(charts().PieSeries1->pieStartAngle(), 360);
    EXPECT_EQ(charts().PieSeries1->pieEndAngle(), 0);
    EXPECT_EQ(charts().Series2->pieStartAngle(), 0);
    EXPECT_EQ(charts().Series2->pieEndAngle(), 360);
    // The size pie runs clockwise with the largest slice first: 3000 + 2048 + 10 = 5058 bytes
    // (4.94 KB) against 5000 (4.88 KB), and 5058 / 10058 gives 50.3%.
    EXPECT_EQ(slicesOf(charts().Series2),
              (std::vector<Slice>{{"Largest 3 Files  4.94 KB   ", 5058, kLargest},
                                  {"Other 2 Files  4.88 KB   ", 5000, kOther}}));
    EXPECT_EQ(legendOf(charts().Series2), (QStringList{"Largest 3 Files  4.94 KB     50.3%",
                                                       "Other 2 Files  4.88 KB     49.7%"}));
}

TEST_F(LargestFormTest, ATypeWithoutExtensionsNamesItselfAndKeepsTheLastResult) {
    write("a.doc", "abc");
    startScripted();
    openForm();
    scanTree();
    ASSERT_EQ(rows().size(), 1u);
    // Kept to show that the failing scans below leave the previous count untouched.
    const int64_t scanned = form().scan.LargestScanned;

    // Index 6 is "User-defined", which here has no extensions, so the message names the type.
    form().ComboBox2->setCurrentIndex(6);
    dialogs->answers = {Button::Ok};
    form().Button1Click();
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->shown[0].text, "There is no file type in 'User-defined'");
    EXPECT_EQ(dialogs->shown[0].buttons, Dialogs::Buttons::Ok);

    // Editing the type text makes the message name the typed text instead.
    form().ComboBox2->setEditText("Spreadsheets");
    dialogs->answers = {Button::Ok};
    form().Button1Click();
    ASSERT_EQ(dialogs->shown.size(), 2u);
    EXPECT_EQ(dialogs->shown[1].text, "There is no file type in 'Spreadsheets'");

    // Neither failed attempt opened the browser or changed the earlier list.
    EXPECT_EQ(boxes->browserTitles.size(), 1u);
    EXPECT_EQ(rows().size(), 1u);
    EXPECT_EQ(form().scan.LargestScanned, scanned);
}

TEST_F(LargestFormTest, TypedTableSizeBeforeAnyScanListsNothing) {
    write("a.doc", "abc");
    write("b.txt", "abcdef");
    startScripted();
    openForm();
    // Before any scan there is no earlier size to keep, so nothing is listed and both files count
    // as "Other".
    form().ComboBox1->setEditText("Largest 7 Files");
    scanTree();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(form().StatusPanel->text(), "0 Objects");
    EXPECT_EQ(slicesOf(charts().PieSeries1), (std::vector<Slice>{{"Largest 0 Files  ", 0, kLargest},
                                                                 {"Other 2 Files  ", 2, kOther}}));
    // Typed text keeps the size of the last scan.
    form().ComboBox1->setCurrentIndex(0);
    scanTree();
    EXPECT_EQ(rows().size(), 2u);
    form().ComboBox1->setEditText("typed");
    scanTree();
    // Index 0 set the size to 10 and the typed text leaves it there.
    EXPECT_EQ(form().scan.LargestTopN, 10);
}

TEST_F(LargestFormTest, CancellingTheFolderBrowserEmptiesTheListButLeavesTheStatus) {
    write("a.doc", "abc");
    startScripted();
    openForm();
    scanTree();
    // Selecting a row and setting the status by hand shows that cancelling clears the rows but
    // never rewrites the status.
    form().ListView1->setCurrentItem(form().ListView1->topLevelItem(0));
    form().StatusPanel->setText("1 Objects");
    // nullopt is the scripted answer for a cancelled browser.
    boxes->folders.push_back(std::nullopt);
    form().Button1Click();
    EXPECT_TRUE(rows().empty());
    EXPECT_EQ(form().StatusPanel->text(), "1 Objects");
    EXPECT_FALSE(progress().isVisible());
}

TEST_F(LargestFormTest, AThousandFilesListingFiftyGiveThePies950And50) {
    for (int i = 0; i < 1000; ++i) {
        // File i has i + 1 bytes spread over seven folders, so the 50 largest are 999.dat down to
        // 950.dat; 50 of 1000 gives 5.0%.
        write("d" + std::to_string(i % 7) + "/" + std::to_string(i) + ".dat",
              std::string(static_cast<size_t>(1 + i), 'x'));
    }
    startScripted();
    openForm();
    scanTree();
    ASSERT_EQ(rows().size(), 50u);
    EXPECT_EQ(rows().front().name, "999.dat");
    EXPECT_EQ(rows().back().name, "950.dat");
    EXPECT_EQ(form().StatusPanel->text(), "50 Objects");
    EXPECT_EQ(slicesOf(charts().PieSeries1),
              (std::vector<Slice>{{"Largest 50 Files  ", 50, kLargest},
                                  {"Other 950 Files  ", 950, kOther}}));
    EXPECT_EQ(legendOf(charts().PieSeries1),
              (QStringList{"Largest 50 Files    5.0%", "Other 950 Files    95.0%"}));
    // Progress showed every 100th file.
    EXPECT_EQ(progress().Label2->text(), "1000 files scaned");
    EXPECT_TRUE(progress().Label3->text().isEmpty());
    // The status line shows a path under the scanned tree.
    EXPECT_TRUE(progress().StatusPanel->text().startsWith(QString::fromStdString(dir(""))));
}

TEST_F(LargestFormTest, StopKeepsWhatWasFoundAndChartsIt) {
    // Three folders of 20 files, five bytes each.
    for (const char* folder : {"a", "b", "c"}) {
        for (int i = 0; i < 20; ++i) {
            write(std::string(folder) + "/" + std::to_string(i) + ".dat", "12345");
        }
    }
    startScripted();
    openForm();
    // The checks after scanTree rely on the walk having ended by then, so the reference stays
    // valid.
    bool busyDuringWalk = false;
    duringWalk([this, &busyDuringWalk] {
        // LargestScanned becomes non-zero once the first folder is done, so the step acts between
        // folders.
        if (form().scan.LargestScanned == 0) {
            return false;
        }
        busyDuringWalk = app->busy();
        // A second scan cannot start inside the first one: no folder browser is shown.
        form().Button1Click();
        progress().StopBtn->click();
        return true;
    });
    scanTree();
    EXPECT_TRUE(busyDuringWalk);
    EXPECT_EQ(boxes->browserTitles.size(), 1u);
    // Stopping after the first folder leaves its 20 files, all within the 50-row table.
    EXPECT_EQ(form().scan.LargestScanned, 20);
    EXPECT_EQ(rows().size(), 20u);
    // Index 1 is the largest slice, since the count pie puts "Other" first.
    EXPECT_EQ(slicesOf(charts().PieSeries1).at(1).label, "Largest 20 Files  ");
    EXPECT_TRUE(charts().isVisible());
    EXPECT_FALSE(progress().isVisible());
}

TEST_F(LargestFormTest, ClosingTheWindowDuringTheWalkStopsItAndShowsNothingMore) {
    for (const char* folder : {"a", "b"}) {
        write(std::string(folder) + "/x.dat", "12345");
    }
    startScripted();
    openForm();
    // Opens the file-type window to check that it closes along with the form.
    form().SpeedButton1Click();
    ASSERT_TRUE(app->F100SetForm->isVisible());
    duringWalk([this] {
        if (form().scan.LargestScanned == 0) {
            return false;
        }
        form().close();
        return true;
    });
    scanTree();
    EXPECT_TRUE(app->state.LargestStop);
    // Only the first folder's file was found before the close stopped the walk.
    EXPECT_EQ(rows().size(), 1u); // filled, shown at the next showing
    EXPECT_FALSE(charts().isVisible());
    EXPECT_FALSE(app->F100SetForm->isVisible());
    EXPECT_FALSE(form().Button6->isEnabled());
    EXPECT_TRUE(form().StatusPanel->text().isEmpty());
    EXPECT_FALSE(progress().isVisible());
    EXPECT_EQ(form().Button1->text(), "Start");
    EXPECT_FALSE(app->busy());
}

TEST_F(LargestFormTest, ClosingTheDuplicateChartsDuringTheWalkKeepsTheProgressWindow) {
    for (const char* folder : {"a", "b"}) {
        write(std::string(folder) + "/x.dat", "12345");
    }
    startScripted();
    openForm();
    // The duplicate charts window is separate from the largest-files charts.
    app->ChartForm->show();
    bool progressShown = false;
    duringWalk([this, &progressShown] {
        if (form().scan.LargestScanned == 0) {
            return false;
        }
        // Closing that window must not take the progress window with it while the walk runs.
        app->ChartForm->LbSpeedButton1Click();
        progressShown = progress().isVisible();
        return true;
    });
    scanTree();
    EXPECT_TRUE(progressShown);
    EXPECT_FALSE(app->ChartForm->isVisible());
    EXPECT_FALSE(progress().isVisible());
}

TEST_F(LargestFormTest, RowCommandsOpenTheFolderAndCheckRows) {
    write("a.doc", "abc");
    write("b.doc", "abcdef");
    startScripted();
    openForm();
    scanTree();
    form().OpenFolder1Click();
    form().ListView1DblClick();
    // With no current row, both the Open Folder command and the double-click do nothing.
    EXPECT_TRUE(desktop->revealedFiles.empty()); // no selected row

    // Row 1 is a.doc, because b.doc (6 bytes) sorts above it.
    form().ListView1->setCurrentItem(form().ListView1->topLevelItem(1));
    form().OpenFolder1Click();
    form().ListView1DblClick();
    // The menu command and the double-click each reveal the same file once.
    EXPECT_EQ(desktop->revealedFiles, (std::vector<std::string>{dir("a.doc"), dir("a.doc")}));

    // Clearing the status shows that checking rows refreshes it.
    form().StatusPanel->clear();
    form().Button4Click();
    EXPECT_EQ(form().ListView1->topLevelItem(0)->checkState(0), Qt::Checked);
    EXPECT_EQ(form().ListView1->topLevelItem(1)->checkState(0), Qt::Checked);
    EXPECT_EQ(form().StatusPanel->text(), "2 Objects"); // the list's change notification
    form().Button5Click();
    EXPECT_EQ(form().ListView1->topLevelItem(0)->checkState(0), Qt::Unchecked);
    EXPECT_EQ(form().ListView1->topLevelItem(1)->checkState(0), Qt::Unchecked);
}

TEST_F(LargestFormTest, FileNamesStayTheFileSystemsBytes) {
    // The byte "\xe9" alone is not valid UTF-8, and "<b>" checks that names are shown as text, not
    // markup.
    const std::string name = "caf\xe9 <b>x.doc";
    write(name, "abcdef");
    startScripted();
    openForm();
    scanTree();
    ASSERT_EQ(rows().size(), 1u);
    const QTreeWidgetItem* item = form().ListView1->topLevelItem(0);
    // rowPath gives back the exact bytes on disk, not a re-encoded display string.
    EXPECT_EQ(TF100LargestFileForm::rowPath(item), dir(name));
    EXPECT_TRUE(item->text(1).endsWith(" <b>x.doc"));
}

TEST_F(LargestFormTest, EachShowingReloadsTheTypesAndTheLoggingSwitch) {
    startScripted();
    // "0" turns logging off at the next showing, overriding the true set just after.
    store("Log100Resolution", "0");
    app->state.flags.logFileResolve = true;
    openForm();
    EXPECT_FALSE(app->state.flags.logFileResolve);
    // The default type list shows six entries.
    EXPECT_EQ(app->F100SetForm->ListView1->count(), 6);

    form().close();
    // Default set to "NO" drops the built-in list, leaving only the stored DocumentFileStr.
    store("LargestFileType", "Default", "NO");
    store("LargestFileType", "DocumentFileStr", ".odt|");
    store("Log100Resolution", "maybe");
    openForm();
    EXPECT_FALSE(app->state.flags.logFileResolve); // not a boolean: left as it was
    // The trailing '|' adds no empty entry, so ".odt|" gives one item.
    ASSERT_EQ(app->F100SetForm->ListView1->count(), 1);
    EXPECT_EQ(app->F100SetForm->ListView1->item(0)->text(), ".odt");
    EXPECT_EQ(app->F100SetForm->ListView2->count(), 0);
    EXPECT_EQ(app->state.typeLists.DocumentFileStr, ".odt|");

    // The scan takes the list as loaded.
    write("a.odt", "abc");
    write("b.doc", "abcdef");
    // Index 1 is "Documents", which now means only .odt, so b.doc is no longer listed.
    form().ComboBox2->setCurrentIndex(1);
    scanTree();
    EXPECT_EQ(rows(), (std::vector<Row>{row("3 Byte ", "a.odt")}));
}

TEST_F(LargestFormTest, EnterOrOkClosesTheCharts) {
    write("a.doc", "abc");
    startScripted();
    openForm();
    scanTree();
    ASSERT_TRUE(charts().isVisible());
    // The key event carries the text "\r" as well as the key code.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
    QCoreApplication::sendEvent(&charts(), &enter);
    EXPECT_FALSE(charts().isVisible());
    // Charts reopens the window after Enter closed it.
    form().Button6Click();
    EXPECT_TRUE(charts().isVisible());
    charts().LbSpeedButton1->click();
    EXPECT_FALSE(charts().isVisible());
}

} // namespace

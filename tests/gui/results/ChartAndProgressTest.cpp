/*
 * Checks the scan chart window and the progress window through their widgets, on an application
 * the fixture starts. ChartTest feeds a finished scan through takeRowsAsScanned. It then reads the
 * two labels and the pies of the count, size and type chart views: slice values, colours, which
 * slice is pulled out and the legend texts. The chart window's hidden show-charts box is loaded
 * from the settings when the window is activated and written back on Close, so those tests
 * activate windows for real and wait for focus. ProgressTest checks the progress window's texts,
 * its Stop button, how it stays above the program's other windows, and that debug traces are
 * logged only when their category is enabled.
 */
#include "gui/main/MainWindow.h"
#include "gui/results/ScanChartWindow.h"
#include "gui/scan/ProgressRelay.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/AppFixture.h"
#include "gui/support/ChartLegend.h"
#include "gui/support/UserInput.h"

#include <QCheckBox>
#include <QDialog>
#include <QGuiApplication>
#include <QLabel>
#include <QLegendMarker>
#include <QLoggingCategory>
#include <QProgressBar>
#include <QPushButton>
#include <QWindow>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

namespace {

// Label and value of one pie slice; the defaulted comparison lets whole lists of slices be
// compared in one expectation.
struct Slice {
    QString label;
    qreal value;
    bool operator==(const Slice&) const = default;
};

// Lists the slices in the series' own order, so the expectations check order as well as values.
std::vector<Slice> slicesOf(const QPieSeries* series) {
    std::vector<Slice> slices;
    for (const QPieSlice* s : series->slices()) {
        slices.push_back({s->label(), s->value()});
    }
    return slices;
}

// A start-up whose windows are activated as the window manager does it.
class ActivatingFixture : public AppFixture {
protected:
    // Asks for activation, then processes events until the platform reports this window's handle
    // as the focus window. The result is whatever processUntil reports, so a window that never
    // gains focus gives false.
    static bool activate(QWidget& window) {
        window.activateWindow();
        return processUntil(
            [&window] { return QGuiApplication::focusWindow() == window.windowHandle(); });
    }
};

class ChartTest : public ActivatingFixture {
protected:
    // The end of a scan of `files` files and `bytes` bytes whose rows are duplicates of these
    // names; it feeds the charts.
    void scanned(const std::vector<std::string>& names, int64_t files, int64_t bytes) {
        // Every row goes in the same folder /d/; the type pie groups them by extension.
        for (const std::string& name : names) {
            addRow(name, "/d/");
        }
        ScanCounters counters;
        counters.scannedCount = files;
        // The duplicate count is the number of names; the file and byte totals come straight from
        // the arguments.
        counters.duplicateCount = static_cast<int64_t>(names.size());
        counters.bytesSeen = bytes;
        takeRowsAsScanned(counters);
    }
    ScanChartWindow& charts() { return find<ScanChartWindow>("scanChartWindow"); }
    QString label(const char* name) { return child<QLabel>(charts(), name)->text(); }
    // The pie the chart view of this name shows.
    QPieSeries* pie(const char* view) {
        // Takes the first series of the named view's chart; qobject_cast gives null if that series
        // is not a pie.
        return qobject_cast<QPieSeries*>(
            child<QChartView>(charts(), view)->chart()->series().front());
    }
    QPieSeries* countPie() { return pie("countChartView"); }
    QPieSeries* sizePie() { return pie("sizeChartView"); }
    QPieSeries* typePie() { return pie("typeChartView"); }
};

TEST_F(ChartTest, AScanOfNothing) {
    start();
    scanned({}, 0, 0);
    EXPECT_EQ(label("countsLabel"), "0 files scanned\r\n0 files duplicate");
    EXPECT_EQ(label("sizesLabel"), "0 Byte filse scanned \r\n0 Byte files duplicate");
    // With nothing scanned, the non-duplicate slice still gets the value 1, which is what makes
    // the legend read 100.0% below.
    EXPECT_EQ(slicesOf(countPie()),
              (std::vector<Slice>{{"Duplicate Files", 0}, {"Not Duplicate Files", 1}}));
    EXPECT_EQ(slicesOf(sizePie()),
              (std::vector<Slice>{{"Duplicate Files", 0}, {"Not Duplicate Files", 1}}));
    // With no duplicates, the type pie holds one placeholder slice of value 0.
    EXPECT_EQ(slicesOf(typePie()), (std::vector<Slice>{{"No duplicate file", 0}}));
    EXPECT_EQ(legendOf(countPie()),
              (QStringList{"0.0%  Duplicate Files", "100.0%  Not Duplicate Files"}));
    // Type legend entries put the percentage after the label, while the count legend puts it
    // before.
    EXPECT_EQ(legendOf(typePie()), (QStringList{"No duplicate file  0.0%"}));
}

TEST_F(ChartTest, CountsSizesColoursAndTheLargestSlicePulledOut) {
    start();
    scanned({"a.TXT", "b.txt", "c.Txt"}, 10, 1610612736);
    EXPECT_EQ(label("countsLabel"), "10 files scanned\r\n3 files duplicate");
    // 1610612736 bytes is 1.5 times 1073741824, shown to two places as 1.50 GB; the duplicate size
    // still reads 0 Byte.
    EXPECT_EQ(label("sizesLabel"), "1.50 GB filse scanned \r\n0 Byte files duplicate");
    const QList<QPieSlice*> count = countPie()->slices();
    // 3 duplicates out of 10 scanned leaves 7 others, hence 30.0% and 70.0% in the legend.
    EXPECT_EQ(slicesOf(countPie()),
              (std::vector<Slice>{{"Duplicate Files", 3}, {"Not Duplicate Files", 7}}));
    EXPECT_EQ(count[0]->color(), QColor(192, 220, 192));
    EXPECT_EQ(count[1]->color(), QColor(166, 202, 240));
    EXPECT_FALSE(count[0]->isExploded());
    // The larger slice (7) is the one pulled out.
    EXPECT_TRUE(count[1]->isExploded());
    EXPECT_EQ(legendOf(countPie()),
              (QStringList{"30.0%  Duplicate Files", "70.0%  Not Duplicate Files"}));
    // a.TXT, b.txt and c.Txt fall into one type, shown upper-cased with its count.
    EXPECT_EQ(slicesOf(typePie()), (std::vector<Slice>{{"TXT(3)", 3}}));
    EXPECT_EQ(legendOf(typePie()), (QStringList{"TXT(3)  100.0%"}));
    // Slice labels stay hidden; the counts are read from the legend instead.
    for (const QPieSlice* slice : typePie()->slices()) {
        EXPECT_FALSE(slice->isLabelVisible());
    }
}

TEST_F(ChartTest, TypeSlicesLargestFirstWithOther) {
    start();
    std::vector<std::string> names;
    // Extension a gets 14 rows, b 13 and so on down to m with 2, then n with 30: 134 names in 14
    // types.
    for (int i = 0; i < 14; ++i) {
        for (int n = 0; n < (i == 13 ? 30 : 14 - i); ++n) {
            names.push_back("f." + std::string(1, static_cast<char>('a' + i)));
        }
    }
    scanned(names, 200, 0);
    const std::vector<Slice> slices = slicesOf(typePie());
    // 13 slices: twelve types of their own plus Other.
    ASSERT_EQ(slices.size(), 13u);
    // "n", met last, has the most rows; "l" and "m" (3 and 2 rows) go to Other, which takes
    // its place by value after "j" (5 rows, added before it) and before "k" (4 rows).
    EXPECT_EQ(slices[0], (Slice{"n(30)", 30}));
    EXPECT_EQ(slices[1], (Slice{"a(14)", 14}));
    EXPECT_EQ(slices[2], (Slice{"b(13)", 13}));
    EXPECT_EQ(slices[10], (Slice{"j(5)", 5}));
    EXPECT_EQ(slices[11], (Slice{"Other(5)", 5}));
    EXPECT_EQ(slices[12], (Slice{"k(4)", 4}));
}

TEST_F(ChartTest, LegendShowsFileTypesAsTyped) {
    start();
    scanned({"a.<b>x", "b.<b>x"}, 2, 0);
    ASSERT_EQ(legendOf(typePie()).size(), 1);
    // The legend draws rich text: the markup must arrive escaped.
    EXPECT_TRUE(legendOf(typePie())[0].startsWith("&lt;b&gt;x(2)"));
    // A line break in a name's extension shows instead of breaking the legend's line.
    scanned({"c.new\nline", "d.new\nline", "e.new\nline"}, 5, 0);
    // The <U+000A> marker is escaped as well, so the line break is replaced before the markup is
    // escaped.
    EXPECT_TRUE(legendOf(typePie())[0].startsWith("new&lt;U+000A&gt;line(3)"));
}

TEST_F(ChartTest, CloseAfterAShowWithoutActivationKeepsShowChart) {
    start();
    scanned({}, 1, 1);
    ASSERT_TRUE(app->settings().values().flags.showChart);
    charts().show(); // offscreen: shown, never activated
    child<QPushButton>(charts(), "closeButton")->click();
    // Close without an activation leaves the stored flag as it was.
    EXPECT_TRUE(app->settings().values().flags.showChart);
}

TEST_F(ChartTest, CloseTakesTheHiddenCheckBoxIntoShowChart) {
    start();
    scanned({}, 1, 1);
    // The progress window is shown so that Close can be seen hiding it too.
    find<ProgressWindow>("progressWindow").show();
    charts().show();
    ASSERT_TRUE(activate(charts()));
    const QCheckBox* showChartsCheck = child<QCheckBox>(charts(), "showChartsCheck");
    // The box is not visible, yet it holds the value loaded at activation.
    EXPECT_FALSE(showChartsCheck->isVisible());
    EXPECT_TRUE(showChartsCheck->isChecked());
    app->settings().change([&](StoredSettings& s) {
        s.flags.showChart = false;
    }); // turned off in the settings meanwhile
    child<QPushButton>(charts(), "closeButton")->click();
    // Close stores the box's value, loaded as true at activation, over the later change to false.
    EXPECT_TRUE(app->settings().values().flags.showChart);
    EXPECT_FALSE(charts().isVisible());
    EXPECT_FALSE(find<ProgressWindow>("progressWindow").isVisible());
}

// Shown all along, the window loads the setting into the hidden box each time it becomes the
// active one, so that "Close" stores what the settings said last.
TEST_F(ChartTest, EachActivationLoadsTheSettingIntoTheHiddenCheckBox) {
    start();
    scanned({}, 1, 1);
    app->mainWindow()->show();
    charts().show();
    ASSERT_TRUE(activate(charts()));
    const QCheckBox* showChartsCheck = child<QCheckBox>(charts(), "showChartsCheck");
    ASSERT_TRUE(showChartsCheck->isChecked());
    // Activating the main window first makes the next activation of the charts a new one.
    ASSERT_TRUE(activate(*app->mainWindow()));
    app->settings().change([&](StoredSettings& s) { s.flags.showChart = false; });
    ASSERT_TRUE(activate(charts()));
    // The box follows the changed setting only once the chart window becomes active again.
    EXPECT_FALSE(showChartsCheck->isChecked());
}

class ProgressTest : public ActivatingFixture {
protected:
    // Counts the requests to bring the watched window to the front.
    struct RaiseCounter : QObject {
        int raises = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            // Adds 1 for each z-order change; returning false lets the event reach the window as
            // usual.
            raises += event->type() == QEvent::ZOrderChange;
            return false;
        }
    };
};

TEST_F(ProgressTest, WindowAndHostTexts) {
    start();
    ProgressWindow& progress = find<ProgressWindow>("progressWindow");
    EXPECT_EQ(progress.windowTitle(), "Scanning");
    EXPECT_EQ(progress.parentWidget(), app->mainWindow());
    // No frame from the window manager, which could add a close button; its own title bar.
    EXPECT_TRUE(progress.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_FALSE(
        progress.windowFlags() &
        (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    const QLabel* captionBar = child<QLabel>(progress, "captionBar");
    const QPushButton* stopButton = child<QPushButton>(progress, "stopButton");
    const QProgressBar* progressBar = child<QProgressBar>(progress, "progressBar");
    const QLabel* statusPanel = child<QLabel>(progress, "statusPanel");
    EXPECT_EQ(captionBar->text(), "Scanning");
    // The caption bar sits one pixel below the top edge.
    EXPECT_EQ(captionBar->geometry().top(), 1);
    // Stop's parent panel is expected to be 604 by 124.
    EXPECT_EQ(stopButton->parentWidget()->size(), QSize(604, 124));
    EXPECT_EQ(stopButton->text(), "Stop");
    EXPECT_EQ(progressBar->minimum(), 0);
    EXPECT_EQ(progressBar->maximum(), 100);
    // The texts are set through the listener interface the scan reports to, not through the
    // window's own methods.
    ProgressListener& host = progress;
    host.setStatusText("Scanning /data/\xff<i>x</i>\n");
    host.setCountsText("12 files");
    host.setProgress(40);
    // The invalid byte 0xff becomes the Unicode replacement character and the line break shows as
    // <U+000A>. The tags stay literal because the label shows plain text.
    EXPECT_EQ(statusPanel->text(),
              QString::fromUtf8("Scanning /data/\xEF\xBF\xBD<i>x</i><U+000A>"));
    EXPECT_EQ(statusPanel->textFormat(), Qt::PlainText);
    EXPECT_EQ(child<QLabel>(progress, "countsLabel")->text(), "12 files");
    EXPECT_EQ(progressBar->value(), 40);
}

TEST_F(ProgressTest, StopRaisesEveryStopFlagAndHides) {
    start();
    ProgressWindow& progress = find<ProgressWindow>("progressWindow");
    int stops = 0;
    QObject::connect(&app->busyState(), &BusyState::stopRequested, [&stops] { ++stops; });
    // Raised beforehand so that Stop can be seen clearing it.
    app->checksumSlot().requestRaised = true;
    QPushButton* stopButton = child<QPushButton>(progress, "stopButton");
    progress.show();
    stopButton->click();
    // One click clears the checksum request, emits stopRequested once and hides the window.
    EXPECT_FALSE(app->checksumSlot().requestRaised);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(progress.isVisible());
    stopButton->click(); // twice is once more, no harm
    EXPECT_FALSE(app->checksumSlot().requestRaised);
    // Only Stop hides it: closing and Escape do not.
    progress.show();
    // close() returning false means the close was refused.
    EXPECT_FALSE(progress.close());
    pressKey(&progress, Qt::Key_Escape);
    EXPECT_TRUE(progress.isVisible());
}

// Stop must stay in sight: while the window is shown, another window of the program that
// becomes the active one does not cover it. A modal box stays in front of it.
TEST_F(ProgressTest, ComesBackAboveTheProgramsOtherWindowsWhileShown) {
    start();
    ProgressWindow& progress = find<ProgressWindow>("progressWindow");
    MainWindow& main = *app->mainWindow();
    QWidget& largest = find<QWidget>("largestFilesWindow");
    RaiseCounter counter;
    progress.installEventFilter(&counter);
    main.show();
    largest.show();
    // Showing a search makes the progress window the active one.
    find<ProgressWindow>("progressWindow").showSearch(QStringLiteral("Compare Mode : Size"));
    ASSERT_TRUE(processUntil([&] { return progress.isActiveWindow(); }));
    EXPECT_EQ(progress.parentWidget(), &main);
    // The progress window is a child widget of the main window, and its native window is also
    // transient for the main window's.
    EXPECT_EQ(progress.windowHandle()->transientParent(), main.windowHandle());
    for (QWidget* other : {&largest, static_cast<QWidget*>(&main)}) {
        SCOPED_TRACE(other->objectName().toStdString());
        const int before = counter.raises;
        // Activating either of the other windows must raise the progress window at least once.
        ASSERT_TRUE(activate(*other));
        EXPECT_GT(counter.raises, before);
    }

    QDialog box(&main);
    box.setModal(true);
    const int beforeBox = counter.raises;
    box.show();
    ASSERT_TRUE(activate(box));
    // A modal box takes the front without the progress window being raised over it.
    EXPECT_EQ(counter.raises, beforeBox);
    box.hide();

    // Once the search is hidden, activating other windows raises nothing.
    find<ProgressWindow>("progressWindow").hideSearch();
    ASSERT_TRUE(activate(largest));
    const int hidden = counter.raises;
    ASSERT_TRUE(activate(main));
    EXPECT_EQ(counter.raises, hidden);
}

// Messages collected by recordTrace; it is a global because a Qt message handler is a plain
// function with no context.
QStringList traced;

void recordTrace(QtMsgType, const QMessageLogContext& context, const QString& text) {
    // Keeps only messages of the scan logging category and drops the rest.
    if (QByteArray(context.category) == "ferrowind.scan") {
        traced << text;
    }
}

TEST_F(ProgressTest, DebugTraceIsSilentUnlessEnabled) {
    start();
    // The relay is built from default-made replies and forwards to the progress window; the trace
    // is called through its listener interface.
    ProgressRelay relay(WorkReplies(), find<ProgressWindow>("progressWindow"));
    ProgressListener& host = relay;
    traced.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordTrace);
    host.debugTrace("@@@@Song@@@@@a.mp3@@@@@@@");
    // Debug output of the category is off here, so nothing reaches the handler.
    EXPECT_TRUE(traced.isEmpty());
    QLoggingCategory::setFilterRules("ferrowind.scan.debug=true");
    host.debugTrace("@@@@Song@@@@@a.mp3@@@@@@@");
    // The filter rules and the handler are restored before the check, so later tests log as
    // before.
    QLoggingCategory::setFilterRules("");
    qInstallMessageHandler(previous);
    EXPECT_EQ(traced, QStringList{"@@@@Song@@@@@a.mp3@@@@@@@"});
}

} // namespace

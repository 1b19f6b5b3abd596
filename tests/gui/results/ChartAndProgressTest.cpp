#include "gui/main/MainWindow.h"
#include "gui/results/ScanChartWindow.h"
#include "gui/scan/ProgressWindow.h"
#include "gui/support/AppFixture.h"
#include "gui/support/ChartLegend.h"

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
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>

namespace {

struct Slice {
    QString label;
    qreal value;
    bool operator==(const Slice&) const = default;
};

std::vector<Slice> slicesOf(const QPieSeries* series) {
    std::vector<Slice> slices;
    for (const QPieSlice* s : series->slices()) {
        slices.push_back({s->label(), s->value()});
    }
    return slices;
}

class ChartTest : public AppFixture {
protected:
    // The rows of a scan that found these names; the charts count them.
    void addDuplicates(const std::vector<std::string>& names) {
        for (const std::string& name : names) {
            addRow(name, "/d/");
        }
        ScanCounters counters;
        counters.duplicateCount = static_cast<int64_t>(names.size());
        takeRowsAsScanned(counters);
    }
    ScanChartWindow& charts() { return find<ScanChartWindow>("scanChartWindow"); }
};

TEST_F(ChartTest, AScanOfNothing) {
    start();
    charts().setChart(0, 0, 0, 0);
    EXPECT_EQ(charts().countsLabel->text(), "0 files scanned\r\n0 files duplicate");
    EXPECT_EQ(charts().sizesLabel->text(), "0 Byte filse scanned \r\n0 Byte files duplicate");
    EXPECT_EQ(slicesOf(charts().countSeries),
              (std::vector<Slice>{{"Duplicate Files", 0}, {"Not Duplicate Files", 1}}));
    EXPECT_EQ(slicesOf(charts().sizeSeries),
              (std::vector<Slice>{{"Duplicate Files", 0}, {"Not Duplicate Files", 1}}));
    EXPECT_EQ(slicesOf(charts().typeSeries), (std::vector<Slice>{{"No duplicate file", 0}}));
    EXPECT_EQ(legendOf(charts().countSeries),
              (QStringList{"0.0%  Duplicate Files", "100.0%  Not Duplicate Files"}));
    EXPECT_EQ(legendOf(charts().typeSeries), (QStringList{"No duplicate file  0.0%"}));
}

TEST_F(ChartTest, CountsSizesColoursAndTheLargestSlicePulledOut) {
    start();
    addDuplicates({"a.TXT", "b.txt", "c.Txt"});
    charts().setChart(10, 3, 1610612736, 0);
    EXPECT_EQ(charts().countsLabel->text(), "10 files scanned\r\n3 files duplicate");
    EXPECT_EQ(charts().sizesLabel->text(), "1.50 GB filse scanned \r\n0 Byte files duplicate");
    const QList<QPieSlice*> count = charts().countSeries->slices();
    EXPECT_EQ(slicesOf(charts().countSeries),
              (std::vector<Slice>{{"Duplicate Files", 3}, {"Not Duplicate Files", 7}}));
    EXPECT_EQ(count[0]->color(), QColor(192, 220, 192));
    EXPECT_EQ(count[1]->color(), QColor(166, 202, 240));
    EXPECT_FALSE(count[0]->isExploded());
    EXPECT_TRUE(count[1]->isExploded());
    EXPECT_EQ(legendOf(charts().countSeries),
              (QStringList{"30.0%  Duplicate Files", "70.0%  Not Duplicate Files"}));
    EXPECT_EQ(slicesOf(charts().typeSeries), (std::vector<Slice>{{"TXT(3)", 3}}));
    EXPECT_EQ(legendOf(charts().typeSeries), (QStringList{"TXT(3)  100.0%"}));
    for (const QPieSlice* slice : charts().typeSeries->slices()) {
        EXPECT_FALSE(slice->isLabelVisible());
    }
}

TEST_F(ChartTest, TypeSlicesLargestFirstWithOther) {
    start();
    std::vector<std::string> names;
    for (int i = 0; i < 14; ++i) {
        for (int n = 0; n < (i == 13 ? 30 : 14 - i); ++n) {
            names.push_back("f." + std::string(1, static_cast<char>('a' + i)));
        }
    }
    addDuplicates(names);
    charts().setChart(200, static_cast<int64_t>(names.size()), 0, 0);
    const std::vector<Slice> slices = slicesOf(charts().typeSeries);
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
    addDuplicates({"a.<b>x", "b.<b>x"});
    charts().setChart(2, 2, 0, 0);
    ASSERT_EQ(legendOf(charts().typeSeries).size(), 1);
    // The legend draws rich text: the markup must arrive escaped.
    EXPECT_TRUE(legendOf(charts().typeSeries)[0].startsWith("&lt;b&gt;x(2)"));
    // A line break in a name's extension shows instead of breaking the legend's line.
    addDuplicates({"c.new\nline", "d.new\nline", "e.new\nline"});
    charts().setChart(5, 5, 0, 0);
    EXPECT_TRUE(legendOf(charts().typeSeries)[0].startsWith("new&lt;U+000A&gt;line(3)"));
}

TEST_F(ChartTest, CloseAfterAShowWithoutActivationKeepsShowChart) {
    start();
    charts().setChart(1, 0, 1, 0);
    ASSERT_TRUE(app->settings().values().flags.showChart);
    charts().show(); // offscreen: shown, never activated
    charts().closeButton->click();
    EXPECT_TRUE(app->settings().values().flags.showChart);
}

TEST_F(ChartTest, CloseTakesTheHiddenCheckBoxIntoShowChart) {
    start();
    charts().setChart(1, 0, 1, 0);
    find<ProgressWindow>("progressWindow").show();
    charts().show();
    charts().onActivated();
    EXPECT_FALSE(charts().showChartsCheck->isVisible());
    EXPECT_TRUE(charts().showChartsCheck->isChecked());
    app->settings().change([&](StoredSettings& s) {
        s.flags.showChart = false;
    }); // turned off in the settings meanwhile
    charts().closeButton->click();
    EXPECT_TRUE(app->settings().values().flags.showChart);
    EXPECT_FALSE(charts().isVisible());
    EXPECT_FALSE(find<ProgressWindow>("progressWindow").isVisible());
}

class ProgressTest : public AppFixture {
protected:
    // Counts the requests to bring the watched window to the front.
    struct RaiseCounter : QObject {
        int raises = 0;
        bool eventFilter(QObject*, QEvent* event) override {
            raises += event->type() == QEvent::ZOrderChange;
            return false;
        }
    };

    static bool activate(QWidget& window) {
        window.activateWindow();
        return processUntil(
            [&window] { return QGuiApplication::focusWindow() == window.windowHandle(); });
    }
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
    EXPECT_EQ(progress.captionBar->text(), "Scanning");
    EXPECT_EQ(progress.captionBar->geometry().top(), 1);
    EXPECT_EQ(progress.stopButton->parentWidget()->size(), QSize(604, 124));
    EXPECT_EQ(progress.stopButton->text(), "Stop");
    EXPECT_EQ(progress.progressBar->minimum(), 0);
    EXPECT_EQ(progress.progressBar->maximum(), 100);
    ProgressListener& host = progress;
    host.setStatusText("Scanning /data/\xff<i>x</i>\n");
    host.setCountsText("12 files");
    host.setProgress(40);
    EXPECT_EQ(progress.statusPanel->text(),
              QString::fromUtf8("Scanning /data/\xEF\xBF\xBD<i>x</i><U+000A>"));
    EXPECT_EQ(progress.statusPanel->textFormat(), Qt::PlainText);
    EXPECT_EQ(progress.countsLabel->text(), "12 files");
    EXPECT_EQ(progress.progressBar->value(), 40);
}

TEST_F(ProgressTest, StopRaisesEveryStopFlagAndHides) {
    start();
    ProgressWindow& progress = find<ProgressWindow>("progressWindow");
    int stops = 0;
    QObject::connect(&app->busyState(), &BusyState::stopRequested, [&stops] { ++stops; });
    app->checksumSlot().requestRaised = true;
    progress.show();
    progress.stopButton->click();
    EXPECT_FALSE(app->checksumSlot().requestRaised);
    EXPECT_EQ(stops, 1);
    EXPECT_FALSE(progress.isVisible());
    progress.stopButton->click(); // twice is once more, no harm
    EXPECT_FALSE(app->checksumSlot().requestRaised);
    // Only Stop hides it: closing and Escape do not.
    progress.show();
    EXPECT_FALSE(progress.close());
    progress.reject();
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
    find<ProgressWindow>("progressWindow").showSearch(QStringLiteral("Compare Mode : Size"));
    ASSERT_TRUE(processUntil([&] { return progress.isActiveWindow(); }));
    EXPECT_EQ(progress.parentWidget(), &main);
    EXPECT_EQ(progress.windowHandle()->transientParent(), main.windowHandle());
    for (QWidget* other : {&largest, static_cast<QWidget*>(&main)}) {
        SCOPED_TRACE(other->objectName().toStdString());
        const int before = counter.raises;
        ASSERT_TRUE(activate(*other));
        EXPECT_GT(counter.raises, before);
    }

    QDialog box(&main);
    box.setModal(true);
    const int beforeBox = counter.raises;
    box.show();
    ASSERT_TRUE(activate(box));
    EXPECT_EQ(counter.raises, beforeBox);
    box.hide();

    find<ProgressWindow>("progressWindow").hideSearch();
    ASSERT_TRUE(activate(largest));
    const int hidden = counter.raises;
    ASSERT_TRUE(activate(main));
    EXPECT_EQ(counter.raises, hidden);
}

QStringList traced;

void recordTrace(QtMsgType, const QMessageLogContext& context, const QString& text) {
    if (QByteArray(context.category) == "ferrowind.scan") {
        traced << text;
    }
}

TEST_F(ProgressTest, DebugTraceIsSilentUnlessEnabled) {
    start();
    ProgressListener& host = find<ProgressWindow>("progressWindow");
    traced.clear();
    const QtMessageHandler previous = qInstallMessageHandler(recordTrace);
    host.debugTrace("@@@@Song@@@@@a.mp3@@@@@@@");
    EXPECT_TRUE(traced.isEmpty());
    QLoggingCategory::setFilterRules("ferrowind.scan.debug=true");
    host.debugTrace("@@@@Song@@@@@a.mp3@@@@@@@");
    QLoggingCategory::setFilterRules("");
    qInstallMessageHandler(previous);
    EXPECT_EQ(traced, QStringList{"@@@@Song@@@@@a.mp3@@@@@@@"});
}

} // namespace

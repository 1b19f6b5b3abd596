/*
 * Shows the last scan's results as three pie charts and two text labels, refilled each time the
 * result model signals that a scan finished. onScanFinished reads the model's counters and hands
 * them to setChart. setChart writes both labels, fills the count and size pies as two-slice
 * duplicate-against-the-rest charts, and rebuilds the type pie from the model's rows. A hidden
 * check box mirrors the stored show-chart flag: it is loaded from the settings whenever the window
 * is shown or activated, and written back when Close is pressed. Close also hides the progress
 * window unless a search is still busy.
 */
#include "gui/results/ScanChartWindow.h"

#include "gui/main/Settings.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/FileNameText.h"
#include "gui/platform/LocaleText.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/results/PieChartView.h"
#include "gui/results/ResultModel.h"
#include "gui/scan/SearchProgress.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QtCharts/QChart>
#include <QtCharts/QChartView>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <algorithm>
#include <iterator>

namespace {

// Fixed colours for a two-way pie: slice 0 takes the first, slice 1 the second (see fillTwoWay).
const QColor kDuplicateColour(192, 220, 192);
const QColor kOtherColour(166, 202, 240);

// The type pie's colours, one after another.
const QColor kPalette[] = {{0x4e, 0x79, 0xa7}, {0xf2, 0x8e, 0x2b}, {0x59, 0xa1, 0x4f},
                           {0xe1, 0x57, 0x59}, {0x76, 0xb7, 0xb2}, {0xed, 0xc9, 0x48},
                           {0xb0, 0x7a, 0xa1}, {0xff, 0x9d, 0xa7}, {0x9c, 0x75, 0x5f},
                           {0xba, 0xb0, 0xac}, {0x2f, 0x4b, 0x7c}, {0x8f, 0x2d, 0x56},
                           {0xc5, 0xe1, 0x7a}};

// Wraps createPieChartView with a minimum size, so the grid cannot squeeze a pie below 240 by 300
// pixels.
PieChartView* pieView(QWidget* parent, const char* name, const char* title, QPieSeries* series) {
    PieChartView* view = createPieChartView(parent, name, title, series);
    view->setMinimumSize(240, 300);
    return view;
}

// Valid only for views made by pieView, whose createPieChartView result is a PieChartView; all
// three chart views of this window are made that way.
void relayout(QChartView* view) {
    static_cast<PieChartView*>(view)->relayout();
}

// Fills a series with its slices; the legend shows each slice's share.
void fill(QPieSeries* series, const std::vector<PieSlice>& slices, PercentPlace place) {
    // Cleared first, so a refill after another scan replaces the old slices instead of adding to
    // them.
    series->clear();
    for (const PieSlice& s : slices) {
        // A type slice's label is the end of a file name.
        series->append(fileNameText(s.label), static_cast<qreal>(s.value));
    }
    // Called once every slice is in, so the legend works on the whole series.
    showSharesInLegend(series, place);
}

// Duplicate against the rest: fixed colours, the largest slice pulled out.
void fillTwoWay(QPieSeries* series, const std::vector<PieSlice>& slices) {
    fill(series, slices, PercentPlace::BeforeLabel);
    // Needs at least two slices, since at(0) and at(1) are used as given; slice 0 is the duplicate
    // share and slice 1 the rest.
    const QList<QPieSlice*> pie = series->slices();
    pie.at(0)->setColor(kDuplicateColour);
    pie.at(1)->setColor(kOtherColour);
    // On equal values max_element keeps the first, so an even split, say 50 files against 50,
    // pulls out the duplicate slice.
    const auto largest = std::max_element(
        pie.begin(), pie.end(), [](QPieSlice* a, QPieSlice* b) { return a->value() < b->value(); });
    (*largest)->setExploded(true);
    for (QPieSlice* slice : pie) {
        slice->setBorderColor(QColor(96, 110, 128));
    }
}

} // namespace

ScanChartWindow::ScanChartWindow(const ResultModel& results, Settings& settings, BusyState& busy,
                                 SearchProgress& progress, QWidget* parent)
    : QDialog(parent, kDialogFrame), results(results), settings(settings), busy(busy),
      progress(progress) {
    setObjectName("scanChartWindow");
    setWindowTitle(QStringLiteral("Charts"));

    // The series are children of the window, so they live as long as it does.
    countSeries = new QPieSeries(this);
    countSeries->setObjectName("countSeries");
    sizeSeries = new QPieSeries(this);
    sizeSeries->setObjectName("sizeSeries");
    typeSeries = new QPieSeries(this);
    typeSeries->setObjectName("typeSeries");
    countChartView = pieView(this, "countChartView", "Number of files", countSeries);
    sizeChartView = pieView(this, "sizeChartView", "Size of files", sizeSeries);
    typeChartView = pieView(this, "typeChartView", "Type of duplicate files", typeSeries);

    countsLabel = new QLabel(this);
    countsLabel->setObjectName("countsLabel");
    sizesLabel = new QLabel(this);
    sizesLabel->setObjectName("sizesLabel");
    for (QLabel* label : {countsLabel, sizesLabel}) {
        label->setTextFormat(Qt::PlainText);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    }

    // Hidden, yet its state still round-trips: onActivated loads it from the settings and
    // onCloseClicked stores it back.
    showChartsCheck = new QCheckBox(QStringLiteral("Show charts when scan is finished"), this);
    showChartsCheck->setObjectName("showChartsCheck");
    showChartsCheck->hide();
    closeButton = new QPushButton(QStringLiteral("Close"), this);
    closeButton->setObjectName("closeButton");
    closeButton->setMinimumWidth(90);
    connect(closeButton, &QPushButton::clicked, this, &ScanChartWindow::onCloseClicked);

    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(8, 8, 8, 8);
    grid->setHorizontalSpacing(6);
    grid->addWidget(countChartView, 0, 0);
    grid->addWidget(sizeChartView, 0, 1);
    // The type pie spans rows 0 and 1 of column 2, so it stands beside both labels; the button row
    // below spans all three columns.
    grid->addWidget(typeChartView, 0, 2, 2, 1);
    grid->addWidget(countsLabel, 1, 0);
    grid->addWidget(sizesLabel, 1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(closeButton);
    grid->addLayout(buttons, 2, 0, 1, 3);
    // Only the chart row grows when the window is resized.
    grid->setRowStretch(0, 1);
    resize(940, 560);

    countsLabel->clear();
    sizesLabel->clear();
    // Connected last, once every widget exists, because onScanFinished writes both labels and all
    // three pies.
    connect(&results, &ResultModel::scanFinished, this, &ScanChartWindow::onScanFinished);
}

ScanChartWindow::~ScanChartWindow() = default;

// Labels first, then the two two-way pies, then the type pie, which relayouts its own view; the
// count and size views are relayouted only after both are refilled.
void ScanChartWindow::setChart(int64_t n, int64_t d, int64_t t, int64_t s) {
    countsLabel->setText(QString::fromStdString(countsLabelText(n, d)));
    sizesLabel->setText(QString::fromStdString(sizesLabelText(t, s, decimalSeparatorOf())));
    fillTwoWay(countSeries, countSlices(n, d));
    fillTwoWay(sizeSeries, sizeSlices(t, s));
    fillTypeChart();
    relayout(countChartView);
    relayout(sizeChartView);
}

void ScanChartWindow::onScanFinished() {
    const ScanCounters& c = results.counters();
    setChart(c.scannedCount, c.duplicateCount, c.bytesSeen, c.duplicateSize);
}

void ScanChartWindow::fillTypeChart() {
    std::vector<PieSlice> slices = typeSlices(results.rows(), results.counters().duplicateCount);
    // The type pie is ordered by value, largest first; equal values keep their order.
    std::stable_sort(slices.begin(), slices.end(),
                     [](const PieSlice& a, const PieSlice& b) { return a.value > b.value; });
    fill(typeSeries, slices, PercentPlace::AfterLabel);
    const QList<QPieSlice*> pie = typeSeries->slices();
    // Colours follow position after sorting and cycle through the thirteen palette entries: slice
    // 13 takes the first colour again, slice 14 the second.
    for (qsizetype i = 0; i < pie.size(); ++i) {
        pie[i]->setColor(kPalette[static_cast<size_t>(i) % std::size(kPalette)]);
        pie[i]->setBorderColor(Qt::white);
    }
    relayout(typeChartView);
}

void ScanChartWindow::onActivated() {
    showChartsCheck->setChecked(settings.values().flags.showChart);
}

void ScanChartWindow::onCloseClicked() {
    // The box's state is captured by value when the lambda is built, and the stored flag is
    // changed through the settings' callback.
    settings.change(
        [shown = showChartsCheck->isChecked()](StoredSettings& s) { s.flags.showChart = shown; });
    // Hidden rather than destroyed, so the window and its series stay ready for the next scan.
    hide();
    // A search still running keeps its progress window.
    if (!busy.busy()) {
        progress.hideSearch();
    }
}

// Loaded on showing too: a window manager may show the window without activating it, and
// "Close" would then store the box's stale state.
void ScanChartWindow::showEvent(QShowEvent* event) {
    onActivated();
    QDialog::showEvent(event);
}

void ScanChartWindow::changeEvent(QEvent* event) {
    // Reloads only when the window becomes active; losing activation leaves the box as the user
    // set it.
    if (event->type() == QEvent::ActivationChange && isActiveWindow()) {
        onActivated();
    }
    QDialog::changeEvent(event);
}

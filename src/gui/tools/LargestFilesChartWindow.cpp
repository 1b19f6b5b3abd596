/*
 * A fixed-size window with two pie charts, one for the number of files and one for their size,
 * each split into an "Other" and a "Largest" slice. setCharts refills both series from
 * LargestCharts and lays the chart views out again. The window closes on OK or when Return is
 * typed.
 */
#include "gui/tools/LargestFilesChartWindow.h"

#include "gui/platform/Controls.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/results/PieChartView.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <QtCharts/QChart>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <algorithm>

namespace {

// Each slice keeps its colour whatever its size, so sorting by value never swaps the colours.
const QColor kOtherColour(192, 220, 192);
const QColor kLargestColour(166, 202, 240);

enum class Legend { InPieOrder, Reversed };

// "Other" and "Largest", the larger first going clockwise from the top; the legend gives each
// one's share of the pie. A legend lists the series in its order: for a reversed legend the
// series runs the other way round and the pie is drawn counter-clockwise, so that the pie
// looks the same.
void fill(QPieSeries* series, const std::vector<PieSlice>& slices, Legend legend) {
    struct Coloured {
        const PieSlice* slice;
        QColor colour;
    };
    // Index 0 is taken as Other and 1 as Largest; at() throws if fewer than two slices are given.
    std::vector<Coloured> pie = {{&slices.at(0), kOtherColour}, {&slices.at(1), kLargestColour}};
    // Descending and stable: with Other 30 and Largest 70 the Largest slice comes first, and equal
    // values keep Other first.
    std::stable_sort(pie.begin(), pie.end(), [](const Coloured& a, const Coloured& b) {
        return a.slice->value > b.slice->value;
    });
    const bool reversed = legend == Legend::Reversed;
    if (reversed) {
        std::reverse(pie.begin(), pie.end());
    }
    // From 360 down to 0 draws the series counter-clockwise, so the reversed order still puts the
    // larger slice clockwise from the top.
    series->setPieStartAngle(reversed ? 360 : 0);
    series->setPieEndAngle(reversed ? 0 : 360);
    series->clear();
    for (const Coloured& c : pie) {
        QPieSlice* slice = series->append(QString::fromStdString(c.slice->label),
                                          static_cast<qreal>(c.slice->value));
        slice->setColor(c.colour);
        slice->setBorderColor(QColor(96, 110, 128));
    }
    showSharesInLegend(series, PercentPlace::AfterLabel);
}

} // namespace

LargestFilesChartWindow::LargestFilesChartWindow(QWidget* parent) : QDialog(parent, kDialogFrame) {
    setObjectName("largestFilesChartWindow");
    setWindowTitle(QStringLiteral("Charts"));

    countSeries = new QPieSeries(this);
    countSeries->setObjectName("countSeries");
    sizeSeries = new QPieSeries(this);
    sizeSeries->setObjectName("sizeSeries");
    countChart = createPieChartView(this, "countChart", "Num of Files", countSeries);
    sizeChart = createPieChartView(this, "sizeChart", "Size of Files", sizeSeries);

    okButton = namedButton("okButton", "OK", this, 90);
    connect(okButton, &QPushButton::clicked, this, &LargestFilesChartWindow::onOkClicked);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 8, 8, 8);
    auto* pies = new QHBoxLayout;
    pies->addWidget(countChart);
    pies->addWidget(sizeChart);
    column->addLayout(pies, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(okButton);
    buttons->addStretch(1);
    column->addLayout(buttons);
    setFixedSize(600, 320);
}

LargestFilesChartWindow::~LargestFilesChartWindow() = default;

void LargestFilesChartWindow::setCharts(const LargestCharts& charts) {
    // The count pie uses the reversed legend and the size pie the pie order; both pies look the
    // same.
    fill(countSeries, charts.count, Legend::Reversed);
    fill(sizeSeries, charts.size, Legend::InPieOrder);
    // The views are laid out again after their series change.
    countChart->relayout();
    sizeChart->relayout();
}

void LargestFilesChartWindow::onKeyTyped(QChar key) {
    // Return produces the character '\r' as its text.
    if (key == u'\r') {
        close();
    }
}

void LargestFilesChartWindow::onOkClicked() {
    close();
}

void LargestFilesChartWindow::keyPressEvent(QKeyEvent* event) {
    // Keys with no text, such as Shift alone, are skipped here; every key is still passed on to
    // the base handler.
    if (!event->text().isEmpty()) {
        onKeyTyped(event->text().front());
    }
    QDialog::keyPressEvent(event);
}

#include "gui/results/PieChartView.h"

#include <QLocale>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QLegendMarker>
#include <QtCharts/QPieSeries>
#include <QtCharts/QPieSlice>
#include <algorithm>

PieChartView::PieChartView(QChart* chart, QPieSeries* series, QWidget* parent)
    : QChartView(chart, parent), series(series) {
    // Detached, a left-aligned legend lays its markers out one per line where it is put.
    chart->legend()->setAlignment(Qt::AlignLeft);
    chart->legend()->detachFromChart();
    chart->legend()->setBackgroundVisible(false);
    QObject::connect(chart, &QChart::plotAreaChanged, this, [this] { relayout(); });
}

void PieChartView::relayout() {
    QLegend* legend = chart()->legend();
    const QRectF plot = chart()->plotArea();
    qreal left = 0, top = 0, right = 0, bottom = 0;
    legend->getContentsMargins(&left, &top, &right, &bottom);
    // Without a constraint the legend's size hint is one marker's, margins included;
    // the layout starts a new column when the next marker would pass the bottom margin.
    const qreal lineHeight = legend->effectiveSizeHint(Qt::PreferredSize).height() - top - bottom;
    // A long legend goes into columns and leaves the pie most of the height.
    const qreal legendHeight =
        std::min(lineHeight * static_cast<qreal>(series->count()) + top + 2 * bottom + 2,
                 plot.height() * 0.45);
    legend->setGeometry(QRectF(plot.left(), plot.top(), plot.width(), legendHeight));
    legend->update();
    const qreal pieTop = plot.top() + legendHeight;
    const qreal room = std::max<qreal>(plot.bottom() - pieTop, 20);
    const qreal side = std::max<qreal>(std::min(plot.width(), plot.height()), 1);
    // Room for a slice pulled out of the pie.
    series->setPieSize(std::min(room, plot.width()) * 0.8 / side);
    series->setVerticalPosition((pieTop + room / 2 - plot.top()) /
                                std::max<qreal>(plot.height(), 1));
}

PieChartView* createPieChartView(QWidget* parent, const char* name, const char* title,
                                 QPieSeries* series) {
    auto* chart = new QChart;
    chart->setTitle(QString::fromLatin1(title));
    QFont titleFont = chart->titleFont();
    titleFont.setBold(true);
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.1);
    chart->setTitleFont(titleFont);
    chart->addSeries(series);
    chart->setMargins(QMargins(2, 2, 2, 2));
    chart->setBackgroundRoundness(6);
    chart->setAnimationOptions(QChart::NoAnimation);
    auto* view = new PieChartView(chart, series, parent);
    view->setObjectName(name);
    view->setRenderHint(QPainter::Antialiasing);
    view->setFrameShape(QFrame::NoFrame);
    view->setBackgroundBrush(Qt::NoBrush);
    view->setStyleSheet(QStringLiteral("background: transparent;"));
    return view;
}

void showSharesInLegend(QPieSeries* series, PercentPlace place) {
    const QList<QPieSlice*> slices = series->slices();
    double sum = 0;
    for (const QPieSlice* slice : slices) {
        sum += std::max(slice->value(), 0.0);
    }
    const QList<QLegendMarker*> markers = series->chart()->legend()->markers(series);
    for (qsizetype i = 0; i < markers.size() && i < slices.size(); ++i) {
        const double percent = sum > 0 ? slices.at(i)->value() * 100.0 / sum : 0.0;
        const QString share = QLocale().toString(percent, 'f', 1) + "%";
        // The legend draws its labels as rich text; a file type is shown as typed.
        const QString label = slices.at(i)->label().toHtmlEscaped();
        markers[i]->setLabel(place == PercentPlace::BeforeLabel ? share + "  " + label
                                                                : label + "  " + share);
    }
}

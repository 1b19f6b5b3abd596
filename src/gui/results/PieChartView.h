#pragma once

#include <QtCharts/QChartView>

class QPieSeries;

// A pie with its legend at the top, one line per slice, and the pie below it.
class PieChartView : public QChartView {
public:
    PieChartView(QChart* chart, QPieSeries* series, QWidget* parent);

    // Places the legend and the pie in the chart's plot area.
    void relayout();

private:
    QPieSeries* series;
};

// A titled chart of one pie in the program's look: the chart draws its own card, and around
// it the window's skin shows.
PieChartView* createPieChartView(QWidget* parent, const char* name, const char* title,
                                 QPieSeries* series);

enum class PercentPlace { BeforeLabel, AfterLabel };

// Writes each slice's share of the pie beside its label in the legend.
void showSharesInLegend(QPieSeries* series, PercentPlace place);

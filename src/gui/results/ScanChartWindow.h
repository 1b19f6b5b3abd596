#pragma once

#include "core/results/ChartData.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class BusyState;
class ResultModel;
class SearchProgress;
class Settings;
class QCheckBox;
class QChartView;
class QLabel;
class QPieSeries;
class QPushButton;

// The chart window: three pies of the last scan (files, bytes, types of the duplicates).
class ScanChartWindow : public QDialog {
    Q_OBJECT

public:
    ScanChartWindow(const ResultModel& results, Settings& settings, BusyState& busy,
                    SearchProgress& progress, QWidget* parent);
    ~ScanChartWindow() override;

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QChartView* countChartView;
    QChartView* sizeChartView;
    QChartView* typeChartView;
    QPieSeries* countSeries;
    QPieSeries* sizeSeries;
    QPieSeries* typeSeries;
    QLabel* countsLabel;
    QLabel* sizesLabel;
    QPushButton* closeButton;
    QCheckBox* showChartsCheck;
    void onScanFinished();
    // n scanned files, d duplicate rows, t scanned bytes, s duplicate bytes.
    void setChart(int64_t n, int64_t d, int64_t t, int64_t s);
    void fillTypeChart();
    void onActivated();
    void onCloseClicked();

    const ResultModel& results;
    Settings& settings;
    BusyState& busy;
    SearchProgress& progress;
};

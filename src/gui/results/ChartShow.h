#pragma once

#include "core/results/ChartData.h"

#include <QDialog>
#include <cstdint>
#include <vector>

class Application;
class QCheckBox;
class QChartView;
class QLabel;
class QPieSeries;
class QPushButton;

// The chart window: three pies of the last scan (files, bytes, types of the duplicates).
class TChartForm : public QDialog {
    Q_OBJECT

public:
    explicit TChartForm(Application& app);
    ~TChartForm() override;

    QChartView* Chart1;
    QChartView* Chart2;
    QChartView* Chart3;
    QPieSeries* Series1;
    QPieSeries* PieSeries1;
    QPieSeries* Series2;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* LbSpeedButton1;
    QCheckBox* CheckBox1;

    // n scanned files, d duplicate rows, t scanned bytes, s duplicate bytes.
    void setChart(int64_t n, int64_t d, int64_t t, int64_t s);
    void Classification();
    void FormActivate();
    void LbSpeedButton1Click();

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    Application& app;
};

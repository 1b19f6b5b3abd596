#pragma once

#include "core/tools/LargestFiles.h"

#include <QDialog>

class Application;
class PieChartView;
class QPieSeries;
class QPushButton;

// The two pies of the largest-files remover: the listed files against all other files met,
// by number and by size.
class TChart100Form : public QDialog {
    Q_OBJECT

public:
    explicit TChart100Form(Application& app);
    ~TChart100Form() override;

    PieChartView* Chart2; // "Num of Files"
    PieChartView* Chart1; // "Size of Files"
    QPieSeries* PieSeries1;
    QPieSeries* Series2;
    QPushButton* LbSpeedButton1;

    void setCharts(const LargestCharts& charts);
    void FormKeyPress(QChar key);
    void LbSpeedButton1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

#pragma once

#include "core/tools/LargestScan.h"

#include <QDialog>

class PieChartView;
class QPieSeries;
class QPushButton;

// The two pies of the largest-files remover: the listed files against all other files met,
// by number and by size.
class LargestFilesChartWindow : public QDialog {
    Q_OBJECT

public:
    explicit LargestFilesChartWindow(QWidget* parent);
    ~LargestFilesChartWindow() override;

    void setCharts(const LargestCharts& charts);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    PieChartView* countChart; // "Num of Files"
    PieChartView* sizeChart;  // "Size of Files"
    QPieSeries* countSeries;
    QPieSeries* sizeSeries;
    QPushButton* okButton;
    void onKeyTyped(QChar key);
    void onOkClicked();
};

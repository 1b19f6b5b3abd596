#pragma once

#include <QLegendMarker>
#include <QStringList>
#include <QtCharts/QChart>
#include <QtCharts/QLegend>
#include <QtCharts/QPieSeries>

// The legend's texts of a pie, as the chart shows them.
inline QStringList legendOf(QPieSeries* series) {
    QStringList labels;
    for (const QLegendMarker* marker : series->chart()->legend()->markers(series)) {
        labels << marker->label();
    }
    return labels;
}

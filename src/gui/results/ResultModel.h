#pragma once

#include "gui/results/ResultWindow.h"

#include <QAbstractTableModel>

// The result list's model: holds no rows, asks the window for a row's texts when the view
// paints it.
class ResultModel : public QAbstractTableModel {
    Q_OBJECT

public:
    ResultModel(const ResultWindow& form, QObject* parent);

    void setRowCount(int64_t count);
    void rowChanged(int row);
    void allRowsChanged();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    const ResultRowItem& item(int row) const;

    const ResultWindow& resultWindow;
    int rows = 0;
    // The view asks for one row's columns and roles one after another.
    mutable ResultRowItem cached;
    mutable bool cacheValid = false;
};

#include "gui/results/ResultModel.h"

#include <QIcon>
#include <algorithm>
#include <limits>

ResultModel::ResultModel(const ResultWindow& form, QObject* parent)
    : QAbstractTableModel(parent), resultWindow(form) {}

void ResultModel::setRowCount(int64_t count) {
    beginResetModel();
    rows = static_cast<int>(std::clamp<int64_t>(count, 0, std::numeric_limits<int>::max()));
    cacheValid = false;
    endResetModel();
}

void ResultModel::rowChanged(int row) {
    cacheValid = false;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

void ResultModel::allRowsChanged() {
    cacheValid = false;
    if (rows > 0) {
        emit dataChanged(index(0, 0), index(rows - 1, columnCount() - 1));
    }
}

int ResultModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows;
}

int ResultModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(kResultColumns.size());
}

const ResultRowItem& ResultModel::item(int row) const {
    if (!cacheValid || cached.row != row) {
        cached = ResultRowItem{};
        cached.row = row;
        resultWindow.fillRowItem(cached);
        cacheValid = true;
    }
    return cached;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const ResultRowItem& it = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) {
            return it.groupText;
        }
        return it.otherColumns.value(index.column() - 1);
    case Qt::DecorationRole:
        if (index.column() == 0 && it.stateIndex >= 0 &&
            it.stateIndex < static_cast<int>(resultWindow.stateImages.size())) {
            return resultWindow.stateImages[static_cast<size_t>(it.stateIndex)];
        }
        return {};
    case Qt::BackgroundRole:
        return resultWindow.rowBackground(it);
    case Qt::ForegroundRole:
        // The group colours are light whatever the skin.
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(kResultColumns.size())) {
        return QString::fromLatin1(kResultColumns[static_cast<size_t>(section)].caption);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

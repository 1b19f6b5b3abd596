#include "gui/results/ResultModel.h"

#include <QIcon>
#include <algorithm>
#include <limits>

ResultModel::ResultModel(const TSearchResultForm& form, QObject* parent)
    : QAbstractTableModel(parent), form(form) {}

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
    return parent.isValid() ? 0 : static_cast<int>(kListColumns.size());
}

const ListItem& ResultModel::item(int row) const {
    if (!cacheValid || cached.Index != row) {
        cached = ListItem{};
        cached.Index = row;
        form.ListView1Data(cached);
        cacheValid = true;
    }
    return cached;
}

QVariant ResultModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid()) {
        return {};
    }
    const ListItem& it = item(index.row());
    switch (role) {
    case Qt::DisplayRole:
        if (index.column() == 0) {
            return it.Caption;
        }
        return it.SubItems.value(index.column() - 1);
    case Qt::DecorationRole:
        if (index.column() == 0 && it.StateIndex >= 0 &&
            it.StateIndex < static_cast<int>(form.ImageList1.size())) {
            return form.ImageList1[static_cast<size_t>(it.StateIndex)];
        }
        return {};
    case Qt::BackgroundRole:
        return form.ListView1CustomDrawItem(it);
    case Qt::ForegroundRole:
        // The group colours are light whatever the skin.
        return QColor(Qt::black);
    default:
        return {};
    }
}

QVariant ResultModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 &&
        section < static_cast<int>(kListColumns.size())) {
        return QString::fromLatin1(kListColumns[static_cast<size_t>(section)].caption);
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}

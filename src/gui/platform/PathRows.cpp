#include "gui/platform/PathRows.h"

#include "gui/platform/FileNameText.h"

#include <QTreeWidget>

namespace {

constexpr int kPathRole = Qt::UserRole;

} // namespace

void SetPathOfRow(QTreeWidgetItem* row, const std::string& path) {
    row->setData(0, kPathRole, QByteArray::fromStdString(path));
}

std::string PathOfRow(const QTreeWidgetItem* row) {
    return row->data(0, kPathRole).toByteArray().toStdString();
}

void AppendPathRow(QTreeWidget* list, const std::string& path) {
    auto* row = new QTreeWidgetItem({FileNameText(path)});
    SetPathOfRow(row, path);
    list->addTopLevelItem(row);
}

std::vector<std::string> PathRows(const QTreeWidget* list) {
    std::vector<std::string> paths;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        paths.push_back(PathOfRow(list->topLevelItem(i)));
    }
    return paths;
}

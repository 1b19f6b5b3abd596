/*
 * Keeps each row's exact path bytes as a QByteArray under Qt::UserRole of column 0, beside the
 * text that fileNameText shows. Reading them back returns those bytes even when the shown name
 * cannot be encoded back to them.
 */
#include "gui/platform/PathRows.h"

#include "gui/platform/FileNameText.h"

#include <QTreeWidget>

namespace {

constexpr int kPathRole = Qt::UserRole;

} // namespace

void setPathOfRow(QTreeWidgetItem* row, const std::string& path) {
    row->setData(0, kPathRole, QByteArray::fromStdString(path));
}

std::string pathOfRow(const QTreeWidgetItem* row) {
    return row->data(0, kPathRole).toByteArray().toStdString();
}

void appendPathRow(QTreeWidget* list, const std::string& path) {
    auto* row = new QTreeWidgetItem({fileNameText(path)});
    setPathOfRow(row, path);
    list->addTopLevelItem(row);
}

std::vector<std::string> pathRows(const QTreeWidget* list) {
    std::vector<std::string> paths;
    for (int i = 0; i < list->topLevelItemCount(); ++i) {
        paths.push_back(pathOfRow(list->topLevelItem(i)));
    }
    return paths;
}

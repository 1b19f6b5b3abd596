#pragma once

#include <string>
#include <vector>

class QTreeWidget;
class QTreeWidgetItem;

// Rows of a list that show a path as text and keep the path's exact bytes beside it.

void setPathOfRow(QTreeWidgetItem* row, const std::string& path);
std::string pathOfRow(const QTreeWidgetItem* row);

// Appends a one-column row showing the path.
void appendPathRow(QTreeWidget* list, const std::string& path);

// The paths of the list's rows, top to bottom.
std::vector<std::string> pathRows(const QTreeWidget* list);

/*
 * Builds an empty dialog with its object name and title under the given parent, and nothing else.
 */
#include "gui/results/MoveToFolderDialog.h"

MoveToFolderDialog::MoveToFolderDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("moveToFolderDialog");
    setWindowTitle(QStringLiteral("Move to Folder"));
}

MoveToFolderDialog::~MoveToFolderDialog() = default;

#include "gui/results/MoveToFolderDialog.h"

#include "gui/main/Application.h"

MoveToFolderDialog::MoveToFolderDialog(Application&, QWidget* parent) : QDialog(parent) {
    setObjectName("moveToFolderDialog");
    setWindowTitle(QStringLiteral("Move to Folder"));
}

MoveToFolderDialog::~MoveToFolderDialog() = default;

#include "gui/results/MoveToFolderDialog.h"

#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"

MoveToFolderDialog::MoveToFolderDialog(Application& app) : QDialog(app.mainWindow) {
    setObjectName("moveToFolderDialog");
    setWindowTitle(QStringLiteral("Move to Folder"));
}

MoveToFolderDialog::~MoveToFolderDialog() = default;

/*
 * Builds an empty dialog titled "Move to Folder", owned by the application's main window, with no
 * controls or behaviour of its own.
 */
#include "gui/results/MoveToFolder.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"

MoveToFolderDialog::MoveToFolderDialog(Application& app) : QDialog(app.mainWindow) {
    setObjectName("moveToFolderDialog");
    setWindowTitle(QStringLiteral("Move to Folder"));
}

MoveToFolderDialog::~MoveToFolderDialog() = default;

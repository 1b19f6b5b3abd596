#include "gui/scan/ExcludeFile.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"

// Builds an empty dialog parented to the main window and gives it only an object name and a title.
ExcludedFoldersDialog::ExcludedFoldersDialog(Application& app) : QDialog(app.mainWindow) {
    setObjectName("excludedFoldersDialog");
    setWindowTitle(QStringLiteral("Exclude Floders"));
}

ExcludedFoldersDialog::~ExcludedFoldersDialog() = default;

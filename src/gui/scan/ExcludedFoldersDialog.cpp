#include "gui/scan/ExcludedFoldersDialog.h"

#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"

ExcludedFoldersDialog::ExcludedFoldersDialog(Application& app) : QDialog(app.mainWindow) {
    setObjectName("excludedFoldersDialog");
    setWindowTitle(QStringLiteral("Exclude Floders"));
}

ExcludedFoldersDialog::~ExcludedFoldersDialog() = default;

#include "gui/scan/ExcludedFoldersDialog.h"

#include "gui/main/Application.h"

ExcludedFoldersDialog::ExcludedFoldersDialog(Application&, QWidget* parent) : QDialog(parent) {
    setObjectName("excludedFoldersDialog");
    setWindowTitle(QStringLiteral("Exclude Floders"));
}

ExcludedFoldersDialog::~ExcludedFoldersDialog() = default;

/*
 * Builds an empty dialog under the given parent and gives it only an object name and a title.
 */
#include "gui/scan/ExcludedFoldersDialog.h"

ExcludedFoldersDialog::ExcludedFoldersDialog(QWidget* parent) : QDialog(parent) {
    setObjectName("excludedFoldersDialog");
    setWindowTitle(QStringLiteral("Exclude Floders"));
}

ExcludedFoldersDialog::~ExcludedFoldersDialog() = default;

/*
 * Constructs the Move to Folder dialog as a child of the application's main form.
 */
#include "results/MoveToFolder.h"

#include "app/Application.h"
#include "app/MainForm.h"

TMoveToFolderForm::TMoveToFolderForm(Application& app) : QDialog(app.MainForm) {
    setObjectName("MoveToFolderForm");
    setWindowTitle(QStringLiteral("Move to Folder"));
}

TMoveToFolderForm::~TMoveToFolderForm() = default;

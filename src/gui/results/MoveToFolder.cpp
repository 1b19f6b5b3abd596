#include "gui/results/MoveToFolder.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"

TMoveToFolderForm::TMoveToFolderForm(Application& app) : QDialog(app.MainForm) {
    setObjectName("MoveToFolderForm");
    setWindowTitle(QStringLiteral("Move to Folder"));
}

TMoveToFolderForm::~TMoveToFolderForm() = default;

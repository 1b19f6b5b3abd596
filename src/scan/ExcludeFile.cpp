/*
 * Sets up the exclude dialog, owned by the main form, with its object name and title.
 */
#include "scan/ExcludeFile.h"

#include "app/Application.h"
#include "app/MainForm.h"

TExcludeFileForm::TExcludeFileForm(Application& app) : QDialog(app.MainForm) {
    setObjectName("ExcludeFileForm");
    setWindowTitle(QStringLiteral("Exclude Floders"));
}

TExcludeFileForm::~TExcludeFileForm() = default;

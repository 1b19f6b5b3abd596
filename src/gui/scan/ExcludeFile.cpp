#include "gui/scan/ExcludeFile.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"

TExcludeFileForm::TExcludeFileForm(Application& app) : QDialog(app.MainForm) {
    setObjectName("ExcludeFileForm");
    setWindowTitle(QStringLiteral("Exclude Floders"));
}

TExcludeFileForm::~TExcludeFileForm() = default;

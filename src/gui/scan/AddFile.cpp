/*
 * Builds the folder-selection dialog: a fixed-size frame whose zero-margin Panel1 holds the folder
 * page. The page is stored in app.SelectFolderForm, and each activation of the dialog is passed on
 * to it.
 */
#include "gui/scan/AddFile.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"
#include "gui/platform/FormActivation.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/scan/SelectFolders.h"

#include <QVBoxLayout>

TAddFileForm::TAddFileForm(Application& app) : QDialog(app.MainForm, kDialogFrame), app(app) {
    setObjectName("AddFileForm");
    setWindowTitle(QStringLiteral("Select Folders to Scan Duplicates"));
    CenterOnScreenAtFirstShow(this);
    auto* fill = new QVBoxLayout(this);
    fill->setContentsMargins(0, 0, 0, 0);
    Panel1 = new QWidget(this);
    Panel1->setObjectName("Panel1");
    fill->addWidget(Panel1);
    FormCreate();
    // The size is fixed only after FormCreate has added the page, so the size hint includes it;
    // the dialog is never smaller than 654 by 316.
    setFixedSize(sizeHint().expandedTo(QSize(654, 316)));
    // The lambda reaches the page through app at each activation, not through a copy taken now.
    new FormActivation(this, [&app] { app.SelectFolderForm->FormActivate(); });
}

TAddFileForm::~TAddFileForm() = default;

void TAddFileForm::FormCreate() {
    // The page is created with Panel1 as its parent, so Qt deletes it together with this dialog.
    app.SelectFolderForm = new TSelectFolderForm(app, Panel1);
    auto* fill = new QVBoxLayout(Panel1);
    fill->setContentsMargins(0, 0, 0, 0);
    fill->addWidget(app.SelectFolderForm);
    app.SelectFolderForm->show();
}

/*
 * Asks for the prefix of the batch rename. The constructor places a label, the prefix edit and a
 * second label on one row and the OK and Cancel buttons below it, all at fixed positions in a
 * fixed-size window. OK checks the prefix, closes the dialog and hands the prefix to the embedded
 * result form, which renames the checked files.
 */
#include "gui/results/RenameFiles.h"

#include "gui/main/Application.h"
#include "gui/main/MainForm.h"
#include "gui/platform/WindowPlacement.h"
#include "core/results/FileActionRules.h"
#include "gui/results/SearchResult.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

TRenameFilesForm::TRenameFilesForm(Application& app)
    : QDialog(app.MainForm, kDialogFrame), app(app) {
    setObjectName("RenameFilesForm");
    setWindowTitle(QStringLiteral("Rename Files"));
    CenterOnScreenAtFirstShow(this);
    // Every child below is placed by absolute geometry, so the window size and these coordinates
    // must change together.
    setFixedSize(400, 104);

    Label1 = new QLabel(QStringLiteral("New File Name:"), this);
    Label1->setObjectName("Label1");
    Label1->setGeometry(16, 20, 110, 24);
    Edit1 = new QLineEdit(QStringLiteral("Copy_"), this);
    Edit1->setObjectName("Edit1");
    Edit1->setGeometry(126, 20, 140, 24);
    Label2 = new QLabel(QStringLiteral("+ Old File Name"), this);
    Label2->setObjectName("Label2");
    Label2->setGeometry(274, 20, 116, 24);

    SpeedButton1 = new QPushButton(QStringLiteral("OK"), this);
    SpeedButton1->setObjectName("SpeedButton1");
    SpeedButton1->setGeometry(112, 62, 81, 28);
    // As the default button, OK is clicked by Enter in the edit.
    SpeedButton1->setDefault(true);
    connect(SpeedButton1, &QPushButton::clicked, this, &TRenameFilesForm::SpeedButton1Click);
    SpeedButton2 = new QPushButton(QStringLiteral("Cancel"), this);
    SpeedButton2->setObjectName("SpeedButton2");
    SpeedButton2->setGeometry(207, 62, 81, 28);
    connect(SpeedButton2, &QPushButton::clicked, this, &TRenameFilesForm::SpeedButton2Click);
}

TRenameFilesForm::~TRenameFilesForm() = default;

void TRenameFilesForm::SpeedButton1Click() {
    // While another long operation runs, OK does nothing and the dialog stays open.
    if (app.busy()) {
        return;
    }
    const QString prefix = Edit1->text();
    const auto tell = [this](const QString& text) {
        app.dialogs().message(this, QStringLiteral("Ferrowind"), text, Dialogs::Buttons::Ok,
                              Dialogs::Icon::None);
    };
    if (prefix.isEmpty()) {
        tell(QStringLiteral("Enter new Name"));
        return;
    }
    // Prefix and name must stay one name in the file's own folder.
    if (!IsUsablePrefix(QFile::encodeName(prefix).toStdString())) {
        tell(QStringLiteral("The prefix must not contain \"/\"."));
        return;
    }
    // The dialog is only closed, never destroyed, so the next opening still shows the last typed
    // prefix.
    close();
    app.EmbeddedResultForm->changeFileName(prefix);
}

void TRenameFilesForm::SpeedButton2Click() {
    close();
}

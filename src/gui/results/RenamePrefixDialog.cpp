/*
 * Asks for the prefix of the batch rename and passes it to ResultActions::renameChecked. The
 * widgets sit at fixed positions in a fixed-size window. OK is disabled whenever BusyState reports
 * busy. A click is still refused while busy, and an empty or unusable prefix is refused with a
 * message box.
 */
#include "gui/results/RenamePrefixDialog.h"

#include "core/results/FileActionRules.h"
#include "gui/platform/BusyState.h"
#include "gui/platform/Dialogs.h"
#include "gui/platform/WindowPlacement.h"
#include "gui/results/ResultActions.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

RenamePrefixDialog::RenamePrefixDialog(ResultActions& actions, BusyState& busy, Dialogs& dialogs,
                                       QWidget* parent)
    : QDialog(parent, kDialogFrame), actions(actions), busy(busy), dialogs(dialogs) {
    setObjectName("renamePrefixDialog");
    setWindowTitle(QStringLiteral("Rename Files"));
    centerOnScreenAtFirstShow(this);
    // Every child below is placed by absolute geometry, so the window size and these coordinates
    // must change together.
    setFixedSize(400, 104);

    prefixLabel = new QLabel(QStringLiteral("New File Name:"), this);
    prefixLabel->setObjectName("prefixLabel");
    prefixLabel->setGeometry(16, 20, 110, 24);
    prefixEdit = new QLineEdit(QStringLiteral("Copy_"), this);
    prefixEdit->setObjectName("prefixEdit");
    prefixEdit->setGeometry(126, 20, 140, 24);
    oldNameLabel = new QLabel(QStringLiteral("+ Old File Name"), this);
    oldNameLabel->setObjectName("oldNameLabel");
    oldNameLabel->setGeometry(274, 20, 116, 24);

    okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName("okButton");
    okButton->setGeometry(112, 62, 81, 28);
    // As the default button, OK is clicked by Enter in the edit.
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &RenamePrefixDialog::onOkClicked);
    cancelButton = new QPushButton(QStringLiteral("Cancel"), this);
    cancelButton->setObjectName("cancelButton");
    cancelButton->setGeometry(207, 62, 81, 28);
    connect(cancelButton, &QPushButton::clicked, this, &RenamePrefixDialog::onCancelClicked);
    // OK follows the shared busy state, so it cannot be pressed while any long operation runs and
    // comes back when that operation ends.
    connect(&busy, &BusyState::busyChanged, this,
            [this](bool busy) { okButton->setEnabled(!busy); });
}

RenamePrefixDialog::~RenamePrefixDialog() = default;

void RenamePrefixDialog::onOkClicked() {
    // This repeats the rule of the disabled button for any call that reaches here while an
    // operation runs.
    if (busy.busy()) {
        return;
    }
    const QString prefix = prefixEdit->text();
    const auto tell = [this](const QString& text) {
        dialogs.message(this, QStringLiteral("Ferrowind"), text, Dialogs::Buttons::Ok,
                        Dialogs::Icon::None);
    };
    if (prefix.isEmpty()) {
        tell(QStringLiteral("Enter new Name"));
        return;
    }
    // Prefix and name must stay one name in the file's own folder.
    if (!isUsablePrefix(QFile::encodeName(prefix).toStdString())) {
        tell(QStringLiteral("The prefix must not contain \"/\"."));
        return;
    }
    // Closing comes first, so this dialog is gone before the batch shows its own questions.
    close();
    actions.renameChecked(prefix);
}

void RenamePrefixDialog::onCancelClicked() {
    close();
}

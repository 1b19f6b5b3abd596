#pragma once

#include <QDialog>

class BusyState;
class Dialogs;
class QLabel;
class QLineEdit;
class QPushButton;
class ResultActions;

// The prefix of the batch rename. Modeless and created once, so the prefix typed last stays
// for the rest of the run.
class RenamePrefixDialog : public QDialog {
    Q_OBJECT

public:
    RenamePrefixDialog(ResultActions& actions, BusyState& busy, Dialogs& dialogs, QWidget* parent);
    ~RenamePrefixDialog() override;

private:
    QLabel* prefixLabel;
    QLineEdit* prefixEdit;
    QLabel* oldNameLabel;
    QPushButton* okButton;
    QPushButton* cancelButton;
    void onOkClicked();     // OK
    void onCancelClicked(); // Cancel

    ResultActions& actions;
    BusyState& busy;
    Dialogs& dialogs;
};

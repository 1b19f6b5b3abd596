#pragma once

#include <QDialog>

class Application;
class QLabel;
class QLineEdit;
class QPushButton;

// The prefix of the batch rename. Modeless and created once, so the prefix typed last stays
// for the rest of the run.
class RenamePrefixDialog : public QDialog {
    Q_OBJECT

public:
    RenamePrefixDialog(Application& app, QWidget* parent);
    ~RenamePrefixDialog() override;

    QLabel* prefixLabel;
    QLineEdit* prefixEdit;
    QLabel* oldNameLabel;
    QPushButton* okButton;
    QPushButton* cancelButton;

    void onOkClicked();     // OK
    void onCancelClicked(); // Cancel

private:
    Application& app;
};

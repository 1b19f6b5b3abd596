#pragma once

#include <QDialog>

class Application;
class QLabel;
class QLineEdit;
class QPushButton;

// The prefix of the batch rename. Modeless and created once, so the prefix typed last stays
// for the rest of the run.
class TRenameFilesForm : public QDialog {
    Q_OBJECT

public:
    explicit TRenameFilesForm(Application& app);
    ~TRenameFilesForm() override;

    QLabel* Label1;
    QLineEdit* Edit1;
    QLabel* Label2;
    QPushButton* SpeedButton1;
    QPushButton* SpeedButton2;

    void SpeedButton1Click(); // OK
    void SpeedButton2Click(); // Cancel

private:
    Application& app;
};

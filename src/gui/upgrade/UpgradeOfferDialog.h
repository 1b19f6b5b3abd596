#pragma once

#include <QDialog>

class Application;
class QLabel;
class QPushButton;

// The "Update" window: offers the version the check found, with the server's message.
class UpgradeOfferDialog : public QDialog {
    Q_OBJECT

public:
    explicit UpgradeOfferDialog(Application& app);
    ~UpgradeOfferDialog() override;

    QLabel* pictureLabel;
    QLabel* headlineLabel;
    QLabel* messageLabel; // the server's message
    QLabel* questionLabel;
    QPushButton* yesButton;
    QPushButton* noButton;

    void onYesClicked();
    void onNoClicked();

private:
    void initialize();

    Application& app;
};

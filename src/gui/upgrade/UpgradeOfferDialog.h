#pragma once

#include <QDialog>

class BusyState;
class UpgradeCheck;
class UpgradeClient;
class QLabel;
class QPushButton;

// The "Update" window: offers the version the check found, with the server's message.
class UpgradeOfferDialog : public QDialog {
    Q_OBJECT

public:
    UpgradeOfferDialog(UpgradeClient& client, UpgradeCheck& check, BusyState& busy,
                       QWidget* parent);
    ~UpgradeOfferDialog() override;

    void setMessage(const QString& message);

signals:
    // "Yes": the version offered is to be downloaded.
    void downloadRequested();

private:
    QLabel* pictureLabel;
    QLabel* headlineLabel;
    QLabel* messageLabel; // the server's message
    QLabel* questionLabel;
    QPushButton* yesButton;
    QPushButton* noButton;
    void onYesClicked();
    void onNoClicked();

    void initialize();
    // No download while another long operation or upgrade request runs.
    void updateYesButton();

    UpgradeClient& client;
    BusyState& busy;
};

#pragma once

#include <QDialog>

class Application;
class QLabel;
class QPushButton;

// The "Update" window: offers the version the check found, with the server's message.
class TUpgradeInfoForm : public QDialog {
    Q_OBJECT

public:
    explicit TUpgradeInfoForm(Application& app);
    ~TUpgradeInfoForm() override;

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label3; // the server's message
    QLabel* Label2;
    QPushButton* XPButton1;
    QPushButton* LaterBtn;

    void XPButton1Click();
    void LaterBtnClick();

private:
    void FormCreate();

    Application& app;
};

/*
 * Declares the about dialog, whose widgets are public members created in its constructor. It keeps
 * the Application by reference to reach the main form.
 */
#pragma once

#include <QDialog>

class Application;
class QLabel;
class QPushButton;

class TAboutForm : public QDialog {
    Q_OBJECT

public:
    explicit TAboutForm(Application& app);
    ~TAboutForm() override;

    QLabel* Image1;
    QLabel* Label1;
    QLabel* Label3; // the maker's web address, shown as a link
    QPushButton* OkBtn;

    void Label3Click();
    void OkBtnClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();

    Application& app;
};

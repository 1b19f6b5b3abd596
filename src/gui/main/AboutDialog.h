/*
 * Declares the about dialog, built with a DesktopOpener it keeps by reference, so the opener must
 * outlive the dialog. Clicks on the address label reach it through eventFilter.
 */
#pragma once

#include <QDialog>

class DesktopOpener;
class QLabel;
class QPushButton;

class AboutDialog : public QDialog {
    Q_OBJECT

public:
    AboutDialog(DesktopOpener& desktop, QWidget* parent);
    ~AboutDialog() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* pictureLabel;
    QLabel* versionLabel;
    QLabel* homePageLabel; // the maker's web address, shown as a link
    QPushButton* okButton;
    void onHomePageClicked();
    void onOkClicked();

    void initialize();

    DesktopOpener& desktop;
};

#pragma once

#include "gui/scan/SearchProgress.h"

#include <QDialog>

class BusyState;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QWindow;

// The "Scanning" window, shown while a long search runs: what is being read, the counts and
// time, the progress of a worker checksum, and the Stop button every search obeys.
class ProgressWindow : public QDialog, public SearchProgress {
    Q_OBJECT

public:
    // Stop asks `busy` to end the running operation.
    ProgressWindow(BusyState& busy, QWidget* parent);
    ~ProgressWindow() override;

    void showSearch(const QString& modeText) override;
    void setModeText(const QString& text) override;
    void setStatus(const QString& text) override;
    void hideSearch() override;

    void setStatusText(const std::string& text) override;
    void setCountsText(const std::string& text) override;
    void setProgress(int percent) override;

    // The window has no close box, and Escape does not close it either: only Stop and the
    // searches hide it.
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QLabel* captionBar; // the window's own title bar
    QWidget* animation;
    QStatusBar* statusBar;
    QLabel* statusPanel; // the status bar's one panel
    QLabel* modeLabel;
    QLabel* countsLabel;
    QPushButton* stopButton;
    QProgressBar* progressBar;

    void onStopClicked();
    // While shown, the window comes back above any other window of the program that becomes
    // the active one, so that Stop stays in sight; a box that asks something, and a menu, stay
    // in front of it.
    void onFocusWindowChanged(QWindow* focused);

    BusyState& busy;
};

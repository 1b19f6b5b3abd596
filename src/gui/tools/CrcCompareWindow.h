#pragma once

#include "core/scan/ChecksumWorker.h"

#include <QDialog>
#include <cstdint>
#include <string>

class Application;
class PathEdit;
class QDragEnterEvent;
class QDropEvent;
class QLabel;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class QUrl;

// "File CRC Compare Tool": whether two files have the same content.
class CrcCompareWindow : public QDialog {
    Q_OBJECT

public:
    CrcCompareWindow(Application& app, QWidget* parent);
    ~CrcCompareWindow() override;

    QLabel* firstFileLabel;
    PathEdit* firstFileEdit;
    QToolButton* firstFileBrowseButton;
    QLabel* secondFileLabel;
    PathEdit* secondFileEdit;
    QToolButton* secondFileBrowseButton;
    QWidget* busyAnimation;
    QPushButton* compareButton; // "Compare"
    QPushButton* stopButton;    // "Stop"
    QPushButton* closeButton;   // "Close"
    QStatusBar* statusBar;
    QLabel* statusPanel; // the status bar's one panel
    QProgressBar* progressBar;

    int64_t firstFileSize = 0;
    int64_t secondFileSize = 0;
    bool keepComparing = false; // cleared by Stop: the compare then shows no result

    void onCompareClicked();
    void compareFiles();
    void onStopClicked();
    void onCloseClicked();
    void onFirstFileBrowseClicked();
    void onSecondFileBrowseClicked();
    void onActivated();
    // Files go to the edit under the pointer (`under`, or null); folders go nowhere.
    void takeDroppedFiles(const QList<QUrl>& urls, const QWidget* under);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void choose(PathEdit* edit);
    void setPathsEnabled(bool enabled);
    void readBoth(const std::string& firstPath, const std::string& secondPath, CrcReply& firstReply,
                  CrcReply& secondReply);
    CrcReply checksum(const std::string& path, int64_t size, const QString& status);
    void say(const QString& text);

    Application& app;
    bool comparing = false; // from "Compare" until its handler returns
};

#pragma once

#include "core/scan/ScanThread.h"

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
class TCRCcalculatorForm : public QDialog {
    Q_OBJECT

public:
    explicit TCRCcalculatorForm(Application& app);
    ~TCRCcalculatorForm() override;

    QLabel* Label1;
    PathEdit* Edit1;
    QToolButton* Folder1Btn;
    QLabel* Label2;
    PathEdit* Edit2;
    QToolButton* Folder2Btn;
    QWidget* Animate1;
    QPushButton* SpeedButton1; // "Compare"
    QPushButton* SpeedButton4; // "Stop"
    QPushButton* SpeedButton5; // "Close"
    QStatusBar* StatusBar1;
    QLabel* StatusPanel; // the status bar's one panel
    QProgressBar* ProgressBar1;

    int64_t File1Size = 0;
    int64_t File2Size = 0;
    bool CompareRunning = false; // cleared by Stop: the compare then shows no result

    void SpeedButton1Click();
    void compareCRC();
    void SpeedButton4Click();
    void SpeedButton5Click();
    void Folder1BtnClick();
    void Folder2BtnClick();
    void FormActivate();
    // Files go to the edit under the pointer (`under`, or null); folders go nowhere.
    void HandleDropFiles(const QList<QUrl>& urls, const QWidget* under);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void choose(PathEdit* edit);
    void setPathsEnabled(bool enabled);
    void readBoth(const std::string& path1, const std::string& path2, CrcReply& file1,
                  CrcReply& file2);
    CrcReply checksum(const std::string& path, int64_t size, const QString& status);
    void say(const QString& text);

    Application& app;
    bool comparing = false; // from "Compare" until its handler returns
};

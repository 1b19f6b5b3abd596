#pragma once

#include "core/results/FileActionRunner.h"

#include <QString>

class Application;
class QWidget;

// The two lists that act on files. Where a list's own texts name a failure, it says them;
// every other notice is the same in both.
enum class FileList { Results, LargestFiles };

QString fileActionNoticeText(const FileActionNotice& notice, FileList list);

// The file-action runner's host in a window: the application's clock and logging switch, the
// window's message boxes, the event pump.
class FileActionDialogs : public FileActionHost {
public:
    FileActionDialogs(Application& app, QWidget* parent, FileList list);

    bool logsActions() const override;
    LocalDateTime now() const override;
    std::string timeText(const LocalDateTime& time) const override;
    void tell(const FileActionNotice& notice) override;
    void processMessages() override;

private:
    Application& app;
    QWidget* parent;
    FileList list;
};

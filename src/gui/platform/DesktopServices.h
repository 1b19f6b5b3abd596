#pragma once

#include "gui/platform/Dialogs.h"

#include <QObject>
#include <QUrl>
#include <functional>
#include <optional>
#include <string>

// Opening pages, files and folders with the desktop's own applications. Paths are the file
// system's bytes; they reach the desktop percent-encoded in a file URL, never through a shell.
class DesktopServices {
public:
    virtual ~DesktopServices() = default;
    // False when the desktop could not open it.
    virtual bool openUrl(const QUrl& url) = 0;
    // A file or folder, with the application the desktop uses for it; false when the desktop
    // could not open it.
    virtual bool openPath(const std::string& path) = 0;
    // The file manager on the file's folder, with the file selected where it can. `failed`
    // runs, at once or when the file manager has answered, when not even the folder opened.
    virtual void revealFile(const std::string& path, std::function<void()> failed) = 0;
};

// "file://" and the path's bytes, percent-encoded except for "/".
QUrl localFileUrl(const std::string& path);

// The path of a local file URL as the file system's bytes, also when they are no valid UTF-8;
// nothing for any other URL (dropped items can come from anywhere).
std::optional<std::string> localPathOf(const QUrl& url);

class SystemDesktopServices : public DesktopServices {
public:
    bool openUrl(const QUrl& url) override;
    bool openPath(const std::string& path) override;
    // Asks the file manager over D-Bus (org.freedesktop.FileManager1.ShowItems); when no file
    // manager answers, opens the folder instead.
    void revealFile(const std::string& path, std::function<void()> failed) override;

private:
    QObject pendingCalls; // parent of the D-Bus replies still awaited
};

// Opening with the desktop's own applications; when the desktop cannot, a box over `parent`
// says so.
class DesktopOpener {
public:
    DesktopOpener(DesktopServices& desktop, Dialogs& dialogs)
        : desktop(desktop), dialogs(dialogs) {}

    void openUrl(QWidget* parent, const QUrl& url);
    void openPath(QWidget* parent, const std::string& path);
    // The file manager on the file's folder, with the file selected where it can.
    void revealFile(QWidget* parent, const std::string& path);

private:
    void sayNotOpened(QWidget* parent, const QString& what);

    DesktopServices& desktop;
    Dialogs& dialogs;
};

#pragma once

// The whole program for the benches that drive its windows: they open nothing on the desktop.

#include "gui/main/Application.h"
#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"

#include <QString>
#include <deque>
#include <functional>
#include <optional>
#include <string>

// Answers a box with OK when that is its one button and with `answer` otherwise, and hands
// out the folders it is given, one per folder browser.
class BenchDialogs : public Dialogs {
public:
    explicit BenchDialogs(Button answer) : answer(answer) {}

    std::deque<QString> folders;

    Button message(QWidget*, const QString&, const QString&, Buttons buttons, Icon) override {
        return buttons == Buttons::Ok ? Button::Ok : answer;
    }
    std::optional<QString> inputBox(QWidget*, const QString&, const QString&,
                                    const QString&) override {
        return std::nullopt;
    }
    std::optional<QString> browseFolder(QWidget*, const QString&) override {
        if (folders.empty()) {
            return std::nullopt;
        }
        QString folder = folders.front();
        folders.pop_front();
        return folder;
    }
    std::optional<QString> openFile(QWidget*, const QString&, const QStringList&) override {
        return std::nullopt;
    }

private:
    Button answer;
};

class NoDesktop : public DesktopServices {
public:
    bool openUrl(const QUrl&) override { return true; }
    bool openPath(const std::string&) override { return true; }
    void revealFile(const std::string&, std::function<void()>) override {}
};

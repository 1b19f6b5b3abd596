#pragma once

#include "gui/platform/DesktopServices.h"
#include "gui/platform/Dialogs.h"

#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// Returns queued answers and records every box it was asked to show. A box with no answer
// queued fails the test.
class ScriptedDialogs : public Dialogs {
public:
    struct Box {
        QString title;
        QString text;
        Buttons buttons;
        Icon icon;
        QString details; // the scrollable list under the text
    };

    std::deque<Button> answers;
    std::vector<Box> shown;
    std::function<void()> whileShown; // runs while a box is up, as the user may act meanwhile

    Button message(QWidget*, const QString& title, const QString& text, Buttons buttons,
                   Icon icon) override {
        return messageWithDetails(nullptr, title, text, QString(), buttons, icon);
    }
    Button messageWithDetails(QWidget*, const QString& title, const QString& text,
                              const QString& details, Buttons buttons, Icon icon) override {
        shown.push_back({title, text, buttons, icon, details});
        if (whileShown) {
            whileShown();
        }
        if (answers.empty()) {
            ADD_FAILURE() << "unexpected message box: " << text.toStdString();
            return Button::Cancel;
        }
        const Button answer = answers.front();
        answers.pop_front();
        return answer;
    }
    std::optional<QString> inputBox(QWidget*, const QString&, const QString& prompt,
                                    const QString&) override {
        ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
        return std::nullopt;
    }
    std::optional<QString> browseFolder(QWidget*, const QString& title) override {
        ADD_FAILURE() << "unexpected folder browser: " << title.toStdString();
        return std::nullopt;
    }
    std::optional<QString> openFile(QWidget*, const QString& title, const QStringList&) override {
        ADD_FAILURE() << "unexpected open-file dialog: " << title.toStdString();
        return std::nullopt;
    }
};

// Records what the program asked the desktop to open; opens it, or fails to when told to.
class RecordingDesktop : public DesktopServices {
public:
    std::vector<QUrl> urls;
    std::vector<std::string> openedPaths;
    std::vector<std::string> revealedFiles;
    bool fails = false;

    bool openUrl(const QUrl& url) override {
        urls.push_back(url);
        return !fails;
    }
    bool openPath(const std::string& path) override {
        openedPaths.push_back(path);
        return !fails;
    }
    void revealFile(const std::string& path, std::function<void()> failed) override {
        revealedFiles.push_back(path);
        if (fails) {
            failed();
        }
    }
};

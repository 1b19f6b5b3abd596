#pragma once

#include "gui/main/MainWindow.h"
#include "gui/main/SettingsDialog.h"
#include "gui/scan/FolderPage.h"
#include "gui/scan/ScanFoldersDialog.h"
#include "gui/support/AppFixture.h"
#include "gui/support/Drops.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QTreeWidget>
#include <fstream>
#include <optional>

// The scripted dialogs, answering the folder browser, the input box and the open-file dialog
// from queues too.
class ScriptedBrowsing : public ScriptedDialogs {
public:
    struct Prompt {
        QString title;
        QString prompt;
        QString text;
    };

    std::deque<std::optional<QString>> folders; // nothing: the browser is cancelled
    std::deque<std::optional<QString>> inputs;  // nothing: the input box is cancelled
    std::deque<std::optional<QString>> files;   // nothing: the open-file dialog is cancelled
    std::vector<QString> browserTitles;
    std::vector<QString> fileTitles;
    std::vector<Prompt> prompts;

    std::optional<QString> inputBox(QWidget*, const QString& title, const QString& prompt,
                                    const QString& text) override {
        prompts.push_back({title, prompt, text});
        if (inputs.empty()) {
            ADD_FAILURE() << "unexpected input box: " << prompt.toStdString();
            return std::nullopt;
        }
        std::optional<QString> answer;
        answer.swap(inputs.front()); // a copy here trips GCC 12's uninitialised-use warning
        inputs.pop_front();
        return answer;
    }
    std::optional<QString> browseFolder(QWidget*, const QString& title) override {
        browserTitles.push_back(title);
        if (folders.empty()) {
            ADD_FAILURE() << "unexpected folder browser: " << title.toStdString();
            return std::nullopt;
        }
        std::optional<QString> answer;
        answer.swap(folders.front()); // a copy here trips GCC 12's uninitialised-use warning
        folders.pop_front();
        return answer;
    }
    std::optional<QString> openFile(QWidget*, const QString& title, const QStringList&) override {
        fileTitles.push_back(title);
        if (files.empty()) {
            ADD_FAILURE() << "unexpected open-file dialog: " << title.toStdString();
            return std::nullopt;
        }
        std::optional<QString> answer;
        answer.swap(files.front());
        files.pop_front();
        return answer;
    }
};

// A started program with scripted boxes and browser, and a folder tree to scan.
class WindowsFixture : public AppFixture {
protected:
    void startScripted() {
        auto scripted = std::make_unique<ScriptedBrowsing>();
        boxes = scripted.get();
        launch(std::move(scripted));
        app->mainWindow()->show();
        ASSERT_TRUE(processUntil([this] { return app->mainWindow()->isActiveWindow(); }));
    }

    FolderPage& page() { return find<FolderPage>("folderPage"); }
    SettingsDialog& settings() { return find<SettingsDialog>("settingsDialog"); }

    // Shows a window through the main window's menu item (by its object name) and waits until
    // it is active, so that its activation handler has run before the test goes on.
    void showAndActivate(const char* command, QWidget* window) {
        child<QAction>(*app->mainWindow(), command)->trigger();
        ASSERT_TRUE(processUntil([window] { return window->isActiveWindow(); }));
    }
    // What the window manager does when a window closes: another one becomes active.
    void activateMainWindow() {
        app->mainWindow()->activateWindow();
        ASSERT_TRUE(processUntil([this] { return app->mainWindow()->isActiveWindow(); }));
    }
    void openFolderPage() {
        showAndActivate("findDuplicatesAction", &find<ScanFoldersDialog>("scanFoldersDialog"));
    }
    void openSettings() {
        showAndActivate("settingsAction", &find<SettingsDialog>("settingsDialog"));
    }

    std::string dir(const std::string& relative) const {
        return (root / "tree" / relative).string();
    }
    void write(const std::string& relative, const std::string& content) const {
        const std::filesystem::path file = root / "tree" / relative;
        std::filesystem::create_directories(file.parent_path());
        std::ofstream(file, std::ios::binary) << content;
    }

    // At the first box shown, the tree's folder `relative` goes to relative + ".listed" and a
    // link to a folder outside the tree takes its place, where a look-alike of its file `name`
    // has the same size and time.
    void swapFolderWhenAsked(const std::string& relative, const std::string& name) {
        boxes->whileShown = [this, relative, name, swapped = false]() mutable {
            if (!swapped) {
                swapped = true;
                swapFolderForLink(dir(relative), lookAlikeFolder(relative), name);
            }
        };
    }
    std::string lookAlikeFolder(const std::string& relative) const {
        return (root / "outside" / relative).string();
    }
    // Neither the look-alike nor the listed file with its `content` was touched.
    void expectBothUntouched(const std::string& relative, const std::string& name,
                             const std::string& content) const {
        EXPECT_EQ(readWholeFile(lookAlikeFolder(relative) + "/" + name), otherBytes(content));
        EXPECT_EQ(namesIn(lookAlikeFolder(relative)), std::vector<std::string>{name});
        EXPECT_EQ(readWholeFile(dir(relative) + ".listed/" + name), content);
    }

    // Folders to move files to: one on the tree's file system and, where there is one, one on
    // another.
    std::vector<std::string> moveTargets() {
        otherFileSystem = otherFileSystemFolder("ferrowind-gui");
        std::vector<std::string> folders = {(root / "keep").string()};
        if (otherFileSystem) {
            folders.push_back(otherFileSystem->path());
        }
        return folders;
    }

    QStringList rowTexts() const {
        QStringList texts;
        const auto* list = child<QTreeWidget>(find<FolderPage>("folderPage"), "folderList");
        for (int i = 0; i < list->topLevelItemCount(); ++i) {
            texts << list->topLevelItem(i)->text(0);
        }
        return texts;
    }

    // Drops the folders over the folder list of the shown page.
    void dropFolders(const std::vector<std::string>& paths) {
        ASSERT_TRUE(dropFiles(child<QTreeWidget>(page(), "folderList"), paths));
    }

    ScriptedBrowsing* boxes = nullptr;
    std::unique_ptr<TempFolder> otherFileSystem;
};

#pragma once

#include "gui/main/MainWindow.h"
#include "gui/support/AppFixture.h"

#include <QAction>
#include <QMenu>
#include <QStringList>
#include <QWidget>
#include <string>
#include <vector>

// The commands of every window that could start a long operation or change the result list
// that are enabled (or disabled), by window and name, in one line. While one operation runs,
// none of them is enabled.
inline std::string commandsInState(const Application& app, bool enabled) {
    struct Commands {
        const char* window;               // or the part of it that holds the commands
        std::vector<const char*> widgets; // buttons
        std::vector<const char*> actions;
        std::vector<const char*> menus; // their entries in the menu bar
    };
    // The main window owns the others: its toolbar's buttons are looked for in the toolbar,
    // where no other window's "chartsButton" can stand in for its own.
    static const Commands commands[] = {
        {"mainToolBar",
         {"findDuplicatesButton", "settingsButton", "chartsButton", "logButton"},
         {},
         {}},
        {"mainWindow",
         {"batchSelectButton", "batchResolveButton"},
         {},
         {"fileMenu", "toolsMenu", "helpMenu"}},
        {"folderPage", {"addButton", "removeButton", "clearButton", "scanButton"}, {}, {}},
        {"settingsDialog", {"saveButton"}, {}, {}},
        {"resultWindow",
         {},
         {"deleteAction", "moveToTrashAction", "renameAction", "moveToFolderAction",
          "moveWithStructureAction"},
         {}},
        {"renamePrefixDialog", {"okButton"}, {}, {}},
        {"largestFilesWindow",
         {"scanButton", "removeCheckedButton", "moveCheckedButton"},
         {"deleteRowAction", "trashRowAction", "moveRowAction"},
         {}},
        {"copySearchWindow", {"startButton"}, {}, {}},
        {"crcCompareWindow", {"compareButton"}, {}, {}},
        {"upgradeOfferDialog", {"yesButton"}, {}, {}},
    };
    const MainWindow& main = *app.mainWindow();
    QStringList names;
    for (const Commands& c : commands) {
        const QObject& window = c.window == std::string("mainWindow")
                                    ? static_cast<const QObject&>(main)
                                    : *child<QWidget>(main, c.window);
        const auto add = [&](const char* name, bool isEnabled) {
            if (isEnabled == enabled) {
                names << QString::fromLatin1(c.window) + "." + QString::fromLatin1(name);
            }
        };
        for (const char* name : c.widgets) {
            add(name, child<QWidget>(window, name)->isEnabled());
        }
        for (const char* name : c.actions) {
            add(name, child<QAction>(window, name)->isEnabled());
        }
        for (const char* name : c.menus) {
            add(name, child<QMenu>(window, name)->menuAction()->isEnabled());
        }
    }
    return names.join(' ').toStdString();
}

#pragma once

#include "gui/main/Application.h"
#include "gui/main/MainWindow.h"
#include "gui/main/SettingsDialog.h"
#include "gui/results/RenamePrefixDialog.h"
#include "gui/results/ResultWindow.h"
#include "gui/scan/FolderPage.h"
#include "gui/tools/CopySearchWindow.h"
#include "gui/tools/CrcCompareWindow.h"
#include "gui/tools/LargestFilesWindow.h"
#include "gui/upgrade/UpgradeOfferDialog.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QStringList>
#include <QToolButton>
#include <functional>
#include <string>
#include <vector>

template <typename Window> const Window& windowNamed(const Application& app, const char* name) {
    return *app.mainWindow()->findChild<Window*>(QString::fromLatin1(name));
}

// The commands of every window that could start a long operation or change the result list
// that are enabled (or disabled), by window and name, in one line. While one operation runs,
// none of them is enabled.
inline std::string commandsInState(const Application& app, bool enabled) {
    QStringList names;
    const auto add = [&](const QWidget* window, const auto* command) {
        if (command->isEnabled() == enabled) {
            names << window->objectName() + "." + command->objectName();
        }
    };
    const MainWindow* main = app.mainWindow();
    for (const QWidget* b : std::initializer_list<const QWidget*>{
             main->findDuplicatesButton, main->settingsButton, main->chartsButton, main->logButton,
             main->batchSelectButton, main->batchResolveButton}) {
        add(main, b);
    }
    for (const QMenu* menu : {main->fileMenu, main->toolsMenu, main->helpMenu}) {
        add(main, menu->menuAction());
    }
    const FolderPage* page = &windowNamed<FolderPage>(app, "folderPage");
    for (const QPushButton* b :
         {page->addButton, page->removeButton, page->clearButton, page->scanButton}) {
        add(page, b);
    }
    const SettingsDialog* settings = &windowNamed<SettingsDialog>(app, "settingsDialog");
    add(settings, settings->saveButton);
    const ResultWindow* result = &windowNamed<ResultWindow>(app, "resultWindow");
    for (const QAction* a : {result->deleteAction, result->moveToTrashAction, result->renameAction,
                             result->moveToFolderAction, result->moveWithStructureAction}) {
        add(result, a);
    }
    const RenamePrefixDialog* rename = &windowNamed<RenamePrefixDialog>(app, "renamePrefixDialog");
    add(rename, rename->okButton);
    const LargestFilesWindow* largest = &windowNamed<LargestFilesWindow>(app, "largestFilesWindow");
    for (const QPushButton* b :
         {largest->scanButton, largest->removeCheckedButton, largest->moveCheckedButton}) {
        add(largest, b);
    }
    for (const QAction* a :
         {largest->deleteRowAction, largest->trashRowAction, largest->moveRowAction}) {
        add(largest, a);
    }
    const CopySearchWindow* copySearch = &windowNamed<CopySearchWindow>(app, "copySearchWindow");
    add(copySearch, copySearch->startButton);
    const CrcCompareWindow* crcCompare = &windowNamed<CrcCompareWindow>(app, "crcCompareWindow");
    add(crcCompare, crcCompare->compareButton);
    const UpgradeOfferDialog* offer = &windowNamed<UpgradeOfferDialog>(app, "upgradeOfferDialog");
    add(offer, offer->yesButton);
    return names.join(' ').toStdString();
}

/*
 * Keeps the settings the windows share and moves them to and from the settings file. read must run
 * first, because it creates the IniFile that every other file access goes through. The skin and
 * the type lists are stored on their own as soon as they change.
 */
#include "gui/main/Settings.h"

#include "core/settings/SettingsFile.h"

void Settings::change(const std::function<void(StoredSettings&)>& edit) {
    edit(stored);
}

std::string Settings::read(int32_t nowDosDateTime) {
    ini = std::make_unique<IniFile>(settingsFilePath());
    readSettings(*ini, stored, nowDosDateTime);
    return ini->readFailure();
}

void Settings::write() {
    writeSettings(*ini, stored);
}

// A settings file that was not read is never written; the user was told at start.
void Settings::storeSkin(int32_t skinIndex) {
    change([skinIndex](StoredSettings& s) { s.flags.skinIndex = skinIndex; });
    if (ini->readFailure().empty()) {
        writeSkinIndex(*ini, skinIndex);
    }
}

void Settings::reloadTypeLists() {
    loadTypeLists(*ini, lists);
    // The logging switch changes only when the file gives a value for it; otherwise the current
    // flag stays.
    if (const std::optional<bool> on = readLargestFilesLogSwitch(*ini)) {
        stored.flags.logFileResolve = *on;
    }
    emit typeListsChanged();
}

void Settings::storeTypeLists(const TypeLists& changed) {
    lists = changed;
    saveTypeLists(*ini, lists);
}

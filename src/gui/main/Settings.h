#pragma once

#include "core/settings/IniFile.h"
#include "core/settings/StoredSettings.h"
#include "core/tools/TypeLists.h"

#include <QObject>
#include <functional>
#include <memory>
#include <string>

// The program's settings as the windows share them: what the settings file keeps and the
// largest-files type lists. Read once at start, written whole at the confirmed exit; the skin
// and the type lists are stored as soon as they change. A window changes them through
// `change`; the windows that show them read them again when they are activated, and the type
// editor hears of new type lists.
class Settings : public QObject {
    Q_OBJECT

public:
    const StoredSettings& values() const { return stored; }
    const TypeLists& typeLists() const { return lists; }
    void change(const std::function<void(StoredSettings&)>& edit);

    // Reads the file; empty, or why it was not read (its defaults are then taken, and the
    // file is never written).
    std::string read(int32_t nowDosDateTime);
    // Writes every setting; throws IniWriteError when the file cannot be stored.
    void write();
    // Stores the skin at once; throws IniWriteError when the file cannot be stored.
    void storeSkin(int32_t skinIndex);
    // The type lists and the largest-files logging switch, again from the file.
    void reloadTypeLists();
    // Takes the lists the type editor shows and stores them at once; throws IniWriteError when
    // the file cannot be stored.
    void storeTypeLists(const TypeLists& changed);

    // The file as read, which the settings are written back to.
    IniFile& file() { return *ini; }

signals:
    void typeListsChanged();

private:
    StoredSettings stored;
    TypeLists lists;
    std::unique_ptr<IniFile> ini;
};

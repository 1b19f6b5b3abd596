/*
 * Trashes the file at the path, stamped with the local time now, only after findFileAtPath
 * confirms it. Otherwise it returns that check's result.
 */
#include "gui/platform/Trash.h"

#include "core/platform/Trash.h"

#include <ctime>

FileOpResult moveToTrash(const std::string& path, const ExpectedFile& expected) {
    CheckedEntry entry;
    FileOpResult found = findFileAtPath(path, expected, entry);
    return found.done() ? trashEntry(entry, localDateTimeOf(std::time(nullptr))) : found;
}

#pragma once

#include "core/results/DuplicateList.h"

#include <string>
#include <string_view>

// The file's extension as the type filters see it: from its last "." to its end, the dot
// included, or the whole name when it holds no ".".
std::string_view fileExtension(std::string_view name);

// True when the extension occurs anywhere in the list text, ignoring letter case, so that
// ".do" occurs in ".doc.txt".
bool typeListHas(std::string_view list, std::string_view extension);

// The folders that "Do not scan system folder" skips by name: the eight system names (exact,
// letter case counts) and this platform's trash folders on other volumes (".Trash",
// ".Trash-<uid>"). The user's own trash is known by its device and inode instead.
bool isSystemFolderName(const std::string& name);

// The filters before the MP3 one, in their order: hidden, date, size, excluded types,
// included types.
struct FileFacts {
    const std::string& name;
    int64_t size;
    int64_t mtime;
};
bool passesFilters(const ScanOptions& options, const FileFacts& file);

// True when the name's extension, in capitals, is ".MP3".
bool isMp3Name(const std::string& name);

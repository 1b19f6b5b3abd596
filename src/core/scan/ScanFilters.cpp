/*
 * Decides, from a file's name, size and modification time, whether the duplicate scan keeps the
 * file, and, from a folder's name, whether the system-folder option skips it. passesFilters runs
 * the options' checks in a fixed order and stops at the first one that rejects. The two type
 * checks take the extension from fileExtension and look it up with the letter-case-blind substring
 * test of typeListHas.
 */
#include "core/scan/ScanFilters.h"

#include "core/platform/DosDateTime.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

namespace {

// Going through unsigned char keeps bytes above 127, such as UTF-8 parts, from reaching tolower as
// negative values.
char foldCase(char c) {
    return static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
}

bool isHidden(const std::string& name) {
    return !name.empty() && name[0] == '.';
}

} // namespace

std::string_view fileExtension(std::string_view name) {
    const auto dot = name.rfind('.');
    // "archive.tar.gz" gives ".gz", "README" gives "README", and ".bashrc" gives ".bashrc".
    return dot == std::string_view::npos ? name : name.substr(dot);
}

bool typeListHas(std::string_view list, std::string_view extension) {
    const auto found = std::search(list.begin(), list.end(), extension.begin(), extension.end(),
                                   [](char a, char b) { return foldCase(a) == foldCase(b); });
    return found != list.end();
}

bool isSystemFolderName(const std::string& name) {
    static const std::array<std::string_view, 8> systemNames = {
        "Application Data",  "System Volume Information",
        "RECYCLER",          "Temp",
        "Internet 临时文件", "Program Files",
        "WINDOWS",           "Temporary Internet Files"};
    if (std::find(systemNames.begin(), systemNames.end(), name) != systemNames.end()) {
        return true;
    }
    if (name == ".Trash") {
        return true;
    }
    constexpr std::string_view perUser = ".Trash-";
    // ".Trash-1000" matches; ".Trash-" alone and ".Trash-1a" do not.
    return name.size() > perUser.size() && name.starts_with(perUser) &&
           std::all_of(name.begin() + perUser.size(), name.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

bool passesFilters(const ScanOptions& o, const FileFacts& f) {
    if (o.skipHiddenFiles && isHidden(f.name)) {
        return false;
    }
    if (o.filterByDate) {
        // The bounds are compared as MS-DOS date-time numbers, both ends inclusive, so dateFrom
        // and dateTo must be in that form.
        const int32_t dos = dosDateTimeOfFileTime(f.mtime);
        if (dos < o.dateFrom || dos > o.dateTo) {
            return false;
        }
    }
    // Both size bounds are inclusive.
    if (o.filterBySize && (f.size < o.minSize || f.size > o.maxSize)) {
        return false;
    }
    if (o.skipTypes && typeListHas(o.skipTypeList, fileExtension(f.name))) {
        return false;
    }
    if (o.onlyTypes && !typeListHas(o.onlyTypeList, fileExtension(f.name))) {
        return false;
    }
    return true;
}

bool isMp3Name(const std::string& name) {
    const std::string_view ext = fileExtension(name);
    // The letters are compared in capitals, so ".mp3" and ".Mp3" pass; the last character must be
    // the digit '3'.
    return ext.size() == 4 && ext[0] == '.' && std::toupper((unsigned char)ext[1]) == 'M' &&
           std::toupper((unsigned char)ext[2]) == 'P' && ext[3] == '3';
}

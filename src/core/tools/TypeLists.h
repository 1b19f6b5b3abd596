#pragma once

#include "core/settings/IniFile.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The six file types of the largest-files remover, each a run of extensions with their
// leading "." and each followed by "|" (".doc|.txt|"); an empty list is "".
struct TypeLists {
    std::string documentTypes = ".doc|.txt|.xls|.pdf|.ppt|.rtf|";
    std::string pictureTypes = ".jpeg|.jpg|.gif|.bmp|.png|.ico|";
    std::string compressedTypes = ".zip|.rar|.cab|.ace|.z|.arj|.lzh|.tar|.uue|";
    std::string videoTypes = ".mpg|.mpeg|.avi|.rm|.rmvb|.mov|.wmv|.asf|.3gp|";
    std::string musicTypes = ".mp3|.wma|.ram|.wav|.mid|.midi|.rmi|.m3u|.wpl|.cda|";
    std::string userDefinedTypes;

    // The lists in tab order: Documents, Pictures, Compressed Files, Videos, Music,
    // User-defined.
    std::array<std::string*, 6> inTabOrder() {
        return {&documentTypes, &pictureTypes, &compressedTypes,
                &videoTypes,    &musicTypes,   &userDefinedTypes};
    }
    std::array<const std::string*, 6> inTabOrder() const {
        return {&documentTypes, &pictureTypes, &compressedTypes,
                &videoTypes,    &musicTypes,   &userDefinedTypes};
    }
};

inline constexpr int kTypeListCount = 6;

// The settings keys of the lists, in tab order.
extern const std::array<const char*, kTypeListCount> kTypeListKeys;

// A "|"-separated text split into pieces: leading blanks and control characters are skipped;
// a piece ends at "|" or at a blank or control character, and those after it are skipped; a
// final "|" yields one more, empty piece; a piece that begins with a double quote runs to the
// closing one, two double quotes inside standing for one.
std::vector<std::string> splitTypeText(std::string_view text);

// The extensions a list shows: every piece but the last, so a list without its final "|"
// does not show its last extension.
std::vector<std::string> shownTypes(std::string_view list);

// The list form of extensions: each followed by "|".
std::string joinTypes(const std::vector<std::string>& types);

// Takes the six lists from section "LargestFileType" when its "Default" is exactly "NO" (a
// missing key is an empty list); otherwise leaves them as they are.
void loadTypeLists(const IniFile& ini, TypeLists& lists);

// Writes "Default" = "NO", then the six lists in tab order, and stores the file at once;
// throws IniWriteError when it cannot.
void saveTypeLists(IniFile& ini, const TypeLists& lists);

// The resolution-logging switch from key "Log100Resolution" of the section of that name:
// True when absent or empty; nothing when the value is no boolean text.
std::optional<bool> readLargestFilesLogSwitch(const IniFile& ini);

// What "Add New Type" does with a typed text: the type to append, or the message to show;
// neither when nothing is to happen.
struct NewTypeOutcome {
    std::optional<std::string> type;
    std::string message;
};

NewTypeOutcome checkNewType(const std::string& typed, const std::vector<std::string>& pageTypes);

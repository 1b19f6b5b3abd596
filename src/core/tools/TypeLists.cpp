/*
 * Splits, shows and joins the "|"-terminated extension lists, loads and saves the six lists under
 * section "LargestFileType", reads the logging switch and checks a typed new type. saveTypeLists
 * writes "Default" = "NO" before the lists, because that key is what makes loadTypeLists take the
 * saved lists instead of keeping the built-in ones.
 */
#include "core/tools/TypeLists.h"

#include "core/platform/PathText.h"
#include "core/settings/SettingsFile.h"

#include <algorithm>

namespace {

const std::string kSection = "LargestFileType";
const std::string kResolution = "Log100Resolution";

// NUL is left out of the blanks so that it ends the split instead of being skipped.
bool isBlank(char c) {
    return c >= 1 && c <= ' ';
}

// The piece that begins with a double quote at text[pos]; pos ends after its closing quote,
// or at the end of the text when there is none.
std::string quotedPiece(std::string_view text, size_t& pos) {
    std::string piece;
    // Steps past the opening quote; the quotes themselves never reach the piece.
    ++pos;
    while (pos < text.size()) {
        const char c = text[pos++];
        if (c != '"') {
            piece += c;
        } else if (pos < text.size() && text[pos] == '"') {
            piece += '"';
            ++pos;
        } else {
            break;
        }
    }
    return piece;
}

} // namespace

const std::array<const char*, kTypeListCount> kTypeListKeys = {
    "DocumentFileStr", "PictureFileStr", "CompressedFileStr",
    "VideoFileStr",    "MusicFileStr",   "UserDefinedStr"};

std::vector<std::string> splitTypeText(std::string_view text) {
    std::vector<std::string> pieces;
    size_t pos = 0;
    const auto skipBlanks = [&] {
        while (pos < text.size() && isBlank(text[pos])) {
            ++pos;
        }
    };
    skipBlanks();
    // A NUL ends the text even when the view runs longer.
    while (pos < text.size() && text[pos] != '\0') {
        if (text[pos] == '"') {
            pieces.push_back(quotedPiece(text, pos));
        } else {
            const size_t start = pos;
            // The cast keeps bytes above 127, such as UTF-8 letters, inside the piece rather than
            // treating them as blanks.
            while (pos < text.size() && static_cast<unsigned char>(text[pos]) > ' ' &&
                   text[pos] != '|') {
                ++pos;
            }
            pieces.emplace_back(text.substr(start, pos - start));
        }
        skipBlanks();
        if (pos < text.size() && text[pos] == '|') {
            // For ".doc|.txt|" this gives ".doc", ".txt" and a final empty piece, which shownTypes
            // then drops.
            if (pos + 1 == text.size()) {
                pieces.emplace_back();
            }
            ++pos;
            skipBlanks();
        }
    }
    return pieces;
}

std::vector<std::string> shownTypes(std::string_view list) {
    std::vector<std::string> pieces = splitTypeText(list);
    if (!pieces.empty()) {
        // Drops the piece after the final "|", empty in a well-formed list.
        pieces.pop_back();
    }
    return pieces;
}

std::string joinTypes(const std::vector<std::string>& types) {
    std::string list;
    for (const std::string& type : types) {
        list += type;
        list += '|';
    }
    return list;
}

void loadTypeLists(const IniFile& ini, TypeLists& lists) {
    // Any value other than exactly "NO", a missing key included, keeps the built-in lists.
    if (ini.readString(kSection, "Default") != "NO") {
        return;
    }
    const auto targets = lists.inTabOrder();
    for (int i = 0; i < kTypeListCount; ++i) {
        *targets[i] = ini.readString(kSection, kTypeListKeys[i]);
    }
}

void saveTypeLists(IniFile& ini, const TypeLists& lists) {
    ini.writeString(kSection, "Default", "NO");
    const auto sources = lists.inTabOrder();
    for (int i = 0; i < kTypeListCount; ++i) {
        ini.writeString(kSection, kTypeListKeys[i], *sources[i]);
    }
    // Writes the file now rather than at exit.
    ini.updateFile();
}

std::optional<bool> readLargestFilesLogSwitch(const IniFile& ini) {
    // The section and the key have the same name.
    const std::string value = ini.readString(kResolution, kResolution);
    if (value.empty()) {
        return true;
    }
    return parseBoolText(value);
}

NewTypeOutcome checkNewType(const std::string& typed, const std::vector<std::string>& pageTypes) {
    if (trimmed(typed).empty()) {
        return {};
    }
    // These characters are refused, "|" among them, because it would split the list.
    if (typed.find_first_of("\\/:*?\"<>|") != std::string::npos) {
        return {std::nullopt, "'" + typed + "' is not the correct file type"};
    }
    // "txt" becomes ".txt", and "a.b.c" becomes ".b.c" (from the first dot). A lone "." or "x."
    // leaves fewer than two characters, so nothing happens.
    const size_t dot = typed.find('.');
    std::string type;
    if (dot == std::string::npos) {
        type = "." + typed;
    } else {
        type = typed.substr(dot);
        if (trimmed(type).size() < 2) {
            return {};
        }
    }
    // The comparison is exact and case-sensitive, so ".TXT" is added beside ".txt".
    if (std::find(pageTypes.begin(), pageTypes.end(), type) != pageTypes.end()) {
        return {std::nullopt, "File type " + type + " already exists."};
    }
    return {type, {}};
}

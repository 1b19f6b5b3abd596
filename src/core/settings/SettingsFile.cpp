/*
 * Reads and writes the program's settings in an INI file where every key sits in a section of its
 * own name. readSettings turns the stored texts into StoredSettings and falls back, key by key, to
 * a default or to the value already in state. writeSettings turns the struct back into texts,
 * writes each key on its own, then stores the file once. Yes/no flags go out as "YES"/"NO" and the
 * three MP3 matches as "-1"/"0", which parseBoolText reads back. The skin index has its own
 * writer, so writeSettings leaves it as the file holds it.
 */
#include "core/settings/SettingsFile.h"

#include "core/platform/DosDateTime.h"
#include "core/platform/UserFolders.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace {

// Section and key are the same string, so one name finds the value.
std::string value(const IniFile& ini, const char* key) {
    return ini.readString(key, key);
}

// A whole decimal number that fits the type; a value written by hand may be anything.
template <typename T> std::optional<T> number(const IniFile& ini, const char* key) {
    const std::string text = value(ini, key);
    T n{};
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // from_chars takes no "+" sign, no blanks and no prefix, and an out-of-range value fails; the
    // end check turns a text with a trailing rest, such as "12kb", into nothing rather than 12.
    if (text.empty() || ec != std::errc() || end != text.data() + text.size()) {
        return std::nullopt;
    }
    return n;
}

// absent is used both for a missing key and for a text that parseBoolText does not know.
bool boolText(const IniFile& ini, const char* key, bool absent) {
    return parseBoolText(value(ini, key)).value_or(absent);
}

ScanSpeed speed(const IniFile& ini) {
    const std::string text = value(ini, "speedControl");
    // Only "1" and "0" are told apart; any other text, an empty one included, gives Fast.
    return text == "1" ? ScanSpeed::Middle : text == "0" ? ScanSpeed::Slow : ScanSpeed::Fast;
}

std::string flag(bool on) {
    return on ? "YES" : "NO";
}

std::string boolean(bool on) {
    return on ? "-1" : "0";
}

// Only the text's letters are folded to lowercase, so word must be passed in lowercase; a word
// given in capitals would never match.
bool equalsIgnoringCase(const std::string& text, const char* word) {
    const std::string_view w(word);
    return text.size() == w.size() &&
           std::equal(text.begin(), text.end(), w.begin(),
                      [](char a, char b) { return (a >= 'A' && a <= 'Z' ? a + 32 : a) == b; });
}

} // namespace

std::string settingsFilePath() {
    return configHome() + "/Ferrowind/programSet.ini";
}

std::optional<bool> parseBoolText(const std::string& text) {
    // The number of leading characters to step over: one for a minus sign, else none.
    const size_t digits = !text.empty() && text[0] == '-' ? 1 : 0;
    // A minus sign alone fails the size test and falls through to the words, which gives nothing.
    if (text.size() > digits && std::all_of(text.begin() + long(digits), text.end(),
                                            [](char c) { return c >= '0' && c <= '9'; })) {
        // Zero is any run of minus and zero characters, so "0", "00" and "-0" are False, while
        // "-1" and "12" are True.
        return text.find_first_not_of("-0") != std::string::npos;
    }
    if (equalsIgnoringCase(text, "true")) {
        return true;
    }
    if (equalsIgnoringCase(text, "false")) {
        return false;
    }
    return std::nullopt;
}

void readSettings(const IniFile& ini, StoredSettings& state, int32_t nowDosDateTime) {
    ScanOptions& o = state.options;
    AppFlags& f = state.flags;
    SizeScopeFields& s = state.sizeScopeFields;

    // Flags tested against "NO" are on unless the text is exactly "NO"; the flags tested against
    // "YES" need exactly "YES" to turn on.
    o.skipSystemFolders = value(ini, "DoNotSearchSys") != "NO";
    o.skipHiddenFiles = value(ini, "DoNotSearchHiddenFiles") != "NO";
    o.skipEmptyFiles = value(ini, "doNotSearchZeroFile") == "YES";
    o.filterByDate = value(ini, "FileDateScope") == "YES";
    // Whole days, whatever time of day an earlier version stored with them.
    o.dateFrom = dosStartOfDay(number<int32_t>(ini, "Date1").value_or(nowDosDateTime));
    o.dateTo = dosEndOfDay(number<int32_t>(ini, "Date2").value_or(nowDosDateTime));
    // A mode the program does not have would compare files by nothing but their size.
    const std::optional<int32_t> mode = number<int32_t>(ini, "cmpMode");
    o.compareMode = (mode ? compareModeOf(*mode) : std::nullopt).value_or(CompareMode::NameCrc);
    o.filterBySize = value(ini, "SizeScope") == "YES";
    f.moveWithFolderStructure = value(ini, "moveWithFolderStructure") == "YES";

    // An empty or missing text keeps what state already held, so the caller's values survive a
    // file without the key.
    if (std::string text = value(ini, "minEditText"); !text.empty()) {
        s.minSizeText = std::move(text);
    }
    if (std::string text = value(ini, "maxEditText"); !text.empty()) {
        s.maxSizeText = std::move(text);
    }
    // Units and sizes also keep state's values when the key holds no whole number.
    s.minSizeUnit = number<int32_t>(ini, "minScopeType").value_or(s.minSizeUnit);
    s.maxSizeUnit = number<int32_t>(ini, "maxScopeType").value_or(s.maxSizeUnit);
    o.minSize = number<int64_t>(ini, "minSize").value_or(o.minSize);
    o.maxSize = number<int64_t>(ini, "maxSize").value_or(o.maxSize);

    if (std::string text = value(ini, "excludeTypeStr"); !text.empty()) {
        o.skipTypeList = std::move(text);
    }
    o.skipTypes = value(ini, "ExcludeType") == "YES";
    if (std::string text = value(ini, "includeTypeStr"); !text.empty()) {
        o.onlyTypeList = std::move(text);
    }
    o.onlyTypes = value(ini, "includeType") == "YES";

    f.showChart = value(ini, "showChart") != "NO";
    f.logScanResult = false;
    f.logFileResolve = value(ini, "logFileResolve") == "YES";
    o.scanSpeed = speed(ini);
    // These accept the "-1"/"0" that writeSettings stores, any other whole number, or True/False;
    // only the title match is on when the text is missing or unknown.
    o.sameMp3Title = boolText(ini, "sameMp3Title", true);
    o.sameMp3Artist = boolText(ini, "sameMP3Artist", false);
    o.sameMp3Album = boolText(ini, "sameMp3Album", false);
    f.skinIndex = number<int32_t>(ini, "SkinIndex").value_or(0);
}

void writeSettings(IniFile& ini, const StoredSettings& state) {
    const ScanOptions& o = state.options;
    const AppFlags& f = state.flags;
    const SizeScopeFields& s = state.sizeScopeFields;
    // Computed once, since the table below uses it more than once.
    const std::string compareMode = std::to_string(static_cast<int32_t>(o.compareMode));
    // The table's order is the order of the writes, and every value is built before the first
    // write starts.
    const std::pair<const char*, std::string> keys[] = {
        {"DoNotSearchSys", flag(o.skipSystemFolders)},
        {"DoNotSearchHiddenFiles", flag(o.skipHiddenFiles)},
        {"doNotSearchZeroFile", flag(o.skipEmptyFiles)},
        {"FileDateScope", flag(o.filterByDate)},
        {"Date1", std::to_string(o.dateFrom)},
        {"Date2", std::to_string(o.dateTo)},
        {"cmpMode", compareMode},
        {"SizeScope", flag(o.filterBySize)},
        {"moveWithFolderStructure", flag(f.moveWithFolderStructure)},
        {"cmpMode", compareMode},
        {"minEditText", s.minSizeText},
        {"maxEditText", s.maxSizeText},
        {"minScopeType", std::to_string(s.minSizeUnit)},
        {"maxScopeType", std::to_string(s.maxSizeUnit)},
        {"minSize", std::to_string(o.minSize)},
        {"maxSize", std::to_string(o.maxSize)},
        {"excludeTypeStr", o.skipTypeList},
        {"ExcludeType", flag(o.skipTypes)},
        {"includeTypeStr", o.onlyTypeList},
        {"includeType", flag(o.onlyTypes)},
        {"showChart", flag(f.showChart)},
        {"logScanResult", flag(f.logScanResult)},
        {"logFileResolve", flag(f.logFileResolve)},
        {"checkUpgradWhenStart", flag(f.checkUpgradeAtStart)},
        {"speedControl", std::to_string(static_cast<int32_t>(o.scanSpeed))},
        {"sameMp3Title", boolean(o.sameMp3Title)},
        {"sameMP3Artist", boolean(o.sameMp3Artist)},
        {"sameMp3Album", boolean(o.sameMp3Album)},
    };
    for (const auto& [key, text] : keys) {
        // Each write has its own try, so one rejected value does not stop the keys after it.
        try {
            ini.writeString(key, key, text);
        } catch (const IniWriteError&) {
            // This key keeps what the file held; the others are still stored.
        }
    }
    // This call is outside the try, so its failure reaches the caller even when every key was
    // accepted.
    ini.updateFile();
}

void writeSkinIndex(IniFile& ini, int32_t skinIndex) {
    // Written by itself, so saving the skin does not rewrite the other settings.
    ini.writeString("SkinIndex", "SkinIndex", std::to_string(skinIndex));
    ini.updateFile();
}

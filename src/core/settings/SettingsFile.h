#pragma once

#include "core/settings/IniFile.h"
#include "core/settings/StoredSettings.h"

#include <cstdint>
#include <optional>
#include <string>

// The settings file: $XDG_CONFIG_HOME/Ferrowind/programSet.ini.
std::string settingsFilePath();

// Sets every stored option, flag and dialog field from the file. Every key stands in a section
// of its own name. A missing, empty or malformed value takes the key's default; "Date1" and "Date2"
// default to nowDosDateTime, and the date scope runs from the start of the "Date1" day to the end
// of the "Date2" day. logScanResult is always False; "checkUpgradWhenStart" is not read.
void readSettings(const IniFile& ini, StoredSettings& state, int32_t nowDosDateTime);

// Writes every key but "SkinIndex", in the file's key order, then stores the file at once. A key
// whose value cannot be stored (it holds a line break) keeps what the file held; the keys after
// it are written all the same. Throws IniWriteError when the file cannot be stored.
void writeSettings(IniFile& ini, const StoredSettings& state);

// Stores the skin index in the file at once; throws IniWriteError when it cannot.
void writeSkinIndex(IniFile& ini, int32_t skinIndex);

// A boolean text as the settings file holds it: a whole number (0 False, any other True) or
// the words True and False in any letter case; nothing for any other text.
std::optional<bool> parseBoolText(const std::string& text);

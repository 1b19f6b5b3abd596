#pragma once

#include "core/settings/ScanOptions.h"

#include <cstdint>
#include <string>

// Flags of the main window that the settings file keeps.
struct AppFlags {
    bool showChart = true;
    bool logScanResult = false;
    bool logFileResolve = false;
    bool moveWithFolderStructure = false;
    bool checkUpgradeAtStart = true;
    int32_t skinIndex = 0;
};

// The settings dialog's own stored fields.
struct SizeScopeFields {
    std::string minSizeText;
    std::string maxSizeText;
    int64_t minSizeUnit = 0;
    int64_t maxSizeUnit = 0;
};

// What the settings file keeps but the largest-files type lists, which keep themselves.
struct StoredSettings {
    ScanOptions options;
    AppFlags flags;
    SizeScopeFields sizeScopeFields;
};

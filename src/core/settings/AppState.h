#pragma once

#include "core/scan/ChecksumWorker.h"
#include "core/scan/ScanState.h"
#include "core/tools/TypeLists.h"
#include "core/upgrade/UpgradeDescriptor.h"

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

// All program-wide state, owned by one object that the windows get by reference.
struct AppState {
    ScanOptions options;
    ScanResults scan;
    AppFlags flags;
    SizeScopeFields sizeScopeFields;
    CrcSlot crc;
    UpgradeOffer upgradeOffer;
    TypeLists typeLists; // the largest-files remover's file types
};

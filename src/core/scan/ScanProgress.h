#pragma once

#include "core/results/DuplicateList.h"

#include <chrono>
#include <string>

// The texts of the progress window that the walk's parts share.

inline constexpr const char* kDuplicatePiece = " Files Duplicate     ";
inline constexpr const char* kDuplicatePieceBeforeContent = " Files Duplicate       ";

// How often long work refreshes the progress window at most.
inline constexpr auto kRefreshEvery = std::chrono::milliseconds(40);

// The counts line; the windows add the scan's time to it.
inline std::string countsText(const ScanCounters& c, const char* duplicatePiece) {
    return std::to_string(c.scannedCount) + " Files Scanned   " + std::to_string(c.duplicateCount) +
           duplicatePiece;
}

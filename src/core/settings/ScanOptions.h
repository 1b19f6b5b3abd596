#pragma once

#include <cstdint>
#include <optional>
#include <string>

// What a duplicate scan compares; the numbers are those the settings file stores.
enum class CompareMode : int32_t {
    Name = 1,
    NameSize = 2,
    NameCrc = 3,
    Crc = 4,
    CrcSampling = 5,
    Size = 6,
    Mp3Tag = 7,
};

// Whether the value is one of the modes above: one cast from a number may be none.
constexpr bool isCompareMode(CompareMode mode) {
    return mode >= CompareMode::Name && mode <= CompareMode::Mp3Tag;
}

// The mode a stored number names; none for a number that names no mode.
constexpr std::optional<CompareMode> compareModeOf(int32_t number) {
    const auto mode = static_cast<CompareMode>(number);
    return isCompareMode(mode) ? std::optional(mode) : std::nullopt;
}

// Name+CRC, CRC and CRC Sampling compare the files' content.
constexpr bool comparesContent(CompareMode mode) {
    return mode == CompareMode::NameCrc || mode == CompareMode::Crc ||
           mode == CompareMode::CrcSampling;
}

// How long the walk pauses between folders; the numbers are those the settings file stores
// and the speed slider's positions.
enum class ScanSpeed : int32_t {
    Slow = 0,
    Middle = 1,
    Fast = 2,
};

struct ScanOptions {
    CompareMode compareMode = CompareMode::NameCrc;
    ScanSpeed scanSpeed = ScanSpeed::Fast;
    bool skipSystemFolders = true;
    bool skipHiddenFiles = true;
    bool filterByDate = false;
    int32_t dateFrom = 0;
    int32_t dateTo = 0;
    bool filterBySize = false;
    int64_t minSize = 0;
    int64_t maxSize = 0;
    bool skipTypes = false;
    std::string skipTypeList;
    bool onlyTypes = false;
    std::string onlyTypeList;
    bool sameMp3Title = true;
    bool sameMp3Artist = false;
    bool sameMp3Album = false;
    bool skipEmptyFiles = false; // stored and edited; the scan does not read it
};

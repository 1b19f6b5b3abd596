#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>

// A folder path as the scan holds it: the exact bytes the file system gave, ending with "/".
// The records of one folder share one string.
using FolderPath = std::shared_ptr<const std::string>;

// The ID3v1 fields of a file; only the MP3 tag mode reads them.
struct Mp3Tags {
    std::string Mp3Title;
    std::string Mp3Artist;
    std::string Mp3Album;
};

// One listed duplicate: a row of the result list.
struct GMyRec {
    std::string name;
    FolderPath path;
    int64_t size = 0;
    int64_t CRC = -1;                   // -1: the row shows "-"
    std::shared_ptr<const Mp3Tags> mp3; // none outside the MP3 tag mode
    int64_t modified = 0;               // MS-DOS date-time, sign-extended
    int64_t groupNum = 0;
    int64_t groupNum2 = 0;
    int32_t image = 0; // 0 unchecked, 1 checked, 2 recycled, 3 renamed, 4 moved, 6 deleted
    bool check = false;
    int64_t No = 0; // row in the result list, -1 while the name filter hides it

    std::string fullPath() const { return *path + name; }
    const std::string& Mp3Title() const { return mp3 ? mp3->Mp3Title : noTag; }
    const std::string& Mp3Artist() const { return mp3 ? mp3->Mp3Artist : noTag; }
    const std::string& Mp3Album() const { return mp3 ? mp3->Mp3Album : noTag; }

private:
    static inline const std::string noTag;
};

// Groups are contiguous, newest group first; see FolderWalk for the insertion rule.
using TDupList = std::list<GMyRec>;

struct ScanOptions {
    int32_t cmpMode = 3;
    int32_t speedControl = 2;
    bool DoNotSearchSys = true;
    bool DoNotSearchHiddenFiles = true;
    bool FileDateScope = false;
    int32_t Date1 = 0;
    int32_t Date2 = 0;
    bool SizeScope = false;
    int64_t minSize = 0;
    int64_t maxSize = 0;
    bool ExcludeType = false;
    std::string excludeTypeStr;
    bool includeType = false;
    std::string includeTypeStr;
    bool sameMp3Title = true;
    bool sameMP3Artist = false;
    bool sameMp3Album = false;
    bool doNotSearchZeroFile = false; // stored and edited; the scan does not read it
};

struct ScanCounters {
    int64_t FileCounter = 0;
    int64_t TotalScannedSize = 0;
    int64_t ScannedCount = 0;
    int64_t DuplicateCount = 0;
    int64_t DuplicateSize = 0;
    int64_t GroupCount = 0;
    int64_t ElapsedSeconds = 0;
    std::string ElapsedText = "0:00:00";
};

// The duplicate list and the stop flag. The flag is atomic because the scan's reading
// threads look at it too.
struct ScanResults {
    TDupList DupList;
    ScanCounters counters;
    std::atomic<bool> ScanStopped{true};
};

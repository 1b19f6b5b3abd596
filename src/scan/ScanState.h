#pragma once

#include <atomic>
#include <cstdint>
#include <list>
#include <memory>
#include <string>
#include <string_view>

// A folder path as the scan holds it: the exact bytes the file system gave, ending with "/".
// The records of one folder share one string.
using FolderPath = std::shared_ptr<const std::string>;

// The ID3v1 fields of a file; only the MP3 tag mode reads them.
struct Mp3Tags {
    std::string Mp3Title;
    std::string Mp3Artist;
    std::string Mp3Album;
};

// One listed duplicate: a row of the result list. Name, folder and tags are kept by the
// list that holds the row; a file action changes them through that list.
struct GMyRec {
    int64_t size = 0;
    int64_t CRC = -1;     // -1: the row shows "-"
    int64_t modified = 0; // MS-DOS date-time, sign-extended
    int64_t groupNum = 0;
    int64_t groupNum2 = 0;
    int32_t image = 0; // 0 unchecked, 1 checked, 2 recycled, 3 renamed, 4 moved, 6 deleted
    bool check = false;
    int64_t No = 0; // row in the result list, -1 while the name filter hides it

    std::string_view name() const { return name_; }
    const std::string& path() const { return *path_; } // ends with "/"
    std::string fullPath() const { return *path_ + name_; }
    std::string_view Mp3Title() const { return mp3_ ? mp3_->Mp3Title : std::string_view(); }
    std::string_view Mp3Artist() const { return mp3_ ? mp3_->Mp3Artist : std::string_view(); }
    std::string_view Mp3Album() const { return mp3_ ? mp3_->Mp3Album : std::string_view(); }

private:
    friend class TDupList;

    std::string name_;
    FolderPath path_;
    std::shared_ptr<const Mp3Tags> mp3_; // none outside the MP3 tag mode
};

// The duplicate list: groups are contiguous, newest group first; see FolderWalk for the
// insertion rule. References to rows stay valid until the list is cleared.
class TDupList {
    using Rows = std::list<GMyRec>;

public:
    using iterator = Rows::iterator;
    using const_iterator = Rows::const_iterator;

    iterator begin() { return rows.begin(); }
    iterator end() { return rows.end(); }
    const_iterator begin() const { return rows.begin(); }
    const_iterator end() const { return rows.end(); }
    size_t size() const { return rows.size(); }
    bool empty() const { return rows.empty(); }
    GMyRec& front() { return rows.front(); }
    const GMyRec& front() const { return rows.front(); }
    GMyRec& back() { return rows.back(); }
    const GMyRec& back() const { return rows.back(); }
    void clear() { rows.clear(); }

    // Adds a row at the head, behind `pos`, or at the end; the folder ends with "/".
    GMyRec& push_front(const FolderPath& folder, std::string_view name) {
        return *rows.insert(rows.begin(), make(folder, name));
    }
    GMyRec& insert_after(iterator pos, const FolderPath& folder, std::string_view name) {
        return *rows.insert(std::next(pos), make(folder, name));
    }
    GMyRec& push_back(std::string_view folder, std::string_view name) {
        if (!lastFolder || *lastFolder != folder) {
            lastFolder = std::make_shared<const std::string>(folder);
        }
        return rows.emplace_back(make(lastFolder, name));
    }

    // A file action renamed or moved the row's file.
    void setName(GMyRec& rec, std::string_view name) { rec.name_ = name; }
    void setPath(GMyRec& rec, std::string_view folder) {
        rec.path_ = std::make_shared<const std::string>(folder);
    }
    void setTags(GMyRec& rec, std::shared_ptr<const Mp3Tags> tags) { rec.mp3_ = std::move(tags); }

private:
    static GMyRec make(const FolderPath& folder, std::string_view name) {
        GMyRec rec;
        rec.name_ = name;
        rec.path_ = folder;
        return rec;
    }

    Rows rows;
    FolderPath lastFolder; // rows added at the end come folder by folder: share the text
};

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

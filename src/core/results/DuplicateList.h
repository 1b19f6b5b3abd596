#pragma once

#include "core/platform/DeviceTable.h"
#include "core/platform/FolderReading.h"
#include "core/platform/NameArena.h"
#include "core/results/RowState.h"
#include "core/settings/ScanOptions.h"

#include <atomic>
#include <cstdint>
#include <cstring>
#include <deque>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The ID3v1 fields of a file; only the MP3 tag mode reads them.
struct Mp3Tags {
    std::string title;
    std::string artist;
    std::string album;
};

// A folder of the result list: its path, ending with "/", and how much of it is the folder the
// user listed, from which the folder's files are found again one folder at a time.
struct RowFolder {
    std::string path;
    uint32_t listedLength = 0;
};

// One listed duplicate: a row of the result list. Name, folder, identity and tags are kept by
// the list that holds the row; a file action changes them through that list. Kept small: a
// scan of many files makes one row per duplicate.
struct DuplicateRow {
    int64_t size = 0;
    int64_t changed = 0;  // the status-change time the listing saw (changeTimeOf)
    int32_t modified = 0; // MS-DOS date-time
    int32_t groupId = 0;
    int32_t shownGroup = 0;
    int32_t listRow = 0; // row in the result list, -1 while the name filter hides it
    RowState state = RowState::Unchecked;

    bool checked() const { return state != RowState::Unchecked; }
    std::string_view name() const { return name_; }
    const std::string& path() const { return folder_->path; } // ends with "/"
    std::string fullPath() const { return folder_->path + name_; }
    // The folder the user listed, and the file's path below it.
    std::string_view listedFolder() const {
        return std::string_view(folder_->path).substr(0, folder_->listedLength);
    }
    std::string below() const { return folder_->path.substr(folder_->listedLength) + name_; }
    std::string_view mp3Title() const { return hasTags_ ? tags()->title : std::string_view(); }
    std::string_view mp3Artist() const { return hasTags_ ? tags()->artist : std::string_view(); }
    std::string_view mp3Album() const { return hasTags_ ? tags()->album : std::string_view(); }

private:
    friend class DuplicateList;

    // Only the MP3 tag mode has tags: a row that has them keeps the address of its tags just
    // before its name, so that the other rows need no room for it.
    const Mp3Tags* tags() const {
        const Mp3Tags* t;
        std::memcpy(&t, name_ - sizeof t, sizeof t);
        return t;
    }

    bool hasTags_ = false;
    uint16_t device_ = DeviceTable::kUnknown; // in the list's table of devices
    uint32_t next_ = 0;                       // the next row in list order
    uint64_t inode_ = 0;
    const char* name_ = "";             // in the list's names
    const RowFolder* folder_ = nullptr; // in the list's folders
};
static_assert(sizeof(DuplicateRow) <= 64);

// The duplicate list: groups are contiguous, newest group first; see GroupRows for the
// insertion rule. Rows live in large blocks and are linked in list order by their number;
// names, folders and tags live in tables of the list. References to rows stay valid until
// the list is cleared.
class DuplicateList {
    static constexpr uint32_t kEnd = UINT32_MAX;

    template <typename List, typename Row> class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = DuplicateRow;
        using difference_type = std::ptrdiff_t;
        using pointer = Row*;
        using reference = Row&;

        Iterator() = default;
        Iterator(List* list, uint32_t row) : list(list), row(row) {}
        Row& operator*() const { return list->at(row); }
        Row* operator->() const { return &list->at(row); }
        Iterator& operator++() {
            row = list->at(row).next_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator before = *this;
            ++*this;
            return before;
        }
        bool operator==(const Iterator& other) const { return row == other.row; }

    private:
        List* list = nullptr;
        uint32_t row = kEnd;
    };

public:
    using iterator = Iterator<DuplicateList, DuplicateRow>;
    using const_iterator = Iterator<const DuplicateList, const DuplicateRow>;

    // A copy's rows would point into the original's tables; a move keeps them where they are.
    DuplicateList() = default;
    DuplicateList(const DuplicateList&) = delete;
    DuplicateList& operator=(const DuplicateList&) = delete;
    DuplicateList(DuplicateList&& other) noexcept { *this = std::move(other); }
    DuplicateList& operator=(DuplicateList&& other) noexcept;

    iterator begin() { return {this, head}; }
    iterator end() { return {this, kEnd}; }
    const_iterator begin() const { return {this, head}; }
    const_iterator end() const { return {this, kEnd}; }
    size_t size() const { return count; }
    bool empty() const { return count == 0; }
    DuplicateRow& front() { return at(head); }
    const DuplicateRow& front() const { return at(head); }
    DuplicateRow& back() { return at(tail); }
    const DuplicateRow& back() const { return at(tail); }
    void clear();

    // A folder (its path ending with "/", the first `listedLength` bytes the listed folder)
    // for the rows of that folder to share.
    const RowFolder* folder(std::string_view path, size_t listedLength);

    // Adds a row at the head, directly behind `pos`, or at the end.
    DuplicateRow& push_front(const RowFolder* folder, std::string_view name);
    DuplicateRow& insert_after(DuplicateRow& pos, const RowFolder* folder, std::string_view name);
    DuplicateRow& push_back(std::string_view folder, std::string_view name, size_t listedLength);
    // Takes out every row added after the list held `rows` rows, wherever it was linked: the
    // clean-up of a change that failed half-way. Walks the whole list.
    void dropRowsAddedAfter(size_t rows);

    // The device and inode of the row's file.
    FileIdentity identity(const DuplicateRow& duplicate) const {
        return {devices.at(duplicate.device_), duplicate.inode_};
    }
    void setIdentity(DuplicateRow& duplicate, const FileIdentity& id) {
        duplicate.device_ = devices.indexOf(id.device);
        duplicate.inode_ = id.inode;
    }

    // A file action renamed or moved the row's file.
    void setName(DuplicateRow& duplicate, std::string_view name) {
        storeName(duplicate, name, duplicate.hasTags_ ? duplicate.tags() : nullptr);
    }
    void setPath(DuplicateRow& duplicate, std::string_view folder, size_t listedLength) {
        duplicate.folder_ = this->folder(folder, listedLength);
    }
    void setTags(DuplicateRow& duplicate, std::shared_ptr<const Mp3Tags> tags);

    // The checksum the rows of a group show; nothing: they show "-". The files of a group
    // that shows one have the same content, so one value serves the whole group.
    std::optional<uint32_t> crcOf(const DuplicateRow& duplicate) const;
    void setGroupCrc(int32_t groupId, uint32_t crc);

private:
    static constexpr unsigned kBlockBits = 12;
    static constexpr uint32_t kBlockRows = 1u << kBlockBits;

    DuplicateRow& at(uint32_t row) { return blocks[row >> kBlockBits][row & (kBlockRows - 1)]; }
    const DuplicateRow& at(uint32_t row) const {
        return blocks[row >> kBlockBits][row & (kBlockRows - 1)];
    }
    // A new row, not yet linked; its number is count - 1.
    DuplicateRow& add(const RowFolder* folder, std::string_view name);
    void storeName(DuplicateRow& duplicate, std::string_view name, const Mp3Tags* tags);

    std::vector<std::unique_ptr<DuplicateRow[]>> blocks;
    uint32_t count = 0;
    uint32_t head = kEnd;
    uint32_t tail = kEnd;
    NameArena names;
    std::deque<RowFolder> folders;
    DeviceTable devices;
    std::vector<std::shared_ptr<const Mp3Tags>> tagSets;
    std::vector<uint32_t> groupCrcs; // by groupId
    std::vector<bool> groupHasCrc;
};

struct ScanCounters {
    int64_t filesSeen = 0;
    int64_t bytesSeen = 0;
    int64_t scannedCount = 0;
    int64_t duplicateCount = 0;
    int64_t duplicateSize = 0;
    int64_t groupCount = 0;
};

// What a scan builds, and its stop flag. The scan's thread writes the list and the counters
// under `lock`; the windows may take what it found so far (takeScanResults) before the walk
// has ended, and the walk adds nothing after that.
struct ScanResults {
    DuplicateList duplicates;
    ScanCounters counters;
    std::atomic<bool> scanStopped{true};
    std::mutex lock;
    bool taken = false;
};

// Takes the list and the counters out of a running or finished scan.
void takeScanResults(ScanResults& from, DuplicateList& duplicates, ScanCounters& counters);

/*
 * Keeps result rows in fixed blocks, numbered in creation order and chained into list order by
 * each row's next_ number. Names, folders, devices, tags and group checksums sit in side tables of
 * the list. Every insertion goes through add, which makes an unlinked row that the caller then
 * links at the head, after a row, or at the tail. dropRowsAddedAfter undoes insertions by row
 * number.
 */
#include "core/results/DuplicateList.h"

#include <utility>

DuplicateList& DuplicateList::operator=(DuplicateList&& other) noexcept {
    blocks = std::move(other.blocks);
    count = std::exchange(other.count, 0);
    head = std::exchange(other.head, kEnd);
    tail = std::exchange(other.tail, kEnd);
    names = std::move(other.names);
    folders = std::move(other.folders);
    devices = std::move(other.devices);
    tagSets = std::move(other.tagSets);
    groupCrcs = std::move(other.groupCrcs);
    groupHasCrc = std::move(other.groupHasCrc);
    other.clear();
    return *this;
}

void DuplicateList::clear() {
    blocks.clear();
    count = 0;
    head = tail = kEnd;
    names.clear();
    folders.clear();
    devices.clear();
    tagSets.clear();
    groupCrcs.clear();
    groupHasCrc.clear();
}

std::optional<uint32_t> DuplicateList::crcOf(const DuplicateRow& duplicate) const {
    const auto group = static_cast<size_t>(duplicate.groupId);
    // A negative groupId converts to a huge size_t, so it falls in the no-checksum case, as does a
    // group never given one.
    if (group < groupHasCrc.size() && groupHasCrc[group]) {
        return groupCrcs[group];
    }
    return std::nullopt;
}

void DuplicateList::setGroupCrc(int32_t groupId, uint32_t crc) {
    const auto group = static_cast<size_t>(groupId);
    if (group >= groupCrcs.size()) {
        groupCrcs.resize(group + 1);
        groupHasCrc.resize(group + 1);
    }
    groupCrcs[group] = crc;
    groupHasCrc[group] = true;
}

// Rows are added folder by folder: a folder like the last one shares its text.
const RowFolder* DuplicateList::folder(std::string_view path, size_t listedLength) {
    // Only the last folder is compared, so a folder met again after another gets a second entry.
    // The deque keeps earlier entries at their addresses as it grows.
    if (folders.empty() || folders.back().path != path ||
        folders.back().listedLength != listedLength) {
        folders.push_back({std::string(path), static_cast<uint32_t>(listedLength)});
    }
    return &folders.back();
}

DuplicateRow& DuplicateList::add(const RowFolder* folder, std::string_view name) {
    // Keeps every row number below kEnd, which marks the end of a chain.
    if (count == UINT32_MAX - 1) {
        throw std::length_error("too many duplicate rows");
    }
    // A new block starts every 4096 rows, and blocks never move. at() splits a row number into
    // block and slot, so row 5000 is slot 904 of block 1.
    if ((count & (kBlockRows - 1)) == 0) {
        blocks.push_back(std::make_unique<DuplicateRow[]>(kBlockRows));
    }
    DuplicateRow& duplicate = at(count++);
    storeName(duplicate, name, nullptr);
    duplicate.folder_ = folder;
    return duplicate;
}

void DuplicateList::storeName(DuplicateRow& duplicate, std::string_view name, const Mp3Tags* tags) {
    duplicate.hasTags_ = tags != nullptr;
    if (!tags) {
        duplicate.name_ = names.at(names.store(name));
        return;
    }
    // A tagged row's stored entry is the tags pointer's bytes followed by the name. name_ points
    // past those bytes, which is where tags() reads them back.
    std::string entry(sizeof tags, '\0');
    std::memcpy(entry.data(), &tags, sizeof tags);
    entry += name;
    duplicate.name_ = names.at(names.store(entry)) + sizeof tags;
}

DuplicateRow& DuplicateList::push_front(const RowFolder* folder, std::string_view name) {
    DuplicateRow& duplicate = add(folder, name);
    duplicate.next_ = head;
    head = count - 1;
    if (tail == kEnd) {
        tail = head;
    }
    return duplicate;
}

DuplicateRow& DuplicateList::insert_after(DuplicateRow& pos, const RowFolder* folder,
                                          std::string_view name) {
    DuplicateRow& duplicate = add(folder, name);
    duplicate.next_ = pos.next_;
    pos.next_ = count - 1;
    if (duplicate.next_ == kEnd) {
        tail = count - 1;
    }
    return duplicate;
}

DuplicateRow& DuplicateList::push_back(std::string_view folder, std::string_view name,
                                       size_t listedLength) {
    DuplicateRow& duplicate = add(this->folder(folder, listedLength), name);
    duplicate.next_ = kEnd;
    if (tail == kEnd) {
        head = count - 1;
    } else {
        at(tail).next_ = count - 1;
    }
    tail = count - 1;
    return duplicate;
}

void DuplicateList::dropRowsAddedAfter(size_t rows) {
    // link points at the number that leads to the current row, so a dropped row is skipped by
    // rewriting that number in place. last ends as the final kept row, or kEnd when none is kept,
    // and the reset count lets add reuse the dropped slots.
    uint32_t* link = &head;
    uint32_t last = kEnd;
    while (*link != kEnd) {
        if (*link >= rows) {
            *link = at(*link).next_;
        } else {
            last = *link;
            link = &at(*link).next_;
        }
    }
    tail = last;
    count = static_cast<uint32_t>(rows);
}

void DuplicateList::setTags(DuplicateRow& duplicate, std::shared_ptr<const Mp3Tags> tags) {
    storeName(duplicate, duplicate.name_, tags.get());
    if (tags) {
        tagSets.push_back(std::move(tags));
    }
}

void takeScanResults(ScanResults& from, DuplicateList& duplicates, ScanCounters& counters) {
    // The lock keeps the scan thread from writing while the list is moved out; taken records that
    // this happened.
    const std::lock_guard guard(from.lock);
    duplicates = std::move(from.duplicates);
    counters = from.counters;
    from.taken = true;
}

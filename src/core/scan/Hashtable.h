#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A string map with a fixed number of buckets and chained entries. A second Put of a
// key shadows the first: Get, Modify and Remove act on the newest entry.
class THashTable {
public:
    // Throws std::invalid_argument when Size is below 1.
    explicit THashTable(int32_t Size);
    virtual ~THashTable();
    THashTable(const THashTable&) = delete;
    THashTable& operator=(const THashTable&) = delete;

    void Put(const std::u16string& Key, const std::u16string& Value);
    std::u16string Get(const std::u16string& Key) const;
    bool Modify(const std::u16string& Key, const std::u16string& Value);
    void Remove(const std::u16string& Key);
    void Clear();

    virtual uint32_t HashOf(const std::u16string& Key) const;

private:
    struct THashItem {
        std::unique_ptr<THashItem> Next;
        std::u16string Key;
        std::u16string Value;
    };
    using PHashItem = std::unique_ptr<THashItem>;

    PHashItem& Bucket(const std::u16string& Key);
    PHashItem* Find(const std::u16string& Key);

    std::vector<PHashItem> Buckets;
};

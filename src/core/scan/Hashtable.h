#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A string map with a fixed number of buckets and chained entries. A second Put of a
// key shadows the first: Get, Modify and Remove act on the newest entry.
class StringHashTable {
public:
    // Throws std::invalid_argument when Size is below 1.
    explicit StringHashTable(int32_t Size);
    virtual ~StringHashTable();
    StringHashTable(const StringHashTable&) = delete;
    StringHashTable& operator=(const StringHashTable&) = delete;

    void Put(const std::u16string& Key, const std::u16string& Value);
    std::u16string Get(const std::u16string& Key) const;
    bool Modify(const std::u16string& Key, const std::u16string& Value);
    void Remove(const std::u16string& Key);
    void Clear();

    virtual uint32_t HashOf(const std::u16string& Key) const;

private:
    struct Entry {
        std::unique_ptr<Entry> Next;
        std::u16string Key;
        std::u16string Value;
    };
    using Link = std::unique_ptr<Entry>;

    Link& Bucket(const std::u16string& Key);
    Link* Find(const std::u16string& Key);

    std::vector<Link> Buckets;
};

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
    explicit StringHashTable(int32_t size);
    virtual ~StringHashTable();
    StringHashTable(const StringHashTable&) = delete;
    StringHashTable& operator=(const StringHashTable&) = delete;

    void put(const std::u16string& key, const std::u16string& value);
    std::u16string get(const std::u16string& key) const;
    bool modify(const std::u16string& key, const std::u16string& value);
    void remove(const std::u16string& key);
    void clear();

    virtual uint32_t hashOf(const std::u16string& key) const;

private:
    struct Entry {
        std::unique_ptr<Entry> next;
        std::u16string key;
        std::u16string value;
    };
    using Link = std::unique_ptr<Entry>;

    Link& bucket(const std::u16string& key);
    Link* find(const std::u16string& key);

    std::vector<Link> buckets;
};

/*
 * Keeps pairs of u16string keys and values in a fixed vector of singly linked chains, where each
 * bucket owns its first entry and each entry owns the next through unique_ptr. put always pushes a
 * new entry at the head of its chain without looking for the key. Because find walks from the
 * head, it reaches the newest entry first. find returns the owning link rather than the entry,
 * which lets remove unlink in place and lets modify and get test for absence with the same walk.
 */
#include "core/scan/StringHashTable.h"

#include <bit>
#include <stdexcept>

StringHashTable::StringHashTable(int32_t size) {
    if (size < 1) {
        throw std::invalid_argument("THashTable needs at least one bucket");
    }
    buckets.resize(static_cast<size_t>(size));
}

StringHashTable::~StringHashTable() {
    clear();
}

uint32_t StringHashTable::hashOf(const std::u16string& key) const {
    uint32_t h = 0;
    for (char16_t c : key) {
        // Each unit is XORed into the hash after the hash is rotated left two bits: "ab" gives
        // 0x61, then 0x184 ^ 0x62 = 0x1E6.
        h = std::rotl(h, 2) ^ c;
    }
    return h;
}

StringHashTable::Link& StringHashTable::bucket(const std::u16string& key) {
    return buckets[hashOf(key) % static_cast<uint32_t>(buckets.size())];
}

StringHashTable::Link* StringHashTable::find(const std::u16string& key) {
    Link* link = &bucket(key);
    while (*link && (*link)->key != key) {
        link = &(*link)->next;
    }
    return link;
}

void StringHashTable::put(const std::u16string& key, const std::u16string& value) {
    Link& head = bucket(key);
    auto item = std::make_unique<Entry>();
    item->key = key;
    item->value = value;
    item->next = std::move(head);
    head = std::move(item);
}

std::u16string StringHashTable::get(const std::u16string& key) const {
    const Link* link = const_cast<StringHashTable*>(this)->find(key);
    return *link ? (*link)->value : std::u16string();
}

bool StringHashTable::modify(const std::u16string& key, const std::u16string& value) {
    Link* link = find(key);
    if (!*link) {
        return false;
    }
    (*link)->value = value;
    return true;
}

void StringHashTable::remove(const std::u16string& key) {
    Link* link = find(key);
    if (*link) {
        *link = std::move((*link)->next);
    }
}

void StringHashTable::clear() {
    // Unlinked one by one so that a long chain is not freed by deep recursion.
    for (Link& head : buckets) {
        while (head) {
            head = std::move(head->next);
        }
    }
}

/*
 * A fixed-size array of buckets, each a singly linked chain of owned entries. Put always puts the
 * new entry at the front of its chain, so Find, walking from the front, meets the newest entry of
 * a key first. Find returns the link that holds the match, or the empty link at the chain's end,
 * so Remove can splice an entry out by moving its successor into that link.
 */
#include "core/scan/Hashtable.h"

#include <bit>
#include <stdexcept>

StringHashTable::StringHashTable(int32_t Size) {
    if (Size < 1) {
        throw std::invalid_argument("THashTable needs at least one bucket");
    }
    Buckets.resize(static_cast<size_t>(Size));
}

StringHashTable::~StringHashTable() {
    Clear();
}

uint32_t StringHashTable::HashOf(const std::u16string& Key) const {
    uint32_t h = 0;
    for (char16_t c : Key) {
        // Rotate left by two, then xor in the code unit: for "ab", 0 becomes 0x61, then rotl(0x61,
        // 2) = 0x184 ^ 0x62 = 0x1E6. An empty key hashes to 0 and lands in bucket 0.
        h = std::rotl(h, 2) ^ c;
    }
    return h;
}

StringHashTable::Link& StringHashTable::Bucket(const std::u16string& Key) {
    return Buckets[HashOf(Key) % static_cast<uint32_t>(Buckets.size())];
}

StringHashTable::Link* StringHashTable::Find(const std::u16string& Key) {
    Link* link = &Bucket(Key);
    while (*link && (*link)->Key != Key) {
        link = &(*link)->Next;
    }
    return link;
}

void StringHashTable::Put(const std::u16string& Key, const std::u16string& Value) {
    Link& head = Bucket(Key);
    auto item = std::make_unique<Entry>();
    item->Key = Key;
    item->Value = Value;
    item->Next = std::move(head);
    head = std::move(item);
}

std::u16string StringHashTable::Get(const std::u16string& Key) const {
    // Find changes nothing, but it hands back a mutable link. A missing key gives an empty string,
    // so Get alone cannot tell it from a stored empty value.
    const Link* link = const_cast<StringHashTable*>(this)->Find(Key);
    return *link ? (*link)->Value : std::u16string();
}

bool StringHashTable::Modify(const std::u16string& Key, const std::u16string& Value) {
    Link* link = Find(Key);
    if (!*link) {
        return false;
    }
    (*link)->Value = Value;
    return true;
}

void StringHashTable::Remove(const std::u16string& Key) {
    Link* link = Find(Key);
    // Only the newest entry of the key is unlinked; an older one it shadowed becomes visible
    // again.
    if (*link) {
        *link = std::move((*link)->Next);
    }
}

void StringHashTable::Clear() {
    // Unlinked one by one so that a long chain is not freed by deep recursion.
    for (Link& head : Buckets) {
        while (head) {
            head = std::move(head->Next);
        }
    }
}

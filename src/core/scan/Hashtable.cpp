#include "core/scan/Hashtable.h"

#include <bit>
#include <stdexcept>

THashTable::THashTable(int32_t Size) {
    if (Size < 1) {
        throw std::invalid_argument("THashTable needs at least one bucket");
    }
    Buckets.resize(static_cast<size_t>(Size));
}

THashTable::~THashTable() {
    Clear();
}

uint32_t THashTable::HashOf(const std::u16string& Key) const {
    uint32_t h = 0;
    for (char16_t c : Key) {
        h = std::rotl(h, 2) ^ c;
    }
    return h;
}

THashTable::PHashItem& THashTable::Bucket(const std::u16string& Key) {
    return Buckets[HashOf(Key) % static_cast<uint32_t>(Buckets.size())];
}

THashTable::PHashItem* THashTable::Find(const std::u16string& Key) {
    PHashItem* link = &Bucket(Key);
    while (*link && (*link)->Key != Key) {
        link = &(*link)->Next;
    }
    return link;
}

void THashTable::Put(const std::u16string& Key, const std::u16string& Value) {
    PHashItem& head = Bucket(Key);
    auto item = std::make_unique<THashItem>();
    item->Key = Key;
    item->Value = Value;
    item->Next = std::move(head);
    head = std::move(item);
}

std::u16string THashTable::Get(const std::u16string& Key) const {
    const PHashItem* link = const_cast<THashTable*>(this)->Find(Key);
    return *link ? (*link)->Value : std::u16string();
}

bool THashTable::Modify(const std::u16string& Key, const std::u16string& Value) {
    PHashItem* link = Find(Key);
    if (!*link) {
        return false;
    }
    (*link)->Value = Value;
    return true;
}

void THashTable::Remove(const std::u16string& Key) {
    PHashItem* link = Find(Key);
    if (*link) {
        *link = std::move((*link)->Next);
    }
}

void THashTable::Clear() {
    // Unlinked one by one so that a long chain is not freed by deep recursion.
    for (PHashItem& head : Buckets) {
        while (head) {
            head = std::move(head->Next);
        }
    }
}

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Maps 64-bit key hashes to 32-bit values with open addressing: a lookup touches one or two
// cache lines instead of a node per entry, and a slot costs 12 bytes (at most half are used).
// Entries are never removed; a caller that empties one stores a value of its own meaning "none".
class FlatIndex {
public:
    // The value stored for the key, or nullptr.
    uint32_t* find(uint64_t key) {
        const size_t i = slotFor(key);
        return i == kAbsent ? nullptr : &values[i];
    }
    const uint32_t* find(uint64_t key) const {
        const size_t i = slotFor(key);
        return i == kAbsent ? nullptr : &values[i];
    }

    // The value for the key, inserting `value` when the key is new.
    uint32_t& emplace(uint64_t key, uint32_t value, bool& inserted) {
        if ((used + 1) * 2 > keys.size()) {
            grow();
        }
        const uint64_t k = normal(key);
        size_t i = slotOf(k);
        while (keys[i] != kEmpty && keys[i] != k) {
            i = (i + 1) & mask();
        }
        inserted = keys[i] == kEmpty;
        if (inserted) {
            keys[i] = k;
            values[i] = value;
            ++used;
        }
        return values[i];
    }

private:
    static constexpr uint64_t kEmpty = 0;
    static constexpr size_t kAbsent = SIZE_MAX;

    size_t slotFor(uint64_t key) const {
        if (keys.empty()) {
            return kAbsent;
        }
        const uint64_t k = normal(key);
        for (size_t i = slotOf(k);; i = (i + 1) & mask()) {
            if (keys[i] == k) {
                return i;
            }
            if (keys[i] == kEmpty) {
                return kAbsent;
            }
        }
    }

    // Zero marks an empty slot; a key hash of zero shares the slot of one, which only
    // lengthens that chain: callers compare the real keys anyway.
    static uint64_t normal(uint64_t key) { return key == kEmpty ? 1 : key; }
    size_t mask() const { return keys.size() - 1; }
    size_t slotOf(uint64_t k) const { return (k * 0x9E3779B97F4A7C15ull >> 17) & mask(); }

    void grow() {
        std::vector<uint64_t> oldKeys(keys.empty() ? 1024 : keys.size() * 2, kEmpty);
        std::vector<uint32_t> oldValues(oldKeys.size());
        oldKeys.swap(keys);
        oldValues.swap(values);
        used = 0;
        for (size_t i = 0; i < oldKeys.size(); ++i) {
            if (oldKeys[i] != kEmpty) {
                bool inserted;
                emplace(oldKeys[i], oldValues[i], inserted);
            }
        }
    }

    std::vector<uint64_t> keys;
    std::vector<uint32_t> values;
    size_t used = 0;
};

#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Maps key hashes to 32-bit values with open addressing: a lookup touches one or two cache
// lines instead of a node per entry. A slot costs 8 bytes (at most half are used): a hash is
// folded to 32 bits, so that two keys may share an entry, which callers that compare the real
// keys along a chain of their own take in their stride. Entries are never removed; a caller
// that empties one stores a value of its own meaning "none".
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
        const uint32_t k = normal(key);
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
    static constexpr uint32_t kEmpty = 0;
    static constexpr size_t kAbsent = SIZE_MAX;

    size_t slotFor(uint64_t key) const {
        if (keys.empty()) {
            return kAbsent;
        }
        const uint32_t k = normal(key);
        for (size_t i = slotOf(k);; i = (i + 1) & mask()) {
            if (keys[i] == k) {
                return i;
            }
            if (keys[i] == kEmpty) {
                return kAbsent;
            }
        }
    }

    // Zero marks an empty slot; a folded hash of zero shares the slot of one.
    static uint32_t normal(uint64_t key) {
        const auto k = static_cast<uint32_t>(key ^ key >> 32);
        return k == kEmpty ? 1 : k;
    }
    size_t mask() const { return keys.size() - 1; }
    size_t slotOf(uint32_t k) const { return (k * 0x9E3779B97F4A7C15ull >> 17) & mask(); }

    void grow() {
        std::vector<uint32_t> oldKeys(keys.empty() ? 1024 : keys.size() * 2, kEmpty);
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

    std::vector<uint32_t> keys;
    std::vector<uint32_t> values;
    size_t used = 0;
};

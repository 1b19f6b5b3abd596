#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string_view>
#include <vector>

// Names of many files, stored end to end in large blocks instead of one allocation each,
// each followed by a zero byte for the system calls that take it. A name is found again by a
// 32-bit reference, and its bytes stay where they are while the arena lives.
class NameArena {
public:
    using Ref = uint32_t;

    Ref store(std::string_view name) {
        const size_t bytes = name.size() + 1;
        if (blocks.empty() || used + bytes > kBlockSize) {
            if (bytes > kBlockSize || blocks.size() == kMaxBlocks) {
                throw std::length_error("too many file names");
            }
            blocks.push_back(std::make_unique_for_overwrite<char[]>(kBlockSize));
            used = 0;
        }
        char* at = blocks.back().get() + used;
        std::copy(name.begin(), name.end(), at);
        at[name.size()] = '\0';
        const Ref ref = static_cast<Ref>((blocks.size() - 1) << kBlockBits | used);
        used += bytes;
        return ref;
    }

    // Takes back the name stored last.
    void removeLast(Ref ref) { used = ref & kOffsetMask; }

    const char* at(Ref ref) const { return blocks[ref >> kBlockBits].get() + (ref & kOffsetMask); }

    void clear() {
        blocks.clear();
        used = 0;
    }

private:
    static constexpr unsigned kBlockBits = 20;
    static constexpr size_t kBlockSize = size_t(1) << kBlockBits;
    static constexpr Ref kOffsetMask = Ref(kBlockSize - 1);
    static constexpr size_t kMaxBlocks = size_t(1) << (32 - kBlockBits);

    std::vector<std::unique_ptr<char[]>> blocks;
    size_t used = 0;
};

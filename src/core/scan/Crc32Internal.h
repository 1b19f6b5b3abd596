#pragma once

#include <cstddef>
#include <cstdint>

// The portable slicing-by-16 path of Crc32Fold, reachable on its own so that tests can
// check it on a processor where Crc32Fold takes the carry-less multiply path.
uint32_t crc32FoldSlice16(uint32_t reg, const void* data, size_t n);

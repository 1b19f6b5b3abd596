#pragma once

#include <cstddef>
#include <cstdint>

// The standard reflected CRC-32 (IEEE 802.3, zlib): polynomial 0xEDB88320, register
// preset to all ones, result complemented.

// The 256-entry table of the one-byte definition.
extern const uint32_t crc32Table[256];

// Folds n bytes into a CRC register (no preset, no complement): bit-exact with
// reg = Crc32Table[(reg ^ byte) & 0xFF] ^ (reg >> 8) for every byte, but many bytes at a
// time (carry-less multiply where the processor has it, else slicing), chosen at run time.
uint32_t crc32Fold(uint32_t reg, const void* data, size_t n);

// The one-byte table loop itself: the reference the fast paths are measured against.
uint32_t crc32FoldBytewise(uint32_t reg, const void* data, size_t n);

// CRC-32 of a whole buffer: ~Crc32Fold(0xFFFFFFFF, data, n). An empty buffer gives 0.
uint32_t crc32(const void* data, size_t n);

// The CRC-32 of A followed by B, from the CRC-32 of A, the CRC-32 of B and B's length.
uint32_t crc32Combine(uint32_t crcA, uint32_t crcB, int64_t lengthB);

// Which fast path Crc32Fold uses on this processor ("pclmul", "slice16"), for benchmarks.
const char* crc32Implementation();

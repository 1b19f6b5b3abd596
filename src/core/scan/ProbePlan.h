#pragma once

#include "core/settings/ScanOptions.h"

#include <cstdint>

// Which probe a file takes at each stage of its comparison; a later stage runs only among
// files whose earlier probes all agree with another file's. A prefix (or head sample) comes
// first, since a prefix that differs proves the content differs; whole files or further
// samples only where the cheaper probes agree.
enum class Probe : uint8_t { None, Whole, Prefix, Head, Middle, Tail };

inline constexpr int64_t kWholeProbeMax = 1000000; // exact modes: the worker reads larger files
inline constexpr int64_t kSampledAbove = 10000000;

Probe probeAt(CompareMode mode, int64_t size, int stage);

// Name+CRC and CRC above 1,000,000 bytes: the checksum worker reads both whole files.
bool needsWorker(CompareMode mode, int64_t size);

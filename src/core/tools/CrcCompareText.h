#pragma once

#include "core/scan/ChecksumWorker.h"

#include <cstdint>
#include <string>

// Whether two completed checksum jobs read the same content: CRC-32, byte count and the
// content digest of the same read all agree. A job that did not complete is no checksum.
bool crcRepliesMatch(const CrcReply& first, const CrcReply& second);

// The compare tool's result message: file 1's checksum and byte count as parked while file 2
// was read, file 2's job, and the verdict.
std::string compareResultText(uint32_t savedCrc, int64_t savedCrcBytes, const CrcReply& second,
                              bool same, char decimalSeparator = '.');

// The message for a file whose job could not open or read it (fileNumber 1 or 2), with the
// system's reason where there is one.
std::string unreadableText(int fileNumber, const CrcReply& reply);

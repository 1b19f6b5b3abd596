/*
 * Compares two checksum replies and builds the compare tool's messages from them. crcRepliesMatch
 * gives the verdict that compareResultText prints, and unreadableText words the message for a
 * reply whose job could not read its file.
 */
#include "core/tools/CrcCompareText.h"

#include "core/settings/SizeText.h"

#include <system_error>

bool crcRepliesMatch(const CrcReply& first, const CrcReply& second) {
    return first.ok() && second.ok() && first.crc == second.crc && first.bytes == second.bytes &&
           first.digest == second.digest;
}

std::string compareResultText(uint32_t savedCrc, int64_t savedCrcBytes, const CrcReply& second,
                              bool same, char decimalSeparator) {
    // The CRC is printed as an unsigned decimal number and each byte count through sizeText, e.g.
    // 1160 bytes as "1.13 KB ".
    return "File1      CRC: " + std::to_string(savedCrc) +
           ", Size: " + sizeText(savedCrcBytes, decimalSeparator) + "\n\n" +
           "File2      CRC: " + std::to_string(second.crc) +
           ", Size: " + sizeText(second.bytes, decimalSeparator) + "\n\n" +
           (same ? "Comparison Result: Same" : "Comparison Result: Not the same");
}

std::string unreadableText(int fileNumber, const CrcReply& reply) {
    std::string text = "File" + std::to_string(fileNumber) + " could not be read";
    // ioResult is read as an errno value; with zero, the reply carries no system reason and the
    // message ends at "read".
    if (reply.ioResult != 0) {
        text += ": " + std::generic_category().message(reply.ioResult);
    }
    return text;
}

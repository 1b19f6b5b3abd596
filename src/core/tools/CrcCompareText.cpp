#include "core/tools/CrcCompareText.h"

#include "core/settings/SizeText.h"

#include <system_error>

bool crcRepliesMatch(const CrcReply& file1, const CrcReply& file2) {
    return file1.ok() && file2.ok() && file1.crc == file2.crc && file1.bytes == file2.bytes &&
           file1.digest == file2.digest;
}

std::string compareResultText(uint32_t savedCrc, int64_t savedCrcBytes, const CrcReply& file2,
                              bool same, char decimalSeparator) {
    return "File1      CRC: " + std::to_string(savedCrc) +
           ", Size: " + sizeText(savedCrcBytes, decimalSeparator) + "\n\n" +
           "File2      CRC: " + std::to_string(file2.crc) +
           ", Size: " + sizeText(file2.bytes, decimalSeparator) + "\n\n" +
           (same ? "Comparison Result: Same" : "Comparison Result: Not the same");
}

std::string unreadableText(int fileNumber, const CrcReply& reply) {
    std::string text = "File" + std::to_string(fileNumber) + " could not be read";
    if (reply.ioResult != 0) {
        text += ": " + std::generic_category().message(reply.ioResult);
    }
    return text;
}

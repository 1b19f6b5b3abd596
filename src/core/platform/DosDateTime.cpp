/*
 * Converts between local times and the packed MS-DOS date-time layout, with day bounds and
 * file-time clamping built on that layout.
 */
#include "core/platform/DosDateTime.h"

#include <ctime>

int32_t packDosDateTime(const LocalDateTime& t) {
    // The year field has 7 bits, so only 1980..2107 (offsets 0..127) fit.
    if (t.year < 1980 || t.year > 2107) {
        return 0;
    }
    // Seconds are halved, so 59 seconds packs as 29 and reads back as 58. 1980-01-01 00:00:00
    // packs to (1 << 21) | (1 << 16).
    const uint32_t packed = (uint32_t(t.year - 1980) << 25) | (uint32_t(t.month) << 21) |
                            (uint32_t(t.day) << 16) | (uint32_t(t.hour) << 11) |
                            (uint32_t(t.minute) << 5) | uint32_t(t.second / 2);
    return static_cast<int32_t>(packed);
}

LocalDateTime unpackDosDateTime(int32_t dos) {
    const auto u = static_cast<uint32_t>(dos);
    return LocalDateTime{int((u >> 25) & 0x7F) + 1980, int((u >> 21) & 0x0F), int((u >> 16) & 0x1F),
                         int((u >> 11) & 0x1F),        int((u >> 5) & 0x3F),  int(u & 0x1F) * 2};
}

namespace {

constexpr uint32_t kTimeOfDayBits = 0xFFFF;
// 23:59:58 is the last 2-second step of a day: hour 23, minute 59, seconds field 29.
constexpr uint32_t kLastTimeOfDay = (23u << 11) | (59u << 5) | (58u / 2);

} // namespace

int32_t dosStartOfDay(int32_t dos) {
    // The low 16 bits hold the time of day. Clearing them keeps the date and gives 00:00:00.
    return static_cast<int32_t>(static_cast<uint32_t>(dos) & ~kTimeOfDayBits);
}

int32_t dosEndOfDay(int32_t dos) {
    const int32_t start = dosStartOfDay(dos);
    // Without this check, a start of 0 would become a nonzero time on a date with month and day 0.
    return start == 0 ? 0 : static_cast<int32_t>(static_cast<uint32_t>(start) | kLastTimeOfDay);
}

LocalDateTime localDateTimeOf(std::time_t t) {
    std::tm tm{};
    // When localtime_r fails, the result is the default 1980-01-01 00:00:00.
    if (!localtime_r(&t, &tm)) {
        return {};
    }
    return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec};
}

int32_t dosDateTimeOfFileTime(std::time_t t) {
    const LocalDateTime local = localDateTimeOf(t);
    // Clamping is done here, because packDosDateTime alone would give 0 for these years.
    if (local.year < 1980) {
        return packDosDateTime({1980, 1, 1, 0, 0, 0});
    }
    if (local.year > 2107) {
        return packDosDateTime({2107, 12, 31, 23, 59, 58});
    }
    return packDosDateTime(local);
}

LocalDateTime currentLocalDateTime() {
    return localDateTimeOf(std::time(nullptr));
}

int32_t currentDosDateTime() {
    return dosDateTimeOfFileTime(std::time(nullptr));
}

#pragma once

#include <cstdint>
#include <ctime>
#include <functional>

// MS-DOS date-times: bits 31-25 year - 1980, 24-21 month, 20-16 day, 15-11 hour,
// 10-5 minute, 4-0 seconds / 2, of a local time.

struct LocalDateTime {
    int year = 1980;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;
};

// The local date and time of a time in seconds since the epoch; 1980-01-01 00:00:00 when the
// system cannot tell.
LocalDateTime localDateTimeOf(std::time_t t);

// Packs a local date and time; 0 when the year lies outside 1980..2107.
int32_t packDosDateTime(const LocalDateTime& t);

// Unpacks without checking that the fields make a valid date.
LocalDateTime unpackDosDateTime(int32_t dos);

// The first and the last date-time of the day that `dos` falls on: 00:00:00 and 23:59:58, the
// last 2-second step, which a file changed at 23:59:59 packs to as well. A value without a date
// (0) stays 0.
int32_t dosStartOfDay(int32_t dos);
int32_t dosEndOfDay(int32_t dos);

// The DOS date-time of a file's modification time (seconds since the epoch, read as local
// time). Times before 1980 or after 2107 do not fit and are clamped to the first and last
// value the layout holds.
int32_t dosDateTimeOfFileTime(std::time_t t);

// The local date and time now, to the second, and as an MS-DOS date-time.
LocalDateTime currentLocalDateTime();
int32_t currentDosDateTime();

// The clock of the stamps the program writes and of the defaults it takes from today; tests
// fix it.
struct LocalClock {
    std::function<LocalDateTime()> now = currentLocalDateTime;
    std::function<int32_t()> dosNow = currentDosDateTime;
};

#pragma once

#include "core/platform/DosDateTime.h"

#include <QLocale>
#include <QString>
#include <cstdint>

// Texts in the user's locale. They all go by the default QLocale, which is the system's
// unless a test has set another.

// The locale's long time format without its time-zone part: the times shown are local
// clock readings and durations, which have no zone.
QString longTimeFormat(const QLocale& locale = QLocale());

// A local time of day in the long time format, as the action log stamps its entries.
QString longTimeText(const LocalDateTime& t, const QLocale& locale = QLocale());

// A DOS date-time as short date, a blank and long time; the date alone at exactly midnight;
// empty when the value is no valid date and time.
QString dosDateTimeText(int32_t dos, const QLocale& locale = QLocale());

// The locale's decimal separator as the size text takes it: one byte, so a separator outside
// ASCII falls back to the point.
char decimalSeparatorOf(const QLocale& locale = QLocale());

// The size text with the locale's decimal separator.
QString localeSizeText(int64_t size, const QLocale& locale = QLocale());

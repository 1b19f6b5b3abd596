/*
 * Formats times, DOS timestamps and sizes with a QLocale; the long time format is the locale's own
 * with every unquoted 't' removed.
 */
#include "gui/platform/LocaleText.h"

#include "core/platform/DosDateTime.h"
#include "core/settings/SizeText.h"

#include <QDateTime>

QString longTimeFormat(const QLocale& locale) {
    const QString format = locale.timeFormat(QLocale::LongFormat);
    QString result;
    bool quoted = false;
    for (const QChar c : format) {
        if (c == u'\'') {
            // Quote marks switch literal mode and are kept, so a quoted 't' survives; "h:mm:ss t"
            // becomes "h:mm:ss" after trimming.
            quoted = !quoted;
        }
        if (quoted || c != u't') {
            result += c;
        }
    }
    return result.trimmed();
}

QString longTimeText(const LocalDateTime& t, const QLocale& locale) {
    return locale.toString(QTime(t.hour, t.minute, t.second), longTimeFormat(locale));
}

QString dosDateTimeText(int32_t dos, const QLocale& locale) {
    const LocalDateTime t = unpackDosDateTime(dos);
    const QDate date(t.year, t.month, t.day);
    const QTime time(t.hour, t.minute, t.second);
    // Impossible packed fields, such as month 0 or hour 25, yield an empty text.
    if (!date.isValid() || !time.isValid()) {
        return {};
    }
    const QString dateText = locale.toString(date, QLocale::ShortFormat);
    if (time == QTime(0, 0)) {
        return dateText;
    }
    return dateText + ' ' + locale.toString(time, longTimeFormat(locale));
}

char decimalSeparatorOf(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    // A separator of several characters or outside ASCII falls back to '.', since sizeText takes a
    // single byte.
    return point.size() == 1 && point[0].unicode() < 0x80 ? static_cast<char>(point[0].unicode())
                                                          : '.';
}

QString localeSizeText(int64_t size, const QLocale& locale) {
    return QString::fromStdString(sizeText(size, decimalSeparatorOf(locale)));
}

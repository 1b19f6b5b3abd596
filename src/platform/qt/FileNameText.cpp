/*
 * Makes file names printable: each UTF-16 unit that is a control or a direction mark is replaced
 * with a visible form, and every other unit is kept.
 */
#include "platform/qt/FileNameText.h"

namespace {

// The bidirectional embedding, override and isolate controls, plus the left-to-right,
// right-to-left and Arabic letter marks.
bool rearrangesText(char16_t c) {
    return (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) || c == 0x200E ||
           c == 0x200F || c == 0x061C;
}

} // namespace

QString FileNameText(std::string_view bytes) {
    return FileNameText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

QString FileNameText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20) {
            // A C0 code u maps to the control picture at 0x2400 + u, so 0x0A becomes U+240A.
            shown += QChar(0x2400 + u);
        } else if (u == 0x7F) {
            shown += QChar(0x2421);
        } else if ((u >= 0x80 && u < 0xA0) || rearrangesText(u)) {
            // Code 0x85 is written as "<U+0085>": at least four hex digits, zero-padded and
            // upper-cased.
            shown += QStringLiteral("<U+%1>").arg(int(u), 4, 16, QLatin1Char('0')).toUpper();
        } else {
            shown += c;
        }
    }
    return shown;
}

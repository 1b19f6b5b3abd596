/*
 * Decodes names as UTF-8, then replaces each invisible or reordering UTF-16 unit with a visible
 * <U+XXXX> tag, uppercase and four hex digits wide.
 */
#include "gui/platform/FileNameText.h"

namespace {

// Characters that show nothing, or move or reorder the text around them.
bool invisible(char16_t c) {
    // C0 controls, DEL and C1 controls, the bidi embeddings, overrides and isolates, and the
    // left-to-right, right-to-left and Arabic letter marks.
    return c < 0x20 || (c >= 0x7F && c < 0xA0) || (c >= 0x202A && c <= 0x202E) ||
           (c >= 0x2066 && c <= 0x2069) || c == 0x200E || c == 0x200F || c == 0x061C;
}

} // namespace

QString fileNameText(std::string_view bytes) {
    return fileNameText(QString::fromUtf8(bytes.data(), static_cast<qsizetype>(bytes.size())));
}

std::string fileNameTextUtf8(std::string_view bytes) {
    return fileNameText(bytes).toStdString();
}

QString fileNameText(const QString& text) {
    QString shown;
    shown.reserve(text.size());
    for (const QChar c : text) {
        if (invisible(c.unicode())) {
            shown +=
                QStringLiteral("<U+%1>").arg(int(c.unicode()), 4, 16, QLatin1Char('0')).toUpper();
        } else {
            shown += c;
        }
    }
    return shown;
}

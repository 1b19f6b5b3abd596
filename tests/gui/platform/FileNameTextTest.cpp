/*
 * Checks that fileNameText turns a file name's raw bytes, or a QString, into display text. Valid
 * UTF-8 passes through unchanged. C0 and C1 controls, DEL and the right-to-left override become
 * <U+XXXX> markers, and an invalid byte becomes U+FFFD.
 */
#include "gui/platform/FileNameText.h"

#include <gtest/gtest.h>

namespace {

TEST(FileNameText, ShowsEveryCharacterThatWouldHideOrRearrangePartOfAName) {
    using namespace std::string_view_literals;
    // Each case pairs raw name bytes with the expected text; the NUL case uses an sv literal so
    // the bytes do not end at the embedded NUL.
    const struct {
        std::string_view bytes;
        QString shown;
    } cases[] = {
        {"report.txt", "report.txt"},
        {"caf\xC3\xA9 \xE2\x98\x95.txt", QString::fromUtf8("caf\xC3\xA9 \xE2\x98\x95.txt")},
        {"new\nline.txt", "new<U+000A>line.txt"},
        {"tab\tcr\r", "tab<U+0009>cr<U+000D>"},
        {"nul\0end"sv, "nul<U+0000>end"},
        {"del\x7F", "del<U+007F>"},
        {"c1\xC2\x85", "c1<U+0085>"},
        // A right-to-left override would show "photo\u202Egpj.exe" as "photoexe.jpg".
        {"photo\xE2\x80\xAEgpj.exe", "photo<U+202E>gpj.exe"},
        {"odd\xFF", QString("odd") + QChar(0xFFFD)},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fileNameText(c.bytes), c.shown) << c.shown.toStdString();
    }
    // The QString overload marks control characters the same way as the byte overload.
    EXPECT_EQ(fileNameText(QString("a\nb")), "a<U+000A>b");
}

} // namespace

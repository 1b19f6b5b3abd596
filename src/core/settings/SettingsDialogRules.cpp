/*
 * Holds the settings dialog's checks that need no window: converting type lists between the stored
 * text and the list entries, vetting a typed file type before Add appends it, and checking the
 * date and size scopes when Save is pressed. checkScopes parses both size texts through
 * sizeInBytes first and then applies its checks in a fixed order, returning the first failing
 * message or the bounds in bytes.
 */
#include "core/settings/SettingsDialogRules.h"

#include <algorithm>
#include <charconv>

std::vector<std::string> splitTypeList(const std::string& stored) {
    std::vector<std::string> entries;
    std::string piece;
    for (const char c : stored) {
        // For example, ".doc .TXT" gives "*.doc" and "*.TXT".
        if (c == '.' || static_cast<unsigned char>(c) <= 32) {
            if (!piece.empty()) {
                entries.push_back("*." + piece);
            }
            piece.clear();
        } else {
            piece += c;
        }
    }
    if (!piece.empty()) {
        entries.push_back("*." + piece);
    }
    return entries;
}

std::string joinTypeList(const std::vector<std::string>& entries) {
    std::string stored;
    for (const std::string& entry : entries) {
        const size_t star = entry.find('*');
        // "*.doc" stores ".doc", so "*.doc" and "*.txt" join to ".doc.txt"; an entry without "*"
        // is stored whole.
        stored += star == std::string::npos ? entry : entry.substr(star + 1);
    }
    return stored;
}

AddTypeOutcome checkTypeToAdd(const std::string& text, const std::vector<std::string>& thisList,
                              const std::vector<std::string>& otherList, TypeListKind addingTo) {
    // These characters are refused before the empty test and before any duplicate test.
    if (text.find_first_of("\\/:*?\"<>|") != std::string::npos) {
        return {std::nullopt, "'" + text + "' is not the correct file type"};
    }
    if (text.empty()) {
        return {};
    }
    if (text == ".") {
        return {std::nullopt, "File type must be as '*.xxx'"};
    }
    // "doc" and ".doc" both become "*.doc". The duplicate test matches case exactly, so "*.DOC" is
    // not a duplicate of "*.doc".
    const std::string candidate = text[0] == '.' ? "*" + text : "*." + text;
    const auto holds = [&](const std::vector<std::string>& list) {
        return std::find(list.begin(), list.end(), candidate) != list.end();
    };
    if (holds(thisList)) {
        return {std::nullopt, candidate + " already exists!"};
    }
    if (holds(otherList)) {
        const char* other =
            addingTo == TypeListKind::Exclude ? "\"Only Scan Types\"" : "\"Do Not Scan Types\"";
        return {std::nullopt, candidate + " already exists in " + other + "!"};
    }
    return {candidate, {}};
}

std::optional<int64_t> bytesPerUnit(int unitIndex) {
    static constexpr int64_t bytes[] = {1, 1024, 1048576, 1073741824};
    if (unitIndex < 0 || unitIndex > 3) {
        return std::nullopt;
    }
    return bytes[unitIndex];
}

namespace {

struct SizeBound {
    std::optional<int64_t> bytes; // nothing: the text is refused
    std::string message;
};

// An empty text gives the fallback, as does a missing unit once the text is known to be a
// 64-bit number. A text that is no whole number, or whose byte count does not fit, is refused.
SizeBound sizeInBytes(const std::string& text, int unitIndex, int64_t fallback,
                      const std::string& field) {
    if (text.empty()) {
        return {fallback, {}};
    }
    int64_t n = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
    // Trailing text refuses the number: "12kb" and "1.5" fail here, although the key filter lets
    // "." through.
    if (end != text.data() + text.size() || ec == std::errc::invalid_argument) {
        return {std::nullopt, field + " size must be a whole number"};
    }
    const std::string tooLarge = field + " size is too large";
    // The text is all digits but does not fit in 64 bits.
    if (ec == std::errc::result_out_of_range) {
        return {std::nullopt, tooLarge};
    }
    const std::optional<int64_t> unit = bytesPerUnit(unitIndex);
    if (!unit) {
        return {fallback, {}};
    }
    int64_t bytes = 0;
    // For example, 9000000000 at the GB unit (1073741824) overflows and is refused.
    if (__builtin_mul_overflow(n, *unit, &bytes)) {
        return {std::nullopt, tooLarge};
    }
    return {bytes, {}};
}

} // namespace

ScopeOutcome checkScopes(const ScopeInput& in) {
    const SizeBound minimum = sizeInBytes(in.minText, in.minUnit, 0, "Minimum");
    // The minimum is parsed first, so its message wins when both texts are bad. Both texts are
    // parsed even with the size scope off.
    if (!minimum.bytes) {
        return {minimum.message};
    }
    const SizeBound maximum = sizeInBytes(in.maxText, in.maxUnit, 1048576, "Maximum");
    if (!maximum.bytes) {
        return {maximum.message};
    }
    if (in.dateScope && in.fromDate > in.toDate) {
        return {"Old date can not be newer than new date"};
    }
    // With the size scope on, the comparison runs before the empty checks, and an empty minimum
    // falls back to 0.
    if (in.sizeScope && *minimum.bytes > *maximum.bytes) {
        return {"Minimum size can not be bigger than maximum size"};
    }
    if (in.sizeScope && in.minText.empty()) {
        return {"Minimum size can not be empty"};
    }
    if (in.sizeScope && in.maxText.empty()) {
        return {"Maximum size can not be empty"};
    }
    // For example, "2" in MB (index 2) and an empty maximum give 2097152 and 1048576.
    return {{}, *minimum.bytes, *maximum.bytes};
}

bool sizeKeyPasses(char32_t typed) {
    return (typed >= U'0' && typed <= U'9') || typed == U'.' || typed == U'\b';
}

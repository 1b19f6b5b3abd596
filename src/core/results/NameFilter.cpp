/*
 * Turns filter text into a wildcard pattern and shows the duplicate rows whose names match it.
 * Only a to z are upper-cased on both sides, so other letters match case-sensitively.
 * matchWildcard moves "?" over whole UTF-8 characters with charLength, and filterRows renumbers
 * the shown rows and their groups.
 */
#include "core/results/NameFilter.h"

#include "core/platform/PathText.h"

#include <algorithm>

namespace {

bool isContinuation(char c) {
    // A byte of the form 10xxxxxx continues a UTF-8 sequence.
    return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

// Bytes of the character at `pos`: a whole UTF-8 sequence, or one byte that begins none.
size_t charLength(std::string_view s, size_t pos) {
    const auto lead = static_cast<unsigned char>(s[pos]);
    // Lead bytes below 0xC2 or above 0xF4 count as one byte; for example, 0xE2 gives 3.
    const size_t length = lead < 0xC2 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : lead < 0xF5 ? 4 : 1;
    // A sequence cut short by the end of the string, or broken by a byte that is not a
    // continuation, falls back to one byte, so a step always moves forward.
    if (pos + length > s.size()) {
        return 1;
    }
    for (size_t k = 1; k < length; ++k) {
        if (!isContinuation(s[pos + k])) {
            return 1;
        }
    }
    return length;
}

void upperAZ(std::string& text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
}

} // namespace

std::string filterPattern(std::string_view text) {
    std::string pattern(trimmed(text));
    upperAZ(pattern);
    return pattern;
}

bool matchWildcard(std::string_view name, std::string_view mask) {
    size_t i = 0;  // mask position
    size_t j = 0;  // name position
    size_t mr = 0; // where the mask starts again after the last "*"
    size_t nr = 0; // where the name was when it last started again
    bool star = false;
    while (i < mask.size()) {
        if (mask[i] == '?') {
            if (j >= name.size()) {
                return false;
            }
            ++i;
            j += charLength(name, j);
        } else if (mask[i] == '*') {
            ++i;
            star = true;
            mr = i;
            nr = j;
        } else {
            // The literal runs to the next wildcard or to the mask's end; find_first_of gives npos
            // when there is none, and min clamps it.
            const size_t end = std::min(mask.find_first_of("?*", i), mask.size());
            const std::string_view literal = mask.substr(i, end - i);
            i = end;
            const size_t found = name.find(literal, j);
            if (found != std::string_view::npos && (star || found == j)) {
                star = false;
                j = found + literal.size();
            } else if (!star) {
                // Start again one character further on in the name.
                i = mr;
                // For example, mask "AB" on name "XAB" is found at 1, not at 0, so nr moves to 1
                // and star is set; the retry then takes "AB" at 1, which lets a match begin
                // anywhere in the name.
                nr += nr < name.size() ? charLength(name, nr) : 1;
                j = nr;
                star = true;
            } else {
                return false;
            }
        }
    }
    // Leftover name characters do not matter, since a match may end anywhere in the name.
    return true;
}

void filterRows(DuplicateList& list, std::string_view pattern, std::vector<DuplicateRow*>& shown) {
    shown.clear();
    std::string upper;
    int64_t group = 0;
    const DuplicateRow* lastShown = nullptr;
    for (DuplicateRow& duplicate : list) {
        // Every row is hidden first, so any row that fails to match keeps -1.
        duplicate.listRow = -1;
        upper.assign(duplicate.name());
        upperAZ(upper);
        if (!matchWildcard(upper, pattern)) {
            continue;
        }
        // Hidden rows lying between two shown rows of one groupId do not split their display
        // group.
        if (!lastShown || lastShown->groupId != duplicate.groupId) {
            ++group;
        }
        duplicate.listRow = static_cast<int64_t>(shown.size());
        duplicate.shownGroup = group;
        shown.push_back(&duplicate);
        lastShown = &duplicate;
    }
}

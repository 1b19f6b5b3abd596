/*
 * Small text helpers for paths and names: adding or dropping trailing slashes, trimming, splitting
 * at the last "/" or at every "/", and checking or cutting UTF-8 text. All of them work on bytes.
 * The helpers that return views point into their input, so that input must outlive them.
 */
#include "core/platform/PathText.h"

std::string withTrailingSlash(std::string folder) {
    // An empty folder becomes "/".
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

std::string_view trimmed(std::string_view text) {
    // Bytes of 128 and up count as not blank, so UTF-8 characters at the edges are kept.
    const auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    while (!text.empty() && blank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && blank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

std::string_view withoutTrailingSlash(std::string_view path) {
    // The size check keeps the root: "///" becomes "/", and "a//" becomes "a".
    while (path.size() > 1 && path.back() == '/') {
        path.remove_suffix(1);
    }
    return path;
}

std::string_view folderPart(std::string_view path) {
    const size_t slash = path.rfind('/');
    // For example, "a/b/c" gives "a/b/", and "c" gives an empty view.
    return slash == std::string_view::npos ? std::string_view() : path.substr(0, slash + 1);
}

std::string_view namePart(std::string_view path) {
    const size_t slash = path.rfind('/');
    // A path ending in "/" gives an empty name.
    return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

std::vector<std::string> namesOf(std::string_view path) {
    std::vector<std::string> names;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view name = path.substr(0, slash);
        // For example, "/a//./b" gives {"a", "b"}; ".." is kept as a name.
        if (!name.empty() && name != ".") {
            names.emplace_back(name);
        }
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return names;
}

namespace {

bool inRange(unsigned char c, unsigned char low, unsigned char high) {
    return c >= low && c <= high;
}

} // namespace

size_t utf8CharLength(std::string_view s) {
    const auto at = [&s](size_t i) { return static_cast<unsigned char>(s[i]); };
    // `s` must not be empty, because its first byte is read without a check.
    const unsigned char lead = at(0);
    if (lead < 0x80) {
        return 1;
    }
    size_t length = 0;
    unsigned char low = 0x80, high = 0xBF; // range of the second byte
    // Leads 0xC0 and 0xC1 could only begin overlong forms, and 0x80 to 0xBF are continuation
    // bytes, so all of these fall to the final else.
    if (inRange(lead, 0xC2, 0xDF)) {
        length = 2;
    } else if (inRange(lead, 0xE0, 0xEF)) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (inRange(lead, 0xF0, 0xF4)) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF; // nothing above U+10FFFF
    } else {
        return 0;
    }
    // Text that ends inside a character counts as no character; a lone 0xE2, for example, gives 0.
    if (s.size() < length || !inRange(at(1), low, high)) {
        return 0;
    }
    for (size_t i = 2; i < length; ++i) {
        if (!inRange(at(i), 0x80, 0xBF)) {
            return 0;
        }
    }
    return length;
}

std::string_view utf8Prefix(std::string_view text, size_t bytes) {
    if (text.size() <= bytes) {
        return text;
    }
    size_t cut = bytes;
    // The cut steps back over continuation bytes (10xxxxxx) until it reaches a lead byte. For
    // example, "aé" (61 C3 A9) cut at 2 lands on A9, steps back to 1 and gives "a".
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
        --cut;
    }
    return text.substr(0, cut);
}

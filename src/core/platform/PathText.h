#pragma once

#include <string>
#include <string_view>
#include <vector>

// Folder paths as the scan holds them end with "/"; the root is "/".
std::string withTrailingSlash(std::string folder);

// The path without its trailing "/" characters; the root stays "/".
std::string_view withoutTrailingSlash(std::string_view path);

// The text without leading and trailing characters of code 32 or less, as typed names and
// filters are taken.
std::string_view trimmed(std::string_view text);

// The folder part of a path, up to and including its last "/"; empty when it has none.
std::string_view folderPart(std::string_view path);

// The name part of a path: the text after its last "/".
std::string_view namePart(std::string_view path);

// The names of a "/"-separated path, without empty ones and ".".
std::vector<std::string> namesOf(std::string_view path);

// The length of the well-formed UTF-8 character at the start of `s` (1 for ASCII), 0 when there
// is none: no overlong form, no surrogate, nothing above U+10FFFF.
size_t utf8CharLength(std::string_view s);

// The first `bytes` bytes of the text or fewer, cut where no UTF-8 character continues.
std::string_view utf8Prefix(std::string_view text, size_t bytes);

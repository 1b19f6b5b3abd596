#pragma once

#include <string>
#include <string_view>

// Folder paths as the scan holds them end with "/"; the root is "/".
std::string WithTrailingSlash(std::string folder);

// The path without its trailing "/" characters; the root stays "/".
std::string_view WithoutTrailingSlash(std::string_view path);

// The text without leading and trailing characters of code 32 or less, as typed names and
// filters are taken.
std::string_view Trimmed(std::string_view text);

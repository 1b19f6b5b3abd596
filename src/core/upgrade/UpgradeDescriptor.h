#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// The upgrade descriptor "/Update/Upgrade.inf" on the maker's web server: fields enclosed by
// begin and end markers, in any order, with anything around them ignored.

// The largest descriptor that is read: a larger answer is refused.
inline constexpr int64_t kLargestDescriptor = 64 * 1024;

// The most of the descriptor's message that the Update window shows.
inline constexpr size_t kLongestShownMessage = 1024;
struct UpgradeDescriptor {
    std::string version;
    std::string message;
    std::string url;
    std::string sha256; // 64 hex digits of the new executable's SHA-256
    std::string size;   // the new executable's size in bytes, as decimal text
};

// The text between the first begin marker and the first end marker, taken exactly (blanks and
// line breaks included). A missing marker counts as position 0: without a begin marker the
// field starts at the marker's length; an end marker missing or before the start gives nothing.
std::string extractField(std::string_view text, std::string_view beginMarker,
                         std::string_view endMarker);

UpgradeDescriptor parseUpgradeDescriptor(std::string_view text);

// The message as the Update window shows it: at most kLongestShownMessage bytes, cut between
// characters.
std::string_view shownMessage(std::string_view message);

// A download that can be checked before it replaces the program.
struct VerifiableDownload {
    std::string url;
    int64_t size = 0;
    std::string sha256; // lower-case hex
};

// Nothing unless the address is https and the size and SHA-256 are well formed.
std::optional<VerifiableDownload> verifiable(const std::string& url, const std::string& sha256,
                                             const std::string& size);

// The offered executable as the last check that reached the server read it.
struct UpgradeOffer {
    std::string downloadUrl;
    std::string downloadSha256;
    std::string downloadSize;
};

/*
 * Pulls the upgrade descriptor's fields out from between their markers, cuts the message to what
 * the window shows, and accepts a download only when its address, SHA-256 and size are well
 * formed.
 */
#include "core/upgrade/UpgradeDescriptor.h"

#include "core/platform/PathText.h"

#include <algorithm>
#include <cctype>
#include <charconv>

namespace {

// 1-based position of the first occurrence, 0 when absent.
int64_t positionOf(std::string_view text, std::string_view marker) {
    // The 1-based result lets 0 mean absent in extractField's arithmetic.
    const size_t at = text.find(marker);
    return at == std::string_view::npos ? 0 : static_cast<int64_t>(at) + 1;
}

bool isHexText(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](unsigned char c) { return std::isxdigit(c) != 0; });
}

bool startsWithHttps(std::string_view url) {
    constexpr std::string_view scheme = "https://";
    return url.size() > scheme.size() &&
           std::equal(scheme.begin(), scheme.end(), url.begin(), [](char a, char b) {
               return a == std::tolower(static_cast<unsigned char>(b));
           });
}

} // namespace

std::string extractField(std::string_view text, std::string_view beginMarker,
                         std::string_view endMarker) {
    const int64_t length = static_cast<int64_t>(beginMarker.size());
    const int64_t begin = positionOf(text, beginMarker);
    const int64_t end = positionOf(text, endMarker);
    // Example: in "#v1.2#e", with markers "#v" and "#e", begin is 1 and end is 6, so start is 3
    // and count is 3, which gives "1.2".
    const int64_t start = begin + length; // 1-based
    const int64_t count = end - begin - length;
    // count < 1 covers an end marker that is missing (position 0) or that comes before the start.
    if (start > static_cast<int64_t>(text.size()) || count < 1) {
        return {};
    }
    return std::string(text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(count)));
}

UpgradeDescriptor parseUpgradeDescriptor(std::string_view text) {
    return {extractField(text, "#version_Begin", "#version_End"),
            extractField(text, "#message_Begin", "#message_End"),
            extractField(text, "#URL_Begin", "#URL_End"),
            extractField(text, "#sha256_Begin", "#sha256_End"),
            extractField(text, "#size_Begin", "#size_End")};
}

std::string_view shownMessage(std::string_view message) {
    return utf8Prefix(message, kLongestShownMessage);
}

std::optional<VerifiableDownload> verifiable(const std::string& url, const std::string& sha256,
                                             const std::string& size) {
    // The size must be non-empty and all decimal digits before it is converted.
    if (!startsWithHttps(url) || sha256.size() != 64 || !isHexText(sha256) || size.empty() ||
        !std::all_of(size.begin(), size.end(), [](unsigned char c) { return std::isdigit(c); })) {
        return std::nullopt;
    }
    VerifiableDownload download{url, 0, sha256};
    const auto [end, error] =
        std::from_chars(size.data(), size.data() + size.size(), download.size);
    // An overflow makes from_chars report an error, and a size of zero is refused.
    if (error != std::errc() || end != size.data() + size.size() || download.size < 1) {
        return std::nullopt;
    }
    // The hash is stored in lower case whatever case the descriptor used.
    std::transform(download.sha256.begin(), download.sha256.end(), download.sha256.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return download;
}

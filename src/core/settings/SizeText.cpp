#include "core/settings/SizeText.h"

#include <cmath>
#include <cstdio>

namespace {

// Fixed point, two decimals, halves away from zero: printf rounds halves to even
// on the binary value, so the rounding is done here on the exact quotient.
std::string twoDecimals(int64_t size, int64_t unit, char separator) {
    const long double hundredths = std::round(static_cast<long double>(size) * 100.0L / unit);
    const auto h = static_cast<int64_t>(hundredths);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%lld%c%02lld", static_cast<long long>(h / 100), separator,
                  static_cast<long long>(h % 100));
    return buf;
}

} // namespace

std::string sizeText(int64_t bytes, char decimalSeparator) {
    struct Unit {
        int64_t bytes;
        const char* suffix;
    };
    static constexpr Unit units[] = {{1073741824, " GB "}, {1048576, " MB "}, {1024, " KB "}};
    for (const Unit& u : units) {
        if (bytes / u.bytes > 0) {
            return twoDecimals(bytes, u.bytes, decimalSeparator) + u.suffix;
        }
    }
    return std::to_string(bytes) + " Byte ";
}

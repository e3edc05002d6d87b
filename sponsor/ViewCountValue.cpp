/*
 * Reads a view count from JSON that may hold it as an integer, a whole floating value or text, and
 * adds to it. Each path widens to 64 bits or checks the range before narrowing, so a value outside
 * int gives no result instead of wrapping.
 */
#include "sponsor/ViewCountValue.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace ViewCountValue {

namespace {

std::optional<int> Fit(std::int64_t value) {
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max()) {
        return std::nullopt;
    }
    return static_cast<int>(value);
}

std::optional<int> ReadText(const std::string& text) {
    std::size_t begin = text.find_first_not_of(" \t");
    std::size_t end = text.find_last_not_of(" \t");
    if (begin == std::string::npos) {
        return std::nullopt;
    }
    // from_chars takes a minus but no plus, so the plus is skipped by hand; "+7" reads as 7 and
    // "+-7" is refused.
    if (text[begin] == '+') {
        ++begin;
        if (begin < text.size() && text[begin] == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const char* first = text.data() + begin;
    const char* last = text.data() + end + 1;
    // Too long for 64 bits is too long for 32 as well.
    const auto [stop, code] = std::from_chars(first, last, value);
    if (code != std::errc() || stop != last || first == last) {
        return std::nullopt;
    }
    return Fit(value);
}

}  // namespace

std::optional<int> Read(const nlohmann::json& value) {
    if (value.is_number_integer()) {
        if (value.is_number_unsigned()) {
            const auto v = value.get<std::uint64_t>();
            // Compared while still unsigned, since a huge value could turn negative when
            // converted.
            return v > static_cast<std::uint64_t>(std::numeric_limits<int>::max())
                       ? std::nullopt
                       : std::optional<int>(static_cast<int>(v));
        }
        return Fit(value.get<std::int64_t>());
    }
    if (value.is_number_float()) {
        // A whole number stored as a floating value reads as that number (41.0 is "41").
        const double v = value.get<double>();
        // The bound keeps the cast within 64 bits; 3e9 passes here and Fit refuses it.
        if (std::isfinite(v) && std::floor(v) == v && std::fabs(v) < 4e9) {
            return Fit(static_cast<std::int64_t>(v));
        }
        return std::nullopt;
    }
    if (value.is_string()) {
        return ReadText(value.get<std::string>());
    }
    return std::nullopt;
}

std::optional<int> Add(int count, int views) {
    // Widened before adding: 2147483647 + 1 is 2147483648, which Fit refuses.
    return Fit(static_cast<std::int64_t>(count) + views);
}

}  // namespace ViewCountValue

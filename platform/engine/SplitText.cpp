/*
 * Scans once from left to right, cutting at each separator.
 */
#include "platform/engine/SplitText.h"

std::vector<std::string_view> SplitText(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    for (std::size_t at = 0;;) {
        const std::size_t end = text.find(separator, at);
        parts.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
        if (end == std::string_view::npos) {
            return parts;
        }
        // After a trailing separator this equals text.size(), where substr still gives an empty
        // part.
        at = end + 1;
    }
}

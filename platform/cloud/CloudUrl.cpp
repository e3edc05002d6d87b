/*
 * Percent-encodes single path pieces and joins a path to a base address; a slash inside a piece is
 * encoded too, so pieces are escaped before they are put together.
 */
#include "platform/cloud/CloudUrl.h"

#include <cctype>

namespace CloudUrl {

std::string Escape(const std::string& piece) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : piece) {
        // Unsigned, because isalnum is undefined for negative values and the shift must give an
        // index from 0 to 15: a space, 0x20, becomes %20.
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += c;
        } else {
            out += '%';
            out += hex[byte >> 4];
            out += hex[byte & 15];
        }
    }
    return out;
}

std::string Join(const std::string& base, const std::string& path) {
    std::string joined = base;
    while (!joined.empty() && joined.back() == '/') {
        joined.pop_back();
    }
    return joined + "/" + path;
}

}  // namespace CloudUrl

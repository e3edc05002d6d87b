#include "app/PrintableText.h"

#include <cstdint>

namespace {

// Length of the UTF-8 sequence at the start of text that encodes a printable character from
// U+00A0 up, or 0 when it is anything else.
std::size_t PrintableSequence(std::string_view text) {
    const auto byte = [&](std::size_t i) { return static_cast<std::uint8_t>(text[i]); };
    const std::uint8_t lead = byte(0);
    std::size_t length = 0;
    std::uint32_t code = 0;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        code = lead & 0x1Fu;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        code = lead & 0x0Fu;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        code = lead & 0x07u;
    } else {
        return 0;
    }
    if (text.size() < length) {
        return 0;
    }
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(i) & 0xC0u) != 0x80u) {
            return 0;
        }
        code = (code << 6) | (byte(i) & 0x3Fu);
    }
    // Overlong forms, surrogates and code points beyond Unicode are not valid UTF-8.
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (code < least[length] || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF ||
        code < 0xA0) {
        return 0;
    }
    return length;
}

}  // namespace

std::string PrintableText(std::string_view text) {
    static constexpr char digits[] = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    while (!text.empty()) {
        const auto lead = static_cast<std::uint8_t>(text.front());
        std::size_t take = 1;
        if (lead >= 0x20 && lead < 0x7F) {
            out += text.front();
        } else if (lead >= 0x80 && (take = PrintableSequence(text)) > 0) {
            out.append(text.substr(0, take));
        } else {
            take = 1;
            out += "\\x";
            out += digits[lead >> 4];
            out += digits[lead & 0x0F];
        }
        text.remove_prefix(take);
    }
    return out;
}

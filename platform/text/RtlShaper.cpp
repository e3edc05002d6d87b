/*
 * Turns logical-order UTF-8 into text a plain left-to-right label can draw for right-to-left
 * reading. ShapeRightToLeft splits the input at newlines; each line is decoded to code points, run
 * through FriBidi for levels, joining, shaping and reordering, then encoded again without layout
 * marks. RtlShaper keeps the unshaped source and writes the shaped result into its label.
 */
#include "platform/text/RtlShaper.h"

#include <fribidi.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"

namespace {
// Directional marks and the blanks that ligatures leave behind: they steer the layout but
// must not reach the label, whose font may draw them as boxes.
bool IsLayoutMark(FriBidiChar c) {
    return c == 0xFEFF || c == 0x061C || c == 0x200E || c == 0x200F ||
           (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

// UTF-8 to code points; a malformed or cut-off sequence becomes U+FFFD and decoding goes on
// with the next byte, so nothing is read past the end and the rest of the text survives.
std::vector<FriBidiChar> DecodeUtf8(std::string_view utf8) {
    std::vector<FriBidiChar> out;
    out.reserve(utf8.size());
    std::size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // Continuation bytes after the lead, the lead's payload, and the least code point
        // that needs this many bytes (anything less is an overlong form).
        int extra = -1;
        FriBidiChar c = 0;
        FriBidiChar lowest = 0;
        if (lead < 0x80) {
            extra = 0;
            c = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            extra = 1;
            c = lead & 0x1F;
            lowest = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            extra = 2;
            c = lead & 0x0F;
            lowest = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            extra = 3;
            c = lead & 0x07;
            lowest = 0x10000;
        }
        // An extra of -1 marks a byte that cannot start a sequence, such as a stray continuation
        // byte, 0xC0 or 0xF5. The size check comes first, so the loop never reads past a cut-off
        // end.
        bool valid = extra >= 0 && i + extra < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + k]);
            valid = (next & 0xC0) == 0x80;
            // Each continuation byte adds six bits: C3 A9 starts as 3 and becomes 0xE9.
            c = (c << 6) | (next & 0x3F);
        }
        // Rejects overlong forms, surrogates and values beyond Unicode's range. E0 80 80 decodes
        // to 0, below 0x800, so it fails.
        valid = valid && c >= lowest && c <= 0x10FFFF && !(c >= 0xD800 && c <= 0xDFFF);
        out.push_back(valid ? c : 0xFFFD);
        // A bad sequence advances one byte only, so E0 80 80 becomes three U+FFFD.
        i += valid ? extra + 1 : 1;
    }
    return out;
}

// Encodes without checking; DecodeUtf8 has already replaced invalid values with U+FFFD.
void AppendUtf8(std::string& out, FriBidiChar c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Shapes one line, which must not contain a newline. If FriBidi fails, the input is returned
// unchanged, since the working copy may already be partly altered.
std::string ShapeParagraph(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    std::vector<FriBidiChar> text = DecodeUtf8(utf8);
    const auto length = static_cast<FriBidiStrIndex>(text.size());
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    std::vector<FriBidiLevel> levels(length);
    std::vector<FriBidiArabicProp> joining(length);
    fribidi_get_bidi_types(text.data(), length, types.data());
    fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
    // The base direction is fixed, not detected, so even a purely Latin line is laid out right to
    // left: "abc!" comes out as "!abc".
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0) {
        Log::Error("Right-to-left text could not be laid out; shown as given");
        return std::string(utf8);
    }
    fribidi_get_joining_types(text.data(), length, joining.data());
    // Joining needs the embedding levels from above, and shaping needs the joined properties; both
    // must happen while the text is still in logical order.
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), length, joining.data(), text.data());
    // Reorders the text in place, so it has to be the last step before encoding.
    if (fribidi_reorder_line(flags, types.data(), length, 0, direction, levels.data(), text.data(),
                             nullptr) == 0) {
        Log::Error("Right-to-left text could not be reordered; shown as given");
        return std::string(utf8);
    }
    std::string out;
    out.reserve(utf8.size() + 8);
    for (FriBidiChar c : text) {
        if (!IsLayoutMark(c)) {
            AppendUtf8(out, c);
        }
    }
    return out;
}
}  // namespace

std::string ShapeRightToLeft(std::string_view utf8) {
    std::string shaped;
    shaped.reserve(utf8.size());
    std::size_t lineStart = 0;
    while (true) {
        const std::size_t lineEnd = utf8.find('\n', lineStart);
        // On the last line lineEnd is npos, and substr cuts the oversized count at the end of the
        // text. After a trailing newline lineStart equals the size, which gives an empty line and
        // keeps the newline.
        shaped += ShapeParagraph(utf8.substr(lineStart, lineEnd - lineStart));
        if (lineEnd == std::string_view::npos) {
            return shaped;
        }
        shaped += '\n';
        lineStart = lineEnd + 1;
    }
}

// Only changes where later text goes; the current source text is not written to the new label
// until SetSourceText runs.
void RtlShaper::SetTarget(TextLabel* label) {
    hasTarget = label != nullptr;
    target = label ? label->HandleAs<TextLabel>() : Handle<TextLabel>{};
}

TextLabel* RtlShaper::Target() const {
    // A label that was set explicitly is the only candidate; hasTarget stops a fallback to this
    // object's own label even if the handle yields none.
    if (hasTarget) {
        return target.Get();
    }
    return Owner() ? Owner()->GetComponent<TextLabel>() : nullptr;
}

void RtlShaper::SetSourceText(std::string text) {
    // Stored before the label is looked up, so SourceText returns it even when there is nowhere to
    // show it.
    sourceText = std::move(text);
    TextLabel* label = Target();
    if (!label) {
        Log::Error("Right-to-left text has no label to show it: \"" + sourceText + "\"");
        return;
    }
    label->text = ShapeRightToLeft(sourceText);
}

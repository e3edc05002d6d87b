#include "platform/text/RtlShaper.h"

#include <fribidi.h>

#include <vector>

#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"

namespace {
std::string ShapeParagraph(std::string_view utf8) {
    if (utf8.empty()) {
        return {};
    }
    // A UTF-8 string never holds more characters than bytes.
    std::vector<FriBidiChar> text(utf8.size());
    const FriBidiStrIndex length = fribidi_charset_to_unicode(
        FRIBIDI_CHAR_SET_UTF8, utf8.data(), static_cast<FriBidiStrIndex>(utf8.size()), text.data());
    if (length <= 0) {
        return {};
    }
    std::vector<FriBidiCharType> types(length);
    std::vector<FriBidiBracketType> brackets(length);
    std::vector<FriBidiLevel> levels(length);
    std::vector<FriBidiArabicProp> joining(length);
    fribidi_get_bidi_types(text.data(), length, types.data());
    fribidi_get_bracket_types(text.data(), length, types.data(), brackets.data());
    FriBidiParType direction = FRIBIDI_PAR_RTL;
    if (fribidi_get_par_embedding_levels_ex(types.data(), brackets.data(), length, &direction,
                                            levels.data()) == 0) {
        Log::Error("Right-to-left text could not be laid out; shown as given");
        return std::string(utf8);
    }
    fribidi_get_joining_types(text.data(), length, joining.data());
    fribidi_join_arabic(types.data(), length, levels.data(), joining.data());
    const FriBidiFlags flags = FRIBIDI_FLAGS_DEFAULT | FRIBIDI_FLAGS_ARABIC;
    fribidi_shape(flags, levels.data(), length, joining.data(), text.data());
    if (fribidi_reorder_line(flags, types.data(), length, 0, direction, levels.data(), text.data(),
                             nullptr) == 0) {
        Log::Error("Right-to-left text could not be reordered; shown as given");
        return std::string(utf8);
    }
    // Four bytes per character at most, plus the terminator the converter writes.
    std::string out(static_cast<std::size_t>(length) * 4 + 1, '\0');
    const FriBidiStrIndex bytes =
        fribidi_unicode_to_charset(FRIBIDI_CHAR_SET_UTF8, text.data(), length, out.data());
    out.resize(bytes > 0 ? static_cast<std::size_t>(bytes) : 0);
    return out;
}
}  // namespace

std::string ShapeRightToLeft(std::string_view utf8) {
    std::string shaped;
    shaped.reserve(utf8.size());
    std::size_t lineStart = 0;
    while (true) {
        const std::size_t lineEnd = utf8.find('\n', lineStart);
        shaped += ShapeParagraph(utf8.substr(lineStart, lineEnd - lineStart));
        if (lineEnd == std::string_view::npos) {
            return shaped;
        }
        shaped += '\n';
        lineStart = lineEnd + 1;
    }
}

void RtlShaper::SetTarget(TextLabel* label) {
    hasTarget = label != nullptr;
    target = label ? label->HandleAs<TextLabel>() : Handle<TextLabel>{};
}

TextLabel* RtlShaper::Target() const {
    if (hasTarget) {
        return target.Get();
    }
    return Owner() ? Owner()->GetComponent<TextLabel>() : nullptr;
}

void RtlShaper::SetSourceText(std::string text) {
    sourceText = std::move(text);
    TextLabel* label = Target();
    if (!label) {
        Log::Error("Right-to-left text has no label to show it: \"" + sourceText + "\"");
        return;
    }
    label->text = ShapeRightToLeft(sourceText);
}

/*
 * Holds the one language in use for the whole program and turns English source texts into text
 * ready for a label. Pick reduces a list such as the one from SystemLanguages to a code that Use
 * accepts; Use then swaps the catalogue and raises the generation, which tells holders of older
 * texts to ask again. Lookups fall back to the source text when there is no translation. Places
 * are filled in reading order, and shaping for right-to-left languages comes last.
 */
#include "platform/text/Translator.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <optional>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include "platform/engine/storage/DataFolder.h"
#include "platform/text/RtlShaper.h"

namespace {

// The catalogue is empty for English and after a failed load; lookups then return their source
// text.
struct State {
    std::string code = "en";
    std::optional<PoCatalogue> catalogue;
    int generation = 0;
};

// Made on the first call, so it is ready whenever a text is first asked for. Inside Translator's
// members the plain name means Translator::Current, hence the :: in their calls.
State& Current() {
    static State state;
    return state;
}

// "pt-BR.UTF-8@x" -> "pt_br": the code alone, lower case, with an underscore.
std::string Normal(std::string_view code) {
    code = code.substr(0, code.find_first_of(".@"));
    std::string out;
    for (const char c : code) {
        // Without the cast to unsigned char, a negative char would be undefined behaviour in
        // tolower.
        out += c == '-' ? '_' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return out;
}

// "pt_br" gives "pt"; a code without an underscore comes back whole.
std::string LanguagePart(const std::string& normal) {
    return normal.substr(0, normal.find('_'));
}

}  // namespace

// Built once and never changed, so the pointers Find hands out stay valid.
const std::vector<Translator::Language>& Translator::Languages() {
    static const std::vector<Language> languages = {
        {"en", "English", false},
        {"hi", "\u0939\u093f\u0928\u094d\u0926\u0940", false},
        {"bn", "\u09ac\u09be\u0982\u09b2\u09be", false},
        {"ur", "\u0627\u0631\u062f\u0648", true},
        {"ar", "\u0627\u0644\u0639\u0631\u0628\u064a\u0629", true},
        {"es", "Espa\u00f1ol", false},
        {"pt_BR", "Portugu\u00eas (Brasil)", false},
        {"fr", "Fran\u00e7ais", false},
        {"id", "Bahasa Indonesia", false},
        {"tr", "T\u00fcrk\u00e7e", false},
    };
    return languages;
}

// Both sides are normalised, so "pt-br" and "PT_BR.UTF-8" both find pt_BR, but a bare "pt" does
// not; Pick handles that case.
const Translator::Language* Translator::Find(std::string_view code) {
    const std::string wanted = Normal(code);
    for (const Language& language : Languages()) {
        if (Normal(language.code) == wanted) {
            return &language;
        }
    }
    return nullptr;
}

std::string Translator::Pick(const std::vector<std::string>& preferred) {
    // Each preference is tried whole and then by language before the next one is looked at:
    // "pt-PT" followed by "fr" gives pt_BR, not fr.
    for (const std::string& choice : preferred) {
        const std::string normal = Normal(choice);
        // C and POSIX name no language; "C.UTF-8" is caught too, as Normal cuts it to "c".
        if (normal.empty() || normal == "c" || normal == "posix") {
            continue;
        }
        if (const Language* whole = Find(normal)) {
            return whole->code;
        }
        // Another variant of a language the game speaks ("es_MX", "pt_PT", "ar_EG").
        for (const Language& language : Languages()) {
            if (LanguagePart(Normal(language.code)) == LanguagePart(normal)) {
                return language.code;
            }
        }
    }
    return "en";
}

#ifdef __EMSCRIPTEN__
// The browser's languages, best first, joined by commas into out (cut to size).
EM_JS(void, BrowserLanguages, (char* out, int size), {
    var list = (navigator.languages && navigator.languages.length) ? navigator.languages
                                                                   : [navigator.language || ""];
    stringToUTF8(list.join(","), out, size);
});
#endif

std::vector<std::string> Translator::SystemLanguages() {
    std::vector<std::string> out;
    auto split = [&out](std::string_view list, char separator) {
        std::size_t start = 0;
        while (start <= list.size()) {
            // At the last part find gives npos, which min cuts to the list's size; start then
            // passes the end and the loop stops. Empty parts are dropped.
            const std::size_t end = std::min(list.find(separator, start), list.size());
            if (end > start) {
                out.emplace_back(list.substr(start, end - start));
            }
            start = end + 1;
        }
    };
#ifdef __EMSCRIPTEN__
    std::string list(1024, '\0');
    BrowserLanguages(list.data(), static_cast<int>(list.size()));
    // stringToUTF8 ends its output with a zero byte within the size given, so find has one to cut
    // at.
    list.resize(list.find('\0'));
    split(list, ',');
#else
    // LANGUAGE is a list and counts only beside a locale other than C, as gettext reads it.
    const char* locale = nullptr;
    // The first variable that is set and not empty decides; an empty one counts as unset.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(name);
        if (value && *value) {
            locale = value;
            break;
        }
    }
    const char* language = std::getenv("LANGUAGE");
    // LANGUAGE "pt:es" beside LANG "de_DE.UTF-8" gives pt, es, de_DE.UTF-8; beside LANG "C" it is
    // ignored and only C is listed, which Pick skips.
    if (language && *language && locale && Normal(locale) != "c" && Normal(locale) != "posix") {
        split(language, ':');
    }
    if (locale) {
        out.emplace_back(locale);
    }
#endif
    return out;
}

bool Translator::Use(const std::string& code, const std::string& folder, std::string* error) {
    State& state = ::Current();
    const Language* language = Find(code);
    // The table's own spelling is kept because it names the file: "pt-br" opens pt_BR.po.
    state.code = language ? language->code : "en";
    // Dropped before loading, so a failure leaves the source texts rather than the previous
    // language's.
    state.catalogue.reset();
    // Raised on failure as well, since texts already shown may be out of date either way.
    ++state.generation;
    if (!language) {
        if (error) {
            *error = "no language \"" + code + "\"";
        }
        return false;
    }
    if (state.code == "en") {
        return true;
    }
    const std::string path = folder + "/" + state.code + ".po";
    const std::optional<std::string> text = DataFolder::ReadFile(path, nullptr);
    std::string why;
    state.catalogue = text ? PoCatalogue::Parse(*text, &why) : std::nullopt;
    // The chosen code stays in use here, although lookups now return source texts.
    if (!state.catalogue) {
        if (error) {
            *error = path + ": " + (text ? why : "cannot be read");
        }
        return false;
    }
    return true;
}

const std::string& Translator::Current() {
    return ::Current().code;
}

int Translator::Generation() {
    return ::Current().generation;
}

bool Translator::RightToLeft() {
    const Language* language = Find(::Current().code);
    return language && language->rightToLeft;
}

// Looks only among entries without a context; a text filed under a msgctxt needs TextIn.
std::string Translator::Text(std::string_view english) {
    const State& state = ::Current();
    if (state.catalogue) {
        if (const std::string* found = state.catalogue->Find(english)) {
            return *found;
        }
    }
    return std::string(english);
}

// A miss goes straight to the English text, without trying the entry that has no context.
std::string Translator::TextIn(std::string_view context, std::string_view english) {
    const State& state = ::Current();
    if (state.catalogue) {
        if (const std::string* found = state.catalogue->Find(english, context)) {
            return *found;
        }
    }
    return std::string(english);
}

// Has to be the last step, done once: its result is in visual order, where places and further text
// no longer fit in.
std::string Translator::Visual(std::string text) {
    return RightToLeft() ? ShapeRightToLeft(text) : text;
}

std::string Tr(std::string_view english) {
    return Translator::Visual(Translator::Text(english));
}

std::string TrIn(std::string_view context, std::string_view english) {
    return Translator::Visual(Translator::TextIn(context, english));
}

std::string Translator::Fill(std::string_view english,
                             const std::vector<std::pair<std::string_view, std::string>>& values) {
    std::string text = Text(english);
    for (const auto& [name, value] : values) {
        const std::string place = "{" + std::string(name) + "}";
        // The search resumes after the inserted value, so a value that contains its own place
        // cannot loop for ever. With n as "12", "{n} of {n}" becomes "12 of 12".
        for (std::size_t at = text.find(place); at != std::string::npos;
             at = text.find(place, at + value.size())) {
            text.replace(at, place.size(), value);
        }
    }
    return text;
}

std::string Tr(std::string_view english,
               const std::vector<std::pair<std::string_view, std::string>>& values) {
    // Filling comes first so that the values are reordered and joined together with the sentence
    // around them.
    return Translator::Visual(Translator::Fill(english, values));
}

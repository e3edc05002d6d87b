#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/text/PoCatalogue.h"

// The language the interface speaks: the catalogue in use and how its texts are written.
// English is the source language and needs no catalogue. Only what a player reads goes through
// it; log lines, keys and object names never do.
class Translator {
public:
    // A language the game speaks.
    struct Language {
        // Its code, as the catalogue's file is named ("pt_BR").
        const char* code;
        // Its name in itself, as the settings page lists it.
        const char* name;
        // Written right to left.
        bool rightToLeft;
    };

    // Every language the game speaks, English first. The order is kept: the settings store
    // keeps the player's choice as a position in it.
    static const std::vector<Language>& Languages();
    // The language of a code, or nullptr.
    static const Language* Find(std::string_view code);
    // The first of these preferences ("hi-IN", "pt_BR.UTF-8", "ar") the game speaks, by whole
    // code, then by language alone; "en" when none.
    static std::string Pick(const std::vector<std::string>& preferred);
    // What the system prefers, best first: navigator.languages in the browser, the locale
    // variables (LANGUAGE, LC_ALL, LC_MESSAGES, LANG) elsewhere.
    static std::vector<std::string> SystemLanguages();

    // Speak this language from now on, with its catalogue from folder/CODE.po; English and a
    // catalogue that cannot be read leave the source texts (false, with the reason).
    static bool Use(const std::string& code, const std::string& folder, std::string* error);
    // The code in use.
    static const std::string& Current();
    // Counts the changes of language, so that what shows a text knows when to write it again.
    static int Generation();
    // Whether the language in use is written right to left.
    static bool RightToLeft();
    // A source text in the language in use, in reading order.
    static std::string Text(std::string_view english);
    // A source text as a context words it (its msgctxt: "level", a computer seat's strength),
    // where one English word reads differently in another language.
    static std::string TextIn(std::string_view context, std::string_view english);
    // A source text translated with its {name} places filled: values as (name, text) pairs.
    static std::string Fill(std::string_view english,
                            const std::vector<std::pair<std::string_view, std::string>>& values);
    // A text as a label draws it: right-to-left text shaped into visual order.
    static std::string Visual(std::string text);
};

// A source text translated and ready for a label (Translator::Text, then Visual).
std::string Tr(std::string_view english);
// A source text of a context translated and ready for a label (Translator::TextIn, then Visual).
std::string TrIn(std::string_view context, std::string_view english);
// A translated text with its {name} places filled: values as (name, text) pairs.
std::string Tr(std::string_view english,
               const std::vector<std::pair<std::string_view, std::string>>& values);

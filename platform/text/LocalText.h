#pragma once

#include <string>
#include <utility>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ui/TextLabel.h"

// Keeps the text label on its object in the language in use: it writes the translation of
// its source text, aligns a left-aligned label right for a right-to-left language, and writes
// both again when the language changes. Once something else writes the label's text, that
// text is left alone.
class LocalText : public Behaviour {
public:
    // Show this source text (English) from now on, its {name} places filled with these
    // (name, text) pairs.
    void SetSource(std::string english,
                   std::vector<std::pair<std::string, std::string>> places = {});
    // The source text.
    const std::string& Source() const { return source; }

    void LayOut() override;

private:
    // The source translated, its places filled.
    std::string Translated() const;

    std::string source;
    std::vector<std::pair<std::string, std::string>> values;
    std::string written;
    TextAlign align = TextAlign::Center;
    int generation = -1;
    bool released = false;
    bool laidOut = false;
};

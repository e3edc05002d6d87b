#pragma once

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The translations of one gettext PO file: each source text (with its context, if any) and
// its translation. Entries marked fuzzy and entries left empty are not translations yet and
// are left out, as gettext's own tools do; plural forms are not used by the game.
class PoCatalogue {
public:
    // Read a PO file's text; nothing, with "line N: what is wrong", when it is not valid.
    static std::optional<PoCatalogue> Parse(std::string_view text, std::string* error);

    // The translation of a source text, or nullptr when the catalogue has none.
    const std::string* Find(std::string_view source, std::string_view context = {}) const;
    // A field of the header entry ("Language", "X-Translation-Status"), or empty.
    std::string HeaderField(std::string_view name) const;
    // Every source text of the file (with its context key, see Key), translated or not, in
    // the file's order: what a template offers to translate.
    const std::vector<std::string>& Sources() const { return sources; }
    // How many translations it holds.
    std::size_t Size() const { return entries.size(); }
    // Every translation by key (the context, U+0004 and the source text, as gettext keys a
    // text with a context; the source text alone without one).
    const std::map<std::string, std::string, std::less<>>& Entries() const { return entries; }
    // The key of a source text in Entries.
    static std::string Key(std::string_view source, std::string_view context);

private:
    std::map<std::string, std::string, std::less<>> entries;
    std::vector<std::string> sources;
    std::string header;
};

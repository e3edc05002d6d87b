/*
 * Reads PO text line by line into a map from key to translation and answers lookups from that map.
 * Parse gathers one entry at a time: a keyword line opens a string, bare quoted lines extend it,
 * and the entry is stored only when the next one begins or the text ends. Storing and looking up
 * build their keys with the same function, so a context has to match exactly. The first error ends
 * the parse and yields no catalogue at all.
 */
#include "platform/text/PoCatalogue.h"

#include <vector>

namespace {

// One entry as read, before it is kept.
struct Entry {
    std::string context;
    std::string source;
    std::string translation;
    bool fuzzy = false;
    bool plural = false;
    // The keyword the last string lines belong to (nullptr before any).
    std::string* open = nullptr;
    // These two record that the keyword was seen, because an empty string is legal: the header has
    // an empty msgid, an untranslated entry an empty msgstr.
    bool hasSource = false;
    bool hasTranslation = false;
};

// A quoted PO string at the start of text (after blanks) into out; false when malformed.
bool ReadQuoted(std::string_view text, std::string& out, std::string* why) {
    std::size_t i = text.find_first_not_of(" \t");
    if (i == std::string_view::npos || text[i] != '"') {
        *why = "a quoted string is expected";
        return false;
    }
    // Characters are appended to out, so continuation lines build one string: "Hel" followed by
    // "lo" gives "Hello".
    for (++i; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '"') {
            if (text.find_first_not_of(" \t\r", i + 1) != std::string_view::npos) {
                *why = "text after the closing quote";
                return false;
            }
            return true;
        }
        if (c != '\\') {
            out += c;
            continue;
        }
        // A backslash as the last character has nothing to escape; the loop ends and the string is
        // reported as unclosed.
        if (++i == text.size()) {
            break;
        }
        switch (text[i]) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case '"':
                out += '"';
                break;
            case '\\':
                out += '\\';
                break;
            default:
                *why = std::string("unknown escape \\") + text[i];
                return false;
        }
    }
    *why = "the string has no closing quote";
    return false;
}

}  // namespace

std::optional<PoCatalogue> PoCatalogue::Parse(std::string_view text, std::string* error) {
    PoCatalogue catalogue;
    Entry entry;
    int lineNumber = 0;
    std::string why;
    // Plural forms are read and dropped.
    std::string ignored;
    auto fail = [&](const std::string& what) -> std::optional<PoCatalogue> {
        if (error) {
            *error = "line " + std::to_string(lineNumber) + ": " + what;
        }
        return std::nullopt;
    };
    // Keep the entry read so far; false when it is incomplete.
    auto keep = [&]() -> bool {
        // Reached when the text ends with no entry open, so an empty file is valid and gives an
        // empty catalogue.
        if (!entry.hasSource && !entry.hasTranslation && entry.context.empty()) {
            entry = {};
            return true;
        }
        if (!entry.hasSource || !entry.hasTranslation) {
            why = entry.hasSource ? "msgid without msgstr" : "msgstr without msgid";
            return false;
        }
        // An empty msgid without a context is the header. Its msgstr holds the lines HeaderField
        // searches, is taken even when flagged fuzzy, and enters neither sources nor entries.
        if (entry.source.empty() && entry.context.empty()) {
            catalogue.header = entry.translation;
            entry = {};
            return true;
        }
        if (!entry.plural) {
            catalogue.sources.push_back(Key(entry.source, entry.context));
        }
        // An entry skipped here may still be listed in sources, but Find gives nullptr for it. If
        // a key comes twice, the later translation replaces the earlier one, while sources lists
        // both.
        if (!entry.fuzzy && !entry.plural && !entry.translation.empty()) {
            catalogue.entries[Key(entry.source, entry.context)] = entry.translation;
        }
        // This also clears open, so a stray quoted line cannot extend an entry that is already
        // stored.
        entry = {};
        return true;
    };
    std::size_t start = 0;
    while (start < text.size()) {
        std::size_t end = text.find('\n', start);
        // The last line may lack its newline; start then lands past the end of the text and the
        // loop stops.
        if (end == std::string_view::npos) {
            end = text.size();
        }
        std::string_view line = text.substr(start, end - start);
        start = end + 1;
        ++lineNumber;
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        const std::size_t first = line.find_first_not_of(" \t");
        if (first == std::string_view::npos) {
            continue;
        }
        line.remove_prefix(first);
        // Comment lines are skipped, "#~" entries included; only a fuzzy flag has an effect.
        if (line.front() == '#') {
            if (line.starts_with("#,") && line.find("fuzzy") != std::string_view::npos) {
                // A flag line comes before its entry: the entry before it is complete.
                if ((entry.hasSource || entry.hasTranslation) && !keep()) {
                    return fail(why);
                }
                entry.fuzzy = true;
            }
            continue;
        }
        if (line.front() == '"') {
            if (!entry.open) {
                return fail("a string with no keyword before it");
            }
            if (!ReadQuoted(line, *entry.open, &why)) {
                return fail(why);
            }
            continue;
        }
        const std::size_t space = line.find_first_of(" \t");
        // Without a blank, space is npos and the whole line becomes the keyword; rest stays empty,
        // and ReadQuoted rejects it.
        const std::string_view keyword = line.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : line.substr(space);
        std::string* target = nullptr;
        // A msgid belongs to the msgctxt before it, so it closes an entry only once that entry has
        // its msgstr. A msgctxt after a msgid closes it in any case, and keep fails if the msgstr
        // has not come yet.
        if (keyword == "msgctxt" || (keyword == "msgid" && entry.hasTranslation)) {
            if (entry.hasSource && !keep()) {
                return fail(why);
            }
        }
        if (keyword == "msgctxt") {
            target = &entry.context;
        } else if (keyword == "msgid") {
            if (entry.hasSource) {
                return fail("a second msgid in one entry");
            }
            entry.hasSource = true;
            target = &entry.source;
        } else if (keyword == "msgid_plural") {
            // The flag makes keep drop the whole entry; its strings are still read, so that
            // malformed ones are reported.
            entry.plural = true;
            target = &ignored;
        } else if (keyword == "msgstr" || keyword.starts_with("msgstr[")) {
            if (!entry.hasSource) {
                return fail("msgstr without msgid");
            }
            // A plural entry has several msgstr[N] lines, so only a plain msgstr counts as a
            // repeat.
            if (entry.hasTranslation && keyword == "msgstr") {
                return fail("a second msgstr in one entry");
            }
            entry.hasTranslation = true;
            target = &entry.translation;
            if (keyword != "msgstr" && keyword != "msgstr[0]") {
                target = &ignored;
            }
        } else {
            return fail("unknown keyword \"" + std::string(keyword) + "\"");
        }
        if (!ReadQuoted(rest, *target, &why)) {
            return fail(why);
        }
        // Bare quoted lines that follow go to this same string, or to ignored for the dropped
        // plural forms.
        entry.open = target;
    }
    ++lineNumber;
    if (!keep()) {
        return fail(why);
    }
    return catalogue;
}

// The separator keeps pairs apart: context "a" with source "bc" and context "ab" with source "c"
// get different keys.
std::string PoCatalogue::Key(std::string_view source, std::string_view context) {
    if (context.empty()) {
        return std::string(source);
    }
    std::string key(context);
    key += '\x04';
    key += source;
    return key;
}

// The pointer leads into entries, so it must not outlive the catalogue. The text it leads to is
// never empty, since Parse stores no empty translation.
const std::string* PoCatalogue::Find(std::string_view source, std::string_view context) const {
    const auto found = entries.find(Key(source, context));
    return found == entries.end() ? nullptr : &found->second;
}

std::string PoCatalogue::HeaderField(std::string_view name) const {
    std::size_t start = 0;
    while (start < header.size()) {
        std::size_t end = header.find('\n', start);
        if (end == std::string::npos) {
            end = header.size();
        }
        const std::string_view line = std::string_view(header).substr(start, end - start);
        // The colon must follow the name at once, so "Language" does not match a "Language-Team:"
        // line. Case counts.
        if (line.size() > name.size() && line.starts_with(name) && line[name.size()] == ':') {
            const std::string_view value = line.substr(name.size() + 1);
            const std::size_t first = value.find_first_not_of(' ');
            return first == std::string_view::npos ? std::string()
                                                   : std::string(value.substr(first));
        }
        start = end + 1;
    }
    return {};
}

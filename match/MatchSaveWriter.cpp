/*
 * Builds indented JSON by appending to one string. Every value and key passes through StartValue,
 * which decides on the comma, the line break and the indent from two pieces of state: filled, a
 * stack with one entry per open object or list, and afterKey, set by Key and used up by the next
 * value.
 */
#include "match/MatchSaveWriter.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>

void MatchSaveWriter::Indent() {
    out.append(filled.size(), ' ');
}

// A list of 1 and 2 becomes "[", then " 1,", " 2" and "]" on lines of their own. The outermost
// value gets no line break, as nothing is open yet.
void MatchSaveWriter::StartValue() {
    if (afterKey) {
        afterKey = false;
        return;
    }
    if (!filled.empty()) {
        out += filled.back() ? ",\n" : "\n";
        filled.back() = true;
        Indent();
    }
}

void MatchSaveWriter::Begin(char open) {
    StartValue();
    out += open;
    filled.push_back(false);
}

void MatchSaveWriter::End(char close) {
    // An empty object or list closes on the same line, as [] or {}. Popping before Indent puts the
    // closing bracket one level further out than its entries.
    const bool hadEntries = filled.back();
    filled.pop_back();
    if (hadEntries) {
        out += '\n';
        Indent();
    }
    out += close;
}

// The key is written without escaping, so it must hold no quotes, backslashes or control
// characters.
void MatchSaveWriter::Key(const char* key) {
    StartValue();
    out += '"';
    out += key;
    out += "\": ";
    afterKey = true;
}

void MatchSaveWriter::Int(long long value) {
    StartValue();
    // The longest value, the least long long, takes 20 characters.
    std::array<char, 24> digits{};
    const char* end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void MatchSaveWriter::Bool(bool value) {
    StartValue();
    out += value ? "true" : "false";
}

void MatchSaveWriter::Number(double value) {
    StartValue();
    if (!std::isfinite(value)) {
        out += "null";
        return;
    }
    // The library's own shortest form, so that every number reads as it always has.
    std::array<char, 64> digits{};
    const char* end =
        nlohmann::detail::to_chars(digits.data(), digits.data() + digits.size(), value);
    out.append(digits.data(), static_cast<std::size_t>(end - digits.data()));
}

void MatchSaveWriter::Text(const std::string& value) {
    StartValue();
    const bool plain = std::all_of(value.begin(), value.end(), [](char c) {
        // char may be signed, which would make bytes from 0x80 up negative.
        const auto byte = static_cast<unsigned char>(c);
        return byte >= 0x20 && byte < 0x80 && c != '"' && c != '\\';
    });
    if (!plain) {
        // Escapes and characters beyond ASCII as the library writes (and checks) them.
        out += nlohmann::json(value).dump();
        return;
    }
    out += '"';
    out += value;
    out += '"';
}

void MatchSaveWriter::Null() {
    StartValue();
    out += "null";
}

void MatchSaveWriter::Ints(const std::vector<int>& values) {
    BeginList();
    for (const int value : values) {
        Int(value);
    }
    EndList();
}

void MatchSaveWriter::Numbers(const std::vector<double>& values) {
    BeginList();
    for (const double value : values) {
        Number(value);
    }
    EndList();
}

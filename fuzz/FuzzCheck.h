#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

// Stop the fuzzer with a finding when a property of the code under test does not hold.
inline void Require(bool holds, const std::string& what) {
    if (!holds) {
        std::fprintf(stderr, "property broken: %s\n", what.c_str());
        std::abort();
    }
}

// A loader's answer to any input: a value, or an error that starts with the file's name.
inline void RequireClearError(bool loaded, const std::string& error, const std::string& file) {
    if (loaded) {
        Require(error.empty(), "a loaded file leaves an error: " + error);
    } else {
        Require(error.starts_with(file + ": "), "an error without the file's name: " + error);
    }
}

// Fuzz input read as the data file of that name by parse(text, file, error): the value, or
// nothing once the error is checked.
template <class Parse>
auto ParseDataFile(const std::uint8_t* data, std::size_t size, const std::string& file,
                   Parse parse) {
    std::string error;
    auto value = parse(std::string(reinterpret_cast<const char*>(data), size), file, error);
    RequireClearError(value.has_value(), error, file);
    return value;
}

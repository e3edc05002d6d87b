#pragma once

#include <cstddef>
#include <optional>
#include <string>

// A file's bytes read through the C library. The C++ streams would do the same, but they bring
// the whole of the C++ library's locale machinery into the web build's download (tens of
// kilobytes) for these few reads.
class WholeFile {
public:
    // The whole file in one read; nullopt when it cannot be opened.
    static std::optional<std::string> Read(const std::string& path);
    // Its first `bytes` bytes, fewer when it is shorter; empty when it cannot be opened.
    static std::string Head(const std::string& path, std::size_t bytes);
};

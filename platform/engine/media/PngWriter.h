#pragma once

#include <cstdint>
#include <optional>
#include <string>

// PNG encoding on libpng: 8-bit RGBA, no gamma or colour space chunk.
class PngWriter {
public:
    // Encode RGBA rows (pitch bytes apart) as PNG bytes; nothing if it fails.
    static std::optional<std::string> Encode(const std::uint8_t* rgba, int width, int height,
                                             int pitch);
    // Encode RGBA rows into a PNG file; false with the reason.
    static bool Save(const std::string& path, const std::uint8_t* rgba, int width, int height,
                     int pitch, std::string* error);
};

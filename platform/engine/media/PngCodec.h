#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/engine/Texture.h"

// PNG decoding and encoding on libpng, for the pictures it gives exactly as SDL_image would:
// the pack's own and every other PNG of eight bits or fewer a channel without gamma.
class PngCodec {
public:
    // Whether the bytes are a PNG this codec decodes (else SDL_image does).
    static bool Handles(const std::string& bytes);
    // Decode the bytes into the texture as RGBA; false with the reason.
    static bool Decode(const std::string& bytes, Texture& into, std::string* error);
    // Encode RGBA rows (pitch bytes apart) as PNG bytes; nothing if it fails.
    static std::optional<std::string> Encode(const std::uint8_t* rgba, int width, int height,
                                             int pitch);
    // Encode RGBA rows into a PNG file; false with the reason.
    static bool Save(const std::string& path, const std::uint8_t* rgba, int width, int height,
                     int pitch, std::string* error);
};

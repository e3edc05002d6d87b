#pragma once

#include <string>

#include "platform/engine/Texture.h"

// PNG decoding on libpng for the pictures it gives exactly as SDL_image would: the pack's own
// and every other PNG of eight bits or fewer a channel without gamma or colour space chunks.
class PngReader {
public:
    // Whether the bytes are a PNG this reader decodes (else SDL_image does).
    static bool Handles(const std::string& bytes);
    // Decode the bytes into the texture as RGBA; false with the reason.
    static bool Decode(const std::string& bytes, Texture& into, std::string* error);
};

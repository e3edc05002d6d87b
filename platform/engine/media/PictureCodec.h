#pragma once

#include <optional>
#include <string>

#include "platform/engine/Texture.h"

// Picture decoding (PNG, JPEG, ...) and PNG encoding on SDL_image, behind ImageCodec.
class PictureCodec {
public:
    // Decode bytes into the texture, resizing it; false with the reason if they are no picture.
    static bool Decode(const std::string& bytes, Texture& into, std::string* error);
    // Encode a texture as PNG bytes; nothing if it fails.
    static std::optional<std::string> EncodePng(const Texture& texture);
};

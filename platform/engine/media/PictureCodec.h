#pragma once

#include <optional>
#include <string>

#include "platform/engine/Texture.h"

struct SDL_Surface;

// Picture decoding and PNG encoding behind ImageCodec: PNG on libpng, other formats (JPEG, ...)
// on SDL_image. The browser build has SDL_image do all of it.
class PictureCodec {
public:
    // Decode bytes into the texture, resizing it; false with the reason if they are no picture.
    static bool Decode(const std::string& bytes, Texture& into, std::string* error);
    // Decode bytes with SDL_image whatever their format; false with the reason.
    static bool DecodeWithSdlImage(const std::string& bytes, Texture& into, std::string* error);
    // Encode a texture as PNG bytes; nothing if it fails.
    static std::optional<std::string> EncodePng(const Texture& texture);
    // Write an RGBA32 surface to a PNG file; false with the reason.
    static bool SaveScreenshot(SDL_Surface* rgba, const std::string& path, std::string* error);
};

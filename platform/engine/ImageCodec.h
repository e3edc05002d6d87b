#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Texture.h"

// Picture decoding (PNG, JPEG, ...) into textures and PNG encoding (PictureCodec does them);
// PNG sizes are read here from the header alone.
class ImageCodec {
public:
    // Decode bytes into the texture, resizing it; false with the reason if they are no picture.
    static bool Decode(const std::string& bytes, Texture& into, std::string* error);
    // The width and height a PNG file's first bytes (its signature and header chunk) give;
    // false if they are no PNG header. Other formats tell their size only when decoded.
    static bool ReadPngSize(std::string_view head, int* width, int* height);
    // How many of a file's first bytes ReadPngSize needs.
    static constexpr std::size_t pngHeadBytes = 24;
    // Encode a texture as PNG bytes; nothing if it fails.
    static std::optional<std::string> EncodePng(const Texture& texture);
};

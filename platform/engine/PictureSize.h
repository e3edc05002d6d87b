#pragma once

#include <optional>
#include <string>

// Width and height of a picture in pixels.
struct PictureDimensions {
    int width = 0;
    int height = 0;
};

// Reads a picture's size from its header (PNG, JPEG, GIF, BMP) without decoding it, so that a
// picture too large to keep can be refused before its pixels are unpacked.
class PictureSize {
public:
    // The size the header gives, or nothing for a format it does not know or a broken header.
    static std::optional<PictureDimensions> Read(const std::string& bytes);
    // Whether a picture of this size fits within the limit on both sides.
    static bool Within(const PictureDimensions& size, int limit) {
        return size.width <= limit && size.height <= limit;
    }
};

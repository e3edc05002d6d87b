#include "platform/engine/PngReader.h"

// Desktop only: the browser build decodes every picture with SDL_image.
#ifndef __EMSCRIPTEN__

#include <png.h>

#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

namespace {

constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
// Beyond this a picture is refused rather than allocated (a side of 2^31 is allowed).
constexpr std::uint64_t maxBytes = std::numeric_limits<int>::max();

std::uint32_t Big32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return v;
}

}  // namespace

bool PngReader::Handles(const std::string& bytes) {
    const std::string_view all(bytes);
    if (!all.starts_with(signature)) {
        return false;
    }
    // SDL_image keeps sixteen-bit channels by dropping their low byte and ignores the file's
    // gamma, where libpng's reader would round and correct: such files stay with SDL_image.
    for (std::size_t at = signature.size(); at + 8 <= all.size();) {
        const std::uint32_t length = Big32(all, at);
        const std::string_view type = all.substr(at + 4, 4);
        if (type == "IHDR" && (length < 13 || at + 8 + 13 > all.size() || all[at + 16] > 8)) {
            return false;
        }
        if (type == "gAMA" || type == "cHRM" || type == "iCCP" || type == "sRGB") {
            return false;
        }
        if (type == "IDAT") {
            return true;
        }
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

bool PngReader::Decode(const std::string& bytes, Texture& into, std::string* error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    auto fail = [&] {
        if (error != nullptr) {
            *error = image.message;
        }
        png_image_free(&image);
        return false;
    };
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        return fail();
    }
    image.format = PNG_FORMAT_RGBA;
    if (static_cast<std::uint64_t>(image.width) * image.height * 4 > maxBytes) {
        png_image_free(&image);
        if (error != nullptr) {
            *error = "picture too large";
        }
        return false;
    }
    std::vector<std::uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        return fail();
    }
    into.SetPixels(static_cast<int>(image.width), static_cast<int>(image.height),
                   std::move(pixels));
    return true;
}

#endif

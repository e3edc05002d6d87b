/*
 * Hands decoding and encoding to PictureCodec, but reads a PNG's size itself from the first 24
 * bytes, without decoding the picture.
 */
#include "platform/engine/ImageCodec.h"

#include <cstdint>

#include "platform/engine/media/PictureCodec.h"

bool ImageCodec::Decode(const std::string& bytes, Texture& into, std::string* error) {
    return PictureCodec::Decode(bytes, into, error);
}

bool ImageCodec::ReadPngSize(std::string_view head, int* width, int* height) {
    constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
    // The header chunk comes first: its length (13), its type, then the size, big-endian.
    constexpr std::string_view headerChunk("\0\0\0\x0dIHDR", 8);
    // The length test comes first: it keeps substr and the reads up to byte 23 within the data.
    if (head.size() < pngHeadBytes || !head.starts_with(signature) ||
        head.substr(8, 8) != headerChunk) {
        return false;
    }
    auto big32 = [&](std::size_t at) {
        std::uint32_t v = 0;
        for (std::size_t i = 0; i < 4; ++i) {
            // The cast stops a signed char from smearing ones over the higher bytes. Bytes 0, 0,
            // 1, 44 give 1 * 256 + 44 = 300.
            v = (v << 8) | static_cast<unsigned char>(head[at + i]);
        }
        return v;
    };
    const std::uint32_t w = big32(16);
    const std::uint32_t h = big32(20);
    // The format allows sides up to 2^31 - 1; zero is no picture.
    if (w == 0 || h == 0 || w > 0x7FFFFFFFu || h > 0x7FFFFFFFu) {
        return false;
    }
    *width = static_cast<int>(w);
    *height = static_cast<int>(h);
    return true;
}

std::optional<std::string> ImageCodec::EncodePng(const Texture& texture) {
    return PictureCodec::EncodePng(texture);
}

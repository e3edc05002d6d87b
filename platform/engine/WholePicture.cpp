#include "platform/engine/WholePicture.h"

#include <cstdint>
#include <string_view>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/PictureSize.h"

namespace {

std::uint32_t Big32(std::string_view bytes, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        v = (v << 8) | static_cast<unsigned char>(bytes[at + i]);
    }
    return v;
}

// PNG: the chunks, each length, type, data and check, run on to the end chunk.
bool PngReachesItsEnd(std::string_view bytes) {
    for (std::size_t at = 8; at + 12 <= bytes.size();) {
        if (bytes.substr(at + 4, 4) == "IEND") {
            return true;
        }
        at += 12 + static_cast<std::size_t>(Big32(bytes, at));
    }
    return false;
}

// JPEG: the end marker closes the file (zero bytes of padding may follow it).
bool JpegReachesItsEnd(std::string_view bytes) {
    const std::size_t last = bytes.find_last_not_of('\0');
    return last != std::string_view::npos && last >= 1 && bytes.substr(last - 1, 2) == "\xFF\xD9";
}

std::string SizeText(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

}  // namespace

std::string WholePicture::Check(const std::string& bytes, int maxSide, Texture* decoded) {
    const std::string_view all(bytes);
    const std::string limit = SizeText(maxSide, maxSide);
    // A size the header gives is checked before any pixel is unpacked.
    if (const std::optional<PictureDimensions> size = PictureSize::Read(bytes);
        size && !PictureSize::Within(*size, maxSide)) {
        return "the picture is " + SizeText(size->width, size->height) + ", larger than " + limit;
    }
    if (all.starts_with("\x89PNG\r\n\x1a\n") && !PngReachesItsEnd(all)) {
        return "the picture is cut short (no end chunk)";
    }
    if (all.starts_with("\xFF\xD8") && !JpegReachesItsEnd(all)) {
        return "the picture is cut short (no end marker)";
    }
    Texture local(1, 1);
    Texture& into = decoded != nullptr ? *decoded : local;
    std::string why;
    if (!ImageCodec::Decode(bytes, into, &why)) {
        return "it is not a picture" + (why.empty() ? std::string() : " (" + why + ")");
    }
    if (into.Width() > maxSide || into.Height() > maxSide) {
        return "the picture is " + SizeText(into.Width(), into.Height()) + ", larger than " + limit;
    }
    return {};
}

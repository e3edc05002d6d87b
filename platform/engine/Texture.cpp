/*
 * Holds RGBA pixels that are either set directly or decoded on first use. A texture made from a
 * file starts with only a size and a pending path. The first call to Pixels() runs DecodePending,
 * which asks the worker decoder first and otherwise reads and decodes the file itself. Either
 * result must match the size promised earlier, and a failure is logged and replaced by a checker.
 */
#include "platform/engine/Texture.h"

#include <atomic>

#include "platform/engine/ImageCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/PictureDecoder.h"
#include "platform/engine/storage/DataFolder.h"

std::uint64_t Texture::NextRevision() {
    // Atomic, so that a texture may be made on any thread.
    static std::atomic<std::uint64_t> next{1};
    // Relaxed order is enough, since only the uniqueness of the number matters and no other data
    // is published through it.
    return next.fetch_add(1, std::memory_order_relaxed);
}

Texture::Texture(int width, int height, std::string name)
    : width(width > 0 ? width : 0), height(height > 0 ? height : 0), name(std::move(name)) {
    pixels.assign(static_cast<std::size_t>(this->width) * this->height * 4, 0);
}

void Texture::SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba) {
    // Negative sides are refused before the cast to an unsigned type could turn them into huge
    // ones. A 2x3 picture needs exactly 24 bytes.
    if (newWidth < 0 || newHeight < 0 ||
        rgba.size() != static_cast<std::size_t>(newWidth) * newHeight * 4) {
        Log::Error("Texture " + name + ": " + std::to_string(rgba.size()) +
                   " bytes do not make a " + std::to_string(newWidth) + "x" +
                   std::to_string(newHeight) + " RGBA picture; pixels unchanged");
        return;
    }
    width = newWidth;
    height = newHeight;
    pixels = std::move(rgba);
    revision = NextRevision();
}

std::shared_ptr<Texture> Texture::FromFile(const std::string& path, int width, int height) {
    auto texture = std::make_shared<Texture>(0, 0, path);
    // Set after construction, because passing the size to the constructor would allocate the
    // pixels at once.
    texture->width = width > 0 ? width : 0;
    texture->height = height > 0 ? height : 0;
    texture->pendingFile = path;
    return texture;
}

std::shared_ptr<Texture> Texture::FromDecoder(const std::string& path, int width, int height,
                                              std::weak_ptr<PictureDecoder> decoder) {
    auto texture = FromFile(path, width, height);
    texture->decodedAheadBy = std::move(decoder);
    return texture;
}

std::vector<std::uint8_t> Texture::CheckerPixels(int width, int height) {
    constexpr int cell = 16;
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Cells are 16 pixels wide: (20, 5) lies in cell (1, 0), whose odd sum makes it black.
            const bool magenta = ((x / cell) + (y / cell)) % 2 == 0;
            std::uint8_t* p = &rgba[(static_cast<std::size_t>(y) * width + x) * 4];
            p[0] = magenta ? 255 : 0;
            p[1] = 0;
            p[2] = magenta ? 255 : 0;
            p[3] = 255;
        }
    }
    return rgba;
}

// True means the decoder had an outcome, even a failed one, so the file is not decoded a second
// time here.
bool Texture::TakeDecodedAhead(std::string* problem) const {
    const std::shared_ptr<PictureDecoder> decoder = decodedAheadBy.lock();
    decodedAheadBy.reset();
    PictureDecoder::Result result;
    if (!decoder || !decoder->Take(pendingFile, result)) {
        return false;
    }
    if (!result.texture) {
        *problem = result.error;
    } else if (!TakePixels(*result.texture, problem)) {
        *problem = "cannot be decoded (" + *problem + ")";
    }
    return true;
}

// The revision stays as it is, since these are the first pixels this texture shows under it.
bool Texture::TakePixels(Texture& decoded, std::string* error) const {
    if (decoded.width != width || decoded.height != height) {
        *error = "it is " + std::to_string(decoded.width) + "x" + std::to_string(decoded.height) +
                 ", its header said " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    pixels = std::move(decoded.pixels);
    return true;
}

void Texture::DecodePending() const {
    // What went wrong, as "cannot be decoded (why)" or "is missing (why)"; empty if nothing.
    std::string problem;
    if (!TakeDecodedAhead(&problem)) {
        std::string error;
        Texture decoded(0, 0, pendingFile);
        if (const auto bytes = DataFolder::ReadFile(pendingFile, &error);
            !bytes || !ImageCodec::Decode(*bytes, decoded, &error) ||
            !TakePixels(decoded, &error)) {
            problem = "cannot be decoded (" + error + ")";
        }
    }
    const std::string path = std::move(pendingFile);
    // A moved-from string may still hold text, and Pixels() would then decode again; clearing it
    // also keeps a failed file from being retried.
    pendingFile.clear();
    if (!problem.empty()) {
        Log::Error("Picture " + path + " " + problem + "; showing a placeholder");
        pixels = CheckerPixels(width, height);
    }
}

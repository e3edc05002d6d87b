#include "platform/engine/Texture.h"

#include <atomic>

#include "platform/engine/Log.h"

std::uint64_t Texture::NextRevision() {
    // Atomic, so that a texture may be made on any thread.
    static std::atomic<std::uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

Texture::Texture(int width, int height, std::string name)
    : width(width > 0 ? width : 0), height(height > 0 ? height : 0), name(std::move(name)) {
    pixels.assign(static_cast<std::size_t>(this->width) * this->height * 4, 0);
}

void Texture::SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba) {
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

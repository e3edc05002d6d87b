#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// A picture in memory: RGBA pixels, 8 bits a channel, rows top to bottom. Drivers upload it
// to the graphics card when it is drawn and again whenever its revision changes.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height, std::string name = {});

    // Width and height in pixels.
    int Width() const { return width; }
    int Height() const { return height; }
    // RGBA bytes, width * height * 4.
    const std::vector<std::uint8_t>& Pixels() const { return pixels; }
    // Replace size and pixels (bumps the revision).
    void SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba);
    // Changes every time the pixels change.
    std::uint64_t Revision() const { return revision; }
    // Where the picture came from, for messages.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    std::uint64_t revision = 1;
    std::string name;
};

using TexturePtr = std::shared_ptr<Texture>;

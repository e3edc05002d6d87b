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
    // Changes every time the pixels change, and no two pictures share one: a picture made
    // where a freed one lived still reads as new.
    std::uint64_t Revision() const { return revision; }
    // Where the picture came from, for messages.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

private:
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;
    static std::uint64_t NextRevision();

    std::uint64_t revision = NextRevision();
    std::string name;
};

using TexturePtr = std::shared_ptr<Texture>;

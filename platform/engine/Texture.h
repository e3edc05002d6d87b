#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class PictureDecoder;

// A picture in memory: RGBA pixels, 8 bits a channel, rows top to bottom. Drivers upload it
// to the graphics card when it is drawn and again whenever its revision changes. A picture
// of the pack knows its size from its file's header and decodes its pixels when they are
// first asked for, so a run that never shows it never decodes it.
class Texture {
public:
    Texture() = default;
    Texture(int width, int height, std::string name = {});

    // A picture of the given size (read from the file's header) whose pixels are decoded from
    // the file on first use; a file that then fails to decode logs an error and shows a
    // checker pattern of that size.
    static std::shared_ptr<Texture> FromFile(const std::string& path, int width, int height);
    // The same, for a file that worker threads are decoding: on first use the pixels are
    // taken from them (waiting if one is on it, decoded here if none has begun).
    static std::shared_ptr<Texture> FromDecoder(const std::string& path, int width, int height,
                                                std::weak_ptr<PictureDecoder> decoder);
    // The magenta-and-black checker shown in place of a missing picture, as RGBA bytes.
    static std::vector<std::uint8_t> CheckerPixels(int width, int height);

    // Width and height in pixels.
    int Width() const { return width; }
    int Height() const { return height; }
    // RGBA bytes, width * height * 4 (decoded now if they come from a file not read yet).
    const std::vector<std::uint8_t>& Pixels() const {
        if (!pendingFile.empty()) {
            DecodePending();
        }
        return pixels;
    }
    // Whether the pixels are in memory (false for a picture of the pack not used yet).
    bool Decoded() const { return pendingFile.empty(); }
    // Replace size and pixels (bumps the revision).
    void SetPixels(int newWidth, int newHeight, std::vector<std::uint8_t> rgba);
    // Changes every time the pixels change, and no two pictures share one: a picture made
    // where a freed one lived still reads as new.
    std::uint64_t Revision() const { return revision; }
    // Where the picture came from, for messages.
    const std::string& Name() const { return name; }
    void SetName(std::string value) { name = std::move(value); }

private:
    static std::uint64_t NextRevision();
    void DecodePending() const;
    // The decoder's outcome for the pending file, with what went wrong in `problem`; false if
    // it has none (the file is decoded here then).
    bool TakeDecodedAhead(std::string* problem) const;
    // Take a decoded picture's pixels if it has the size the header gave; false with why not.
    bool TakePixels(Texture& decoded, std::string* error) const;

    int width = 0;
    int height = 0;
    // Decoded on first use from pendingFile, which is cleared then (so they are mutable).
    mutable std::vector<std::uint8_t> pixels;
    mutable std::string pendingFile;
    // Workers that may hold the pending file's pixels.
    mutable std::weak_ptr<PictureDecoder> decodedAheadBy;

    std::uint64_t revision = NextRevision();
    std::string name;
};

using TexturePtr = std::shared_ptr<Texture>;

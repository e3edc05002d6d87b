#pragma once

#include <cstdint>
#include <vector>

#include "platform/engine/render/FrameKeys.h"

class DrawList;
struct SDL_Renderer;
struct SDL_Texture;

// The settled part of a window's frame kept as one opaque picture. Entries of the draw list
// that have not changed for a while (the board, its squares, what sits still) and come before
// everything that moves are drawn once into a texture; each frame copies it and draws the
// rest on top. The picture is drawn again whenever one of its entries, the camera or the
// screen size changes.
class Composition {
public:
    explicit Composition(SDL_Renderer* renderer);
    ~Composition();
    Composition(const Composition&) = delete;
    Composition& operator=(const Composition&) = delete;

    // Note what changed since the last frame; how many leading entries are settled and worth
    // taking from the kept picture (0: draw the frame whole). Fewer than `least` are not
    // worth it: a frame drawn whole copies the whole picture, one drawn by its changed areas
    // only those areas.
    std::size_t Settle(const DrawList& list, std::size_t least = 8);
    // Whether the kept picture shows the first `count` entries as they are now.
    bool Holds(const DrawList& list, std::size_t count) const;
    // Point drawing at the kept picture (made or resized to the screen, and then `fresh`:
    // showing nothing yet); false if the renderer cannot draw into a texture.
    bool BeginKeeping(int width, int height, bool* fresh);
    // Point drawing back at the window; the picture now shows the first `count` entries.
    void EndKeeping(const DrawList& list, std::size_t count);
    // Copy the kept picture over the whole window, replacing what is there.
    void Copy();
    // Copy the kept picture's pixels inside an area (x, y, width, height) to the same place.
    void CopyArea(int x, int y, int width, int height);
    // Keep nothing (the picture is drawn again from nothing when next kept).
    void Forget() {
        keptCount = 0;
        keptDigest = 0;
    }
    // How many leading entries the kept picture shows (0: none kept).
    std::size_t KeptCount() const { return kept ? keptCount : 0; }

private:
    // What an entry showed and the frame it last changed.
    struct Entry {
        std::uint64_t digest = 0;
        std::uint64_t changed = 0;
    };
    static std::uint64_t PrefixDigest(const DrawList& list, std::size_t count);

    SDL_Renderer* renderer;
    bool supported = false;
    SDL_Texture* kept = nullptr;
    int width = 0;
    int height = 0;
    std::uint64_t keptDigest = 0;
    std::size_t keptCount = 0;
    std::uint64_t frame = 0;
    // The last frame's entries by position, found again by their keys; `next` is scratch.
    std::vector<Entry> entries;
    std::vector<Entry> next;
    FrameKeys frameKeys;
};

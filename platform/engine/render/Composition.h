#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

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
    // taking from the kept picture (0: draw the frame whole). Fewer than a few are not worth
    // copying a whole picture for.
    std::size_t Settle(const DrawList& list);
    // Whether the kept picture shows the first `count` entries as they are now.
    bool Holds(const DrawList& list, std::size_t count) const;
    // Point drawing at the kept picture (made or resized to the screen); false if the
    // renderer cannot draw into a texture.
    bool BeginKeeping(int width, int height);
    // Point drawing back at the window; the picture now shows the first `count` entries.
    void EndKeeping(const DrawList& list, std::size_t count);
    // Copy the kept picture over the whole window, replacing what is there.
    void Copy();
    // How many leading entries the kept picture shows (0: none kept).
    std::size_t KeptCount() const { return kept ? keptCount : 0; }

private:
    // What an entry was drawn from and showed, and the frame it last changed.
    struct Entry {
        const void* key = nullptr;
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
    // The last frame's entries by position.
    std::vector<Entry> entries;
};

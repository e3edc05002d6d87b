#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

// The graphics-card copies of the engine's textures for one renderer: uploaded on first use,
// uploaded again when a texture's revision changes, dropped once the texture is freed.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer) : renderer(renderer) {}
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The card's copy of a texture, or nullptr if it has no pixels or cannot be uploaded.
    SDL_Texture* Get(const TexturePtr& texture);
    // Free the copies of textures that no longer exist (call once a frame).
    void DropFreed();
    // How many copies are held (tests).
    std::size_t Size() const { return entries.size(); }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SDL_Texture* uploaded = nullptr;
        std::uint64_t revision = 0;
        int width = 0;
        int height = 0;
    };

    bool Upload(const Texture& texture, Entry& entry);

    SDL_Renderer* renderer;
    std::unordered_map<const Texture*, Entry> entries;
};

#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include "platform/engine/Texture.h"

struct SDL_Renderer;
struct SDL_Texture;

// The graphics-card copies of the engine's textures for one renderer: uploaded on first use,
// uploaded again when a texture's revision changes, dropped once the texture is freed. On a
// software renderer it also keeps copies scaled to the size they are drawn at, since blitting
// a picture at its own size costs a fraction of scaling it on every frame.
class TextureCache {
public:
    explicit TextureCache(SDL_Renderer* renderer);
    ~TextureCache();
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;

    // The card's copy of a texture, or nullptr if it has no pixels or cannot be uploaded.
    SDL_Texture* Get(const TexturePtr& texture);
    // The copy to draw over an area of width x height pixels: a copy of exactly that size on
    // a software renderer, the plain copy otherwise.
    SDL_Texture* GetSized(const TexturePtr& texture, int width, int height);
    // Whether every pixel of the texture is fully opaque (then it can be copied, not blended).
    bool IsOpaque(const TexturePtr& texture);
    // Free the copies of textures that no longer exist and scaled copies no longer drawn (call
    // once a frame).
    void DropFreed();
    // How many copies are held, scaled ones included (tests).
    std::size_t Size() const { return entries.size() + scaled.size(); }
    // Whether the renderer draws in software and gets scaled copies.
    bool Prescales() const { return prescale; }

private:
    struct Entry {
        std::weak_ptr<Texture> source;
        SDL_Texture* uploaded = nullptr;
        std::uint64_t revision = 0;
        int width = 0;
        int height = 0;
    };

    struct ScaledKey {
        const Texture* texture;
        int width;
        int height;
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        std::size_t operator()(const ScaledKey& k) const {
            return std::hash<const void*>()(k.texture) ^ (static_cast<std::size_t>(k.width) << 20) ^
                   static_cast<std::size_t>(k.height);
        }
    };
    struct ScaledEntry {
        std::weak_ptr<Texture> source;
        SDL_Texture* uploaded = nullptr;
        std::uint64_t revision = 0;
        std::uint64_t lastUsed = 0;
    };

    struct Opacity {
        std::weak_ptr<Texture> source;
        std::uint64_t revision = 0;
        bool opaque = false;
    };

    // Whether a weak pointer held for a texture points to it (not to a freed one that lived at
    // its address), without taking a reference.
    static bool Holds(const std::weak_ptr<Texture>& source, const TexturePtr& texture) {
        return !source.owner_before(texture) && !texture.owner_before(source);
    }
    bool Upload(const Texture& texture, Entry& entry);
    SDL_Texture* Scale(const Texture& texture, int width, int height);

    SDL_Renderer* renderer;
    bool prescale = false;
    std::uint64_t frame = 0;
    std::unordered_map<const Texture*, Entry> entries;
    std::unordered_map<ScaledKey, ScaledEntry, ScaledKeyHash> scaled;
    std::unordered_map<const Texture*, Opacity> opacity;
};

#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>

#include "platform/engine/Texture.h"
#include "platform/engine/render/LookupMemo.h"

struct SDL_Renderer;
struct SDL_Surface;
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
    // Start scaling a large picture to width x height on a thread of its own, for a GetSized
    // of that size later in this frame (a frame drawn whole: the board scales while the rest
    // is measured); nothing for small pictures or where GetSized does not scale. The texture's
    // pixels must not change until the copy is taken or the frame's DropFreed lets it go.
    void ScaleAhead(const TexturePtr& texture, int width, int height);
    // Whether GetSized gives a copy of exactly width x height pixels (on a software renderer,
    // for areas that are not too large or are the texture's own size).
    bool CopiesAtOwnSize(const TexturePtr& texture, int width, int height) const;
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
        // When it was last asked for, counted in GetSized calls: a texture's latest is the size
        // it was last drawn at.
        std::uint64_t lastCall = 0;
    };

    // A scaled copy in the window's format, made on any thread; nullptr with the reason.
    struct ScaledPixels {
        SDL_Surface* surface = nullptr;
        std::string error;
    };
    // A copy being scaled ahead, and the texture it reads (kept alive until it is taken).
    struct Ahead {
        TexturePtr source;
        std::uint64_t revision = 0;
        std::future<ScaledPixels> scaled;
    };

    struct Opacity {
        std::weak_ptr<Texture> source;
        std::uint64_t revision = 0;
        bool opaque = false;
    };

    using TextureHash = std::hash<const Texture*>;
    // Whether a weak pointer held for a texture points to it (not to a freed one that lived at
    // its address), without taking a reference.
    static bool Holds(const std::weak_ptr<Texture>& source, const TexturePtr& texture) {
        return !source.owner_before(texture) && !texture.owner_before(source);
    }
    // Forget the remembered lookups (before elements of the maps are erased).
    void ForgetLookups();

    bool Upload(const Texture& texture, Entry& entry);
    SDL_Texture* Scale(const Texture& texture, int width, int height);
    static ScaledPixels ScalePixels(const std::uint8_t* pixels, int sourceWidth, int sourceHeight,
                                    int width, int height);
    // The scaled copy as a texture of this renderer; frees the pixels.
    SDL_Texture* UploadScaled(const Texture& texture, ScaledPixels scaled);
    // Let go of copies scaled ahead and never asked for.
    void DropAhead();

    SDL_Renderer* renderer;
    bool prescale = false;
    std::uint64_t frame = 0;
    std::unordered_map<const Texture*, Entry> entries;
    std::unordered_map<ScaledKey, ScaledEntry, ScaledKeyHash> scaled;
    std::unordered_map<ScaledKey, Ahead, ScaledKeyHash> ahead;
    std::unordered_map<const Texture*, Opacity> opacity;
    LookupMemo<const Texture*, Entry, TextureHash> entryLookups;
    LookupMemo<ScaledKey, ScaledEntry, ScaledKeyHash> scaledLookups;
    LookupMemo<const Texture*, Opacity, TextureHash> opacityLookups;
    std::uint64_t sizedCalls = 0;
    // Scratch of DropFreed: each texture's latest GetSized call.
    std::unordered_map<const Texture*, std::uint64_t> latestCall;
};

/*
 * Finds the leading run of draw list entries that has stopped changing and caches its picture in a
 * render target texture. Settle gives the length of the run and Holds tells whether the cached
 * picture still matches it; if not, the entries are drawn between BeginKeeping and EndKeeping, and
 * Copy then puts the picture on the window. Once the texture cannot be made or drawn into,
 * `supported` stays false and Settle returns 0 from then on.
 */
#include "platform/engine/render/Composition.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/render/DrawList.h"

namespace {

// An entry unchanged for this many frames counts as settled.
constexpr std::uint64_t settleFrames = 15;
}  // namespace

Composition::Composition(SDL_Renderer* renderer)
    : renderer(renderer), supported(SDL_RenderTargetSupported(renderer) == SDL_TRUE) {}

Composition::~Composition() {
    if (kept) {
        SDL_DestroyTexture(kept);
    }
}

std::size_t Composition::Settle(const DrawList& list) {
    // Fewer settled entries than this are drawn whole.
    constexpr std::size_t leastSettled = 8;
    ++frame;
    const std::size_t count = list.EntryCount();
    entries.resize(count);
    std::size_t settled = 0;
    bool leading = true;
    // An entry that moved to another place in the list counts as changed.
    for (std::size_t i = 0; i < count; ++i) {
        Entry& entry = entries[i];
        const void* key = list.EntryKey(i);
        const std::uint64_t digest = list.EntryDigest(i);
        if (entry.key != key || entry.digest != digest) {
            // Entries added by the resize have a null key, so they too start their wait at this
            // frame; one changed in frame 10 is settled from frame 25.
            entry = {key, digest, frame};
        }
        // The first unsettled entry ends the run even if later ones are still, because those must
        // be drawn over it.
        leading = leading && frame - entry.changed >= settleFrames;
        settled += leading ? 1 : 0;
    }
    return supported && settled >= leastSettled ? settled : 0;
}

std::uint64_t Composition::PrefixDigest(const DrawList& list, std::size_t count) {
    std::uint64_t hash = list.ViewDigest() ^ (count * 0x9e3779b97f4a7c15ull);
    for (std::size_t i = 0; i < count; ++i) {
        hash = (hash ^ list.EntryDigest(i)) * 0x100000001b3ull;
        hash ^= reinterpret_cast<std::uintptr_t>(list.EntryKey(i));
    }
    return hash;
}

bool Composition::Holds(const DrawList& list, std::size_t count) const {
    return kept && keptDigest == PrefixDigest(list, count);
}

bool Composition::BeginKeeping(int newWidth, int newHeight) {
    if (!supported || newWidth <= 0 || newHeight <= 0) {
        return false;
    }
    if (kept && (width != newWidth || height != newHeight)) {
        SDL_DestroyTexture(kept);
        kept = nullptr;
    }
    if (!kept) {
        // The window's own format, so that the copy each frame is a plain one.
        SDL_Window* window = SDL_RenderGetWindow(renderer);
        Uint32 format = window ? SDL_GetWindowPixelFormat(window)
                               : static_cast<Uint32>(SDL_PIXELFORMAT_UNKNOWN);
        // SDL has no textures with a palette, so an indexed window format needs a substitute.
        if (format == SDL_PIXELFORMAT_UNKNOWN || SDL_ISPIXELFORMAT_INDEXED(format)) {
            format = SDL_PIXELFORMAT_ARGB8888;
        }
        kept = SDL_CreateTexture(renderer, format, SDL_TEXTUREACCESS_TARGET, newWidth, newHeight);
        if (!kept) {
            Log::Error(std::string("Cannot keep the settled picture: ") + SDL_GetError() +
                       "; drawing every frame whole");
            supported = false;
            return false;
        }
        SDL_SetTextureBlendMode(kept, SDL_BLENDMODE_NONE);
        width = newWidth;
        height = newHeight;
    }
    // The old digest is dropped before drawing starts, so a failure below cannot leave Holds
    // matching a picture that is no longer complete.
    keptDigest = 0;
    keptCount = 0;
    if (SDL_SetRenderTarget(renderer, kept) != 0) {
        Log::Error(std::string("Cannot draw into the settled picture: ") + SDL_GetError() +
                   "; drawing every frame whole");
        supported = false;
        return false;
    }
    return true;
}

void Composition::EndKeeping(const DrawList& list, std::size_t count) {
    SDL_SetRenderTarget(renderer, nullptr);
    // The list must not have changed since its entries were drawn, or the digest would describe
    // another picture.
    keptDigest = PrefixDigest(list, count);
    keptCount = count;
}

void Composition::Copy() {
    SDL_RenderCopy(renderer, kept, nullptr, nullptr);
}

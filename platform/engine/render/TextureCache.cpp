#include "platform/engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace {

// Scaled copies not drawn for this many frames are freed. Two seconds: a picture that
// breathes (a marker's pulse, about a second) comes back to each of its sizes before that one
// is freed, and is scaled once per size.
constexpr std::uint64_t keepScaledFrames = 120;
// What was freed is looked for once in this many frames: the scan visits every entry.
constexpr std::uint64_t dropEveryFrames = 16;
// Larger areas are drawn by scaling the plain copy.
constexpr int maxScaledSide = 2048;

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer(renderer) {
    SDL_RendererInfo info;
    prescale = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries) {
        if (entry.uploaded) {
            SDL_DestroyTexture(entry.uploaded);
        }
    }
    for (auto& [key, entry] : scaled) {
        if (entry.uploaded) {
            SDL_DestroyTexture(entry.uploaded);
        }
    }
}

SDL_Texture* TextureCache::Get(const TexturePtr& texture) {
    if (!texture || texture->Width() <= 0 || texture->Height() <= 0) {
        return nullptr;
    }
    Entry& entry = entries[texture.get()];
    // A new texture may live at the address of a freed one; the weak pointer tells them apart.
    if (!Holds(entry.source, texture)) {
        if (entry.uploaded) {
            SDL_DestroyTexture(entry.uploaded);
        }
        entry = Entry{texture, nullptr, 0, 0, 0};
    }
    if (entry.revision != texture->Revision() && !Upload(*texture, entry)) {
        return nullptr;
    }
    return entry.uploaded;
}

bool TextureCache::Upload(const Texture& texture, Entry& entry) {
    if (entry.uploaded && (entry.width != texture.Width() || entry.height != texture.Height())) {
        SDL_DestroyTexture(entry.uploaded);
        entry.uploaded = nullptr;
    }
    if (!entry.uploaded) {
        entry.uploaded =
            SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              texture.Width(), texture.Height());
        if (!entry.uploaded) {
            // Remember the revision so a texture the card refuses is not retried every frame.
            entry.revision = texture.Revision();
            Log::Error("Cannot upload picture " + texture.Name() + ": " + SDL_GetError());
            return false;
        }
        SDL_SetTextureBlendMode(entry.uploaded, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(entry.uploaded, SDL_ScaleModeLinear);
        entry.width = texture.Width();
        entry.height = texture.Height();
    }
    SDL_UpdateTexture(entry.uploaded, nullptr, texture.Pixels().data(), texture.Width() * 4);
    entry.revision = texture.Revision();
    return true;
}

SDL_Texture* TextureCache::GetSized(const TexturePtr& texture, int width, int height) {
    if (!prescale || !texture || width <= 0 || height <= 0 || width > maxScaledSide ||
        height > maxScaledSide || (width == texture->Width() && height == texture->Height())) {
        return Get(texture);
    }
    if (texture->Width() <= 0 || texture->Height() <= 0) {
        return nullptr;
    }
    ScaledEntry& entry = scaled[ScaledKey{texture.get(), width, height}];
    if (!Holds(entry.source, texture) || entry.revision != texture->Revision()) {
        if (entry.uploaded) {
            SDL_DestroyTexture(entry.uploaded);
        }
        entry = ScaledEntry{texture, Scale(*texture, width, height), texture->Revision(), 0};
    }
    entry.lastUsed = frame;
    return entry.uploaded ? entry.uploaded : Get(texture);
}

SDL_Texture* TextureCache::Scale(const Texture& texture, int width, int height) {
    // SDL only reads the source pixels, but its surface type wants a mutable pointer.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(texture.Pixels().data()), texture.Width(), texture.Height(), 32,
        texture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* converted = nullptr;
    if (source && target && SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0) {
        converted = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    SDL_Texture* result = converted ? SDL_CreateTextureFromSurface(renderer, converted) : nullptr;
    if (result) {
        SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
    } else {
        Log::Error("Cannot scale picture " + texture.Name() + ": " + SDL_GetError());
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
    SDL_FreeSurface(converted);
    return result;
}

bool TextureCache::IsOpaque(const TexturePtr& texture) {
    if (!texture) {
        return false;
    }
    Opacity& known = opacity[texture.get()];
    if (!Holds(known.source, texture) || known.revision != texture->Revision()) {
        const auto& pixels = texture->Pixels();
        bool opaque = !pixels.empty();
        for (std::size_t i = 3; opaque && i < pixels.size(); i += 4) {
            opaque = pixels[i] == 255;
        }
        known = Opacity{texture, texture->Revision(), opaque};
    }
    return known.opaque;
}

void TextureCache::DropFreed() {
    ++frame;
    if (frame % dropEveryFrames != 0) {
        return;
    }
    std::erase_if(opacity, [](const auto& item) { return item.second.source.expired(); });
    std::erase_if(entries, [](auto& item) {
        if (item.second.source.expired()) {
            if (item.second.uploaded) {
                SDL_DestroyTexture(item.second.uploaded);
            }
            return true;
        }
        return false;
    });
    std::erase_if(scaled, [this](auto& item) {
        if (item.second.source.expired() || frame - item.second.lastUsed > keepScaledFrames) {
            if (item.second.uploaded) {
                SDL_DestroyTexture(item.second.uploaded);
            }
            return true;
        }
        return false;
    });
}

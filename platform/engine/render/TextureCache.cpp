#include "platform/engine/render/TextureCache.h"

#include <SDL.h>

#include <algorithm>

#include "platform/engine/Log.h"

namespace {

// Scaled copies not drawn for this many frames are freed, unless it is the size their texture
// was last drawn at: a picture that sits still in the kept picture is not scaled again when
// that is redrawn. Two seconds: a picture that breathes (a marker's pulse, about a second)
// comes back to each of its sizes before that one is freed, and is scaled once per size.
constexpr std::uint64_t keepScaledFrames = 120;
// What was freed is looked for once in this many frames: the scan visits every entry.
constexpr std::uint64_t dropEveryFrames = 16;
// Larger areas are drawn by scaling the plain copy.
constexpr int maxScaledSide = 2048;
// Copies of at least this many pixels are worth a thread of their own when scaled ahead.
constexpr int leastAheadPixels = 128 * 1024;

}  // namespace

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer(renderer) {
    SDL_RendererInfo info;
    prescale = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
}

TextureCache::~TextureCache() {
    DropAhead();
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
    Entry* found = entryLookups.Find(texture.get());
    if (!found) {
        found = &entries[texture.get()];
        entryLookups.Remember(texture.get(), found);
    }
    Entry& entry = *found;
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
    const ScaledKey key{texture.get(), width, height};
    ScaledEntry* found = scaledLookups.Find(key);
    if (!found) {
        found = &scaled[key];
        scaledLookups.Remember(key, found);
    }
    ScaledEntry& entry = *found;
    if (!Holds(entry.source, texture) || entry.revision != texture->Revision()) {
        if (entry.uploaded) {
            SDL_DestroyTexture(entry.uploaded);
        }
        SDL_Texture* made = nullptr;
        if (auto early = ahead.find(key); early != ahead.end() && early->second.source == texture &&
                                          early->second.revision == texture->Revision()) {
            made = UploadScaled(*texture, early->second.scaled.get());
            ahead.erase(early);
        } else {
            made = Scale(*texture, width, height);
        }
        entry = ScaledEntry{texture, made, texture->Revision(), 0, 0};
    }
    entry.lastUsed = frame;
    entry.lastCall = ++sizedCalls;
    return entry.uploaded ? entry.uploaded : Get(texture);
}

bool TextureCache::CopiesAtOwnSize(const TexturePtr& texture, int width, int height) const {
    if (!prescale || !texture || texture->Width() <= 0 || texture->Height() <= 0 || width <= 0 ||
        height <= 0) {
        return false;
    }
    return (width <= maxScaledSide && height <= maxScaledSide) ||
           (width == texture->Width() && height == texture->Height());
}

void TextureCache::ScaleAhead(const TexturePtr& texture, int width, int height) {
    if (!prescale || !texture || width <= 0 || height <= 0 || width > maxScaledSide ||
        height > maxScaledSide || width * height < leastAheadPixels ||
        (width == texture->Width() && height == texture->Height())) {
        return;
    }
    const ScaledKey key{texture.get(), width, height};
    if (auto known = scaled.find(key); known != scaled.end() &&
                                       Holds(known->second.source, texture) &&
                                       known->second.revision == texture->Revision()) {
        return;
    }
    if (ahead.contains(key)) {
        return;
    }
    // The pixels are taken here, on the drawing thread; the texture stays alive and
    // unchanged until the copy is taken or dropped, within this frame.
    const std::uint8_t* pixels = texture->Pixels().data();
    if (texture->Pixels().size() <
        static_cast<std::size_t>(texture->Width()) * texture->Height() * 4) {
        return;
    }
    ahead.emplace(
        key, Ahead{texture, texture->Revision(),
                   std::async(std::launch::async, [=, w = texture->Width(), h = texture->Height()] {
                       ScaledPixels made = ScalePixels(pixels, w, h, width, height);
                       // What SDL kept for this thread (its error text) goes with it.
                       SDL_TLSCleanup();
                       return made;
                   })});
}

TextureCache::ScaledPixels TextureCache::ScalePixels(const std::uint8_t* pixels, int sourceWidth,
                                                     int sourceHeight, int width, int height) {
    ScaledPixels made;
    // SDL only reads the source pixels, but its surface type wants a mutable pointer.
    SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<std::uint8_t*>(pixels), sourceWidth, sourceHeight, 32, sourceWidth * 4,
        SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (source && target && SDL_SoftStretchLinear(source, nullptr, target, nullptr) == 0) {
        made.surface = SDL_ConvertSurfaceFormat(target, SDL_PIXELFORMAT_ARGB8888, 0);
    }
    if (!made.surface) {
        made.error = SDL_GetError();
    }
    SDL_FreeSurface(source);
    SDL_FreeSurface(target);
    return made;
}

SDL_Texture* TextureCache::UploadScaled(const Texture& texture, ScaledPixels scaled) {
    SDL_Texture* result =
        scaled.surface ? SDL_CreateTextureFromSurface(renderer, scaled.surface) : nullptr;
    if (result) {
        SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
    } else {
        Log::Error("Cannot scale picture " + texture.Name() + ": " +
                   (scaled.surface ? std::string(SDL_GetError()) : scaled.error));
    }
    SDL_FreeSurface(scaled.surface);
    return result;
}

SDL_Texture* TextureCache::Scale(const Texture& texture, int width, int height) {
    return UploadScaled(texture, ScalePixels(texture.Pixels().data(), texture.Width(),
                                             texture.Height(), width, height));
}

void TextureCache::DropAhead() {
    for (auto& [key, early] : ahead) {
        SDL_FreeSurface(early.scaled.get().surface);
    }
    ahead.clear();
}

bool TextureCache::IsOpaque(const TexturePtr& texture) {
    if (!texture) {
        return false;
    }
    Opacity* found = opacityLookups.Find(texture.get());
    if (!found) {
        found = &opacity[texture.get()];
        opacityLookups.Remember(texture.get(), found);
    }
    Opacity& known = *found;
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

void TextureCache::ForgetLookups() {
    entryLookups.Clear();
    scaledLookups.Clear();
    opacityLookups.Clear();
}

void TextureCache::DropFreed() {
    ++frame;
    DropAhead();
    if (frame % dropEveryFrames != 0) {
        return;
    }
    ForgetLookups();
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
    // The copy of the size a texture was last drawn at is kept however long ago that was: for
    // the textures of copies unused for a while, the latest call among their copies.
    const auto unused = [this](const ScaledEntry& entry) {
        return frame - entry.lastUsed > keepScaledFrames;
    };
    latestCall.clear();
    for (const auto& [key, entry] : scaled) {
        if (unused(entry)) {
            latestCall.emplace(key.texture, 0);
        }
    }
    if (!latestCall.empty()) {
        for (const auto& [key, entry] : scaled) {
            if (const auto latest = latestCall.find(key.texture); latest != latestCall.end()) {
                latest->second = std::max(latest->second, entry.lastCall);
            }
        }
    }
    std::erase_if(scaled, [this, &unused](auto& item) {
        const bool expired = item.second.source.expired();
        if (expired ||
            (unused(item.second) && latestCall[item.first.texture] != item.second.lastCall)) {
            if (item.second.uploaded) {
                SDL_DestroyTexture(item.second.uploaded);
            }
            return true;
        }
        return false;
    });
}

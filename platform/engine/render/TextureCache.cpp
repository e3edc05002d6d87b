#include "platform/engine/render/TextureCache.h"

#include <SDL.h>

#include "platform/engine/Log.h"

TextureCache::~TextureCache() {
    for (auto& [key, entry] : entries) {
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
    if (entry.source.lock() != texture) {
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

void TextureCache::DropFreed() {
    std::erase_if(entries, [](auto& item) {
        if (item.second.source.expired()) {
            if (item.second.uploaded) {
                SDL_DestroyTexture(item.second.uploaded);
            }
            return true;
        }
        return false;
    });
}

/*
 * Builds the chunk a late voice plays and frees it; the bytes stay with the clip or with the
 * vector here, as Mix_QuickLoad_RAW only points at them.
 */
#include "platform/engine/audio/LateChunk.h"

#include <SDL_mixer.h>

LateChunk::LateChunk(const Mix_Chunk& whole, std::size_t from, bool loop) {
    const std::size_t rest = whole.alen - from;
    if (!loop) {
        // The clip's own samples outlive every voice playing them.
        chunk = Mix_QuickLoad_RAW(whole.abuf + from, static_cast<Uint32>(rest));
        return;
    }
    // Bytes ABCDEF with `from` 2 become CDEFAB.
    turned.reserve(whole.alen);
    turned.insert(turned.end(), whole.abuf + from, whole.abuf + whole.alen);
    turned.insert(turned.end(), whole.abuf, whole.abuf + from);
    chunk = Mix_QuickLoad_RAW(turned.data(), static_cast<Uint32>(turned.size()));
}

LateChunk::~LateChunk() {
    if (chunk != nullptr) {
        Mix_FreeChunk(chunk);
    }
}

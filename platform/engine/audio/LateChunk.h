#pragma once

#include <SDL.h>

#include <cstddef>
#include <cstdint>
#include <vector>

struct Mix_Chunk;

// A clip's samples from a point on, for a sound that starts late: a view into the clip's own
// samples when it plays once, a turned copy (the rest, then the beginning) when it loops, so
// that every pass after the first is the whole clip again. It goes once its voice is over.
class LateChunk {
public:
    // `from` is a byte offset at a sample frame, inside the chunk.
    LateChunk(const Mix_Chunk& whole, std::size_t from, bool loop);
    // Frees the chunk (a channel still playing it stops).
    ~LateChunk();
    LateChunk(const LateChunk&) = delete;
    LateChunk& operator=(const LateChunk&) = delete;

    Mix_Chunk* Chunk() const { return chunk; }

    // The voice it plays on.
    int channel = -1;
    std::uint64_t serial = 0;

private:
    std::vector<Uint8> turned;
    Mix_Chunk* chunk = nullptr;
};

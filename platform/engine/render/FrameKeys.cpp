/*
 * Matches this frame's keys to the last frame's by position first, then through a map built at the
 * first mismatch; the calls must run Begin, Find per entry, End, whose swap makes these keys the
 * next reference.
 */
#include "platform/engine/render/FrameKeys.h"

void FrameKeys::Begin(std::size_t count) {
    current.clear();
    current.reserve(count);
    found.assign(last.size(), 0);
    mapped = false;
}

std::size_t FrameKeys::Find(std::size_t index, const void* key) {
    current.push_back(key);
    std::size_t at = none;
    if (index < last.size() && last[index] == key) {
        at = index;
    } else {
        if (!mapped) {
            where.clear();
            // A repeated key keeps its first position: {A, B, A} maps A to 0.
            for (std::size_t i = 0; i < last.size(); ++i) {
                where.emplace(last[i], i);
            }
            mapped = true;
        }
        if (const auto it = where.find(key); it != where.end()) {
            at = it->second;
        }
    }
    if (at != none && found[at] != 0) {
        at = none;  // a key shows once a frame; a second one is new
    }
    if (at != none) {
        found[at] = 1;
    }
    return at;
}

void FrameKeys::End() {
    last.swap(current);
}

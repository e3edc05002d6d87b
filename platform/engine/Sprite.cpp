/*
 * Converts texture pixels to world units: 200 pixels at 100 give 2.
 */
#include "platform/engine/Sprite.h"

Vec2 Sprite::WorldSize() const {
    if (!texture || pixelsPerUnit <= 0) {
        return {};
    }
    return {texture->Width() / pixelsPerUnit, texture->Height() / pixelsPerUnit};
}

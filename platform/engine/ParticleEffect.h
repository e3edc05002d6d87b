#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

// A particle burst template: spawned at a position, it throws `count` sprites outwards that
// shrink and fade over their lifetime, then removes itself. Game time drives it.
struct ParticleEffect {
    // Picture of one particle.
    SpritePtr sprite;
    // Particles per burst.
    int count = 12;
    // Seconds a particle lives.
    float lifetime = 0.5f;
    // Start speed range in world units per second.
    float minSpeed = 0.5f;
    float maxSpeed = 1.5f;
    // Size in world units at birth and at death.
    float startSize = 0.25f;
    float endSize = 0.0f;
    // Colour at birth and at death (alpha fades between them).
    Color startColor;
    Color endColor{1, 1, 1, 0};
    // Downward pull in world units per second squared.
    float gravity = 0;
    // Draw order among world sprites.
    int sortingOrder = 50;
};

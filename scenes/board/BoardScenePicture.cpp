/*
 * Rescales its object when the sprite it shows is not the one last fitted, checking at the start
 * and then on every update.
 */
#include "scenes/board/BoardScenePicture.h"

#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"

void BoardScenePicture::Start() {
    Fit();
}

[[gnu::hot]] void BoardScenePicture::Update() {
    Fit();
}

[[gnu::hot]] void BoardScenePicture::Fit() {
    SpriteRenderer* picture = renderer.Get();
    if (!picture) {
        picture = Owner()->GetComponent<SpriteRenderer>();
        if (picture) {
            renderer = picture->HandleAs<SpriteRenderer>();
        }
    }
    if (!picture || !picture->sprite || picture->sprite.get() == fitted) {
        return;
    }
    fitted = picture->sprite.get();
    const float natural = picture->sprite->WorldSize().x;
    if (natural > 0) {
        // With the width at 9, a sprite 4.5 units wide is scaled by 2 on every axis, so its
        // proportions hold.
        Owner()->localScale = Vec3::One(width / natural);
    }
}

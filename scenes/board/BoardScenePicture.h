#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class SpriteRenderer;

// Keeps the board picture at the size of the board's squares whatever picture it shows (the
// match setup may give it the menu's choice, at any resolution).
class BoardScenePicture : public Behaviour {
public:
    // Width the picture must span, in world units.
    float width = 9;

    // Sizes the picture the scene starts with.
    void Start() override;
    // Sizes a picture that has replaced it.
    void Update() override;

private:
    void Fit();

    const void* fitted = nullptr;
    // The object's picture, looked up again only once it is gone.
    Handle<SpriteRenderer> renderer;
};

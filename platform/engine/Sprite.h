#pragma once

#include <memory>
#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Texture.h"

// A named picture for world sprites and interface images. Its name is the file stem
// ("tovrine" for characters/tovrine.png), which the game uses as a key.
struct Sprite {
    // The key of the picture.
    std::string name;
    // Pixels it shows (the whole texture).
    TexturePtr texture;
    // How many pixels make one world unit.
    float pixelsPerUnit = 100;
    // The point of the picture that sits on the object's position (0,0 bottom-left).
    Vec2 pivot{0.5f, 0.5f};

    // Size in world units at scale 1.
    Vec2 WorldSize() const;
};

using SpritePtr = std::shared_ptr<const Sprite>;

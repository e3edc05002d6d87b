#pragma once

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

class Scene;

// The main menu's "Play online": opens the room screen, the character of the menu's first
// seat playing this device's seat in the room.
namespace MenuOnline {

void AddButton(Scene& scene, SpritePtr sprite, Vec2 at, Vec2 size);

}  // namespace MenuOnline

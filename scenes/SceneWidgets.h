#pragma once

#include <string>

#include "platform/engine/Math.h"
#include "platform/engine/Sprite.h"

class ButtonWidget;
class ImageWidget;
class Object;
class Scene;
class TextLabel;

// Small builders for the interface widgets every scene lays out, in canvas units.
namespace SceneWidgets {

// A text label of this size at a position relative to its parent (or the canvas centre).
TextLabel* AddLabel(Scene& scene, const std::string& name, Object* parent, Vec2 at, Vec2 size,
                    float fontSize, const std::string& text = {});
// A picture that keeps its shape inside the given area.
ImageWidget* AddImage(Scene& scene, const std::string& name, Object* parent, SpritePtr sprite,
                      Vec2 at, Vec2 size);

// A button picture with a bold white caption across it; its object bears `name`, its
// caption `name` + "-Label".
ButtonWidget* AddButton(Scene& scene, const std::string& name, Object* parent, SpritePtr sprite,
                        Vec2 at, Vec2 size, const std::string& caption, float fontSize);

// A panel over the whole screen: it dims what lies behind and takes every tap while it shows.
Object* AddShade(Scene& scene, const std::string& name, Object* parent);

}  // namespace SceneWidgets

#include "scenes/SceneWidgets.h"

#include <utility>

#include "platform/engine/Scene.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"

namespace SceneWidgets {

TextLabel* AddLabel(Scene& scene, const std::string& name, Object* parent, Vec2 at, Vec2 size,
                    float fontSize, const std::string& text) {
    Object* object = scene.CreateObject(name, parent);
    object->localPosition = {at.x, at.y, 0};
    auto* label = object->AddComponent<TextLabel>();
    label->text = text;
    label->size = size;
    label->fontSize = fontSize;
    return label;
}

ImageWidget* AddImage(Scene& scene, const std::string& name, Object* parent, SpritePtr sprite,
                      Vec2 at, Vec2 size) {
    Object* object = scene.CreateObject(name, parent);
    object->localPosition = {at.x, at.y, 0};
    auto* image = object->AddComponent<ImageWidget>();
    image->sprite = std::move(sprite);
    image->size = size;
    image->preserveAspect = true;
    return image;
}

}  // namespace SceneWidgets

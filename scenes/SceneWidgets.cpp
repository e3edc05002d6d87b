/*
 * Small builders for the interface objects that scenes share. Each creates a named object under a
 * parent, places it and adds its widget; the label, image and button builders return that widget
 * for further changes, while AddShade returns the object, to serve as parent for a page's content.
 */
#include "scenes/SceneWidgets.h"

#include <utility>

#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/LocalText.h"

namespace SceneWidgets {

TextLabel* AddLabel(Scene& scene, const std::string& name, Object* parent, Vec2 at, Vec2 size,
                    float fontSize, const std::string& text) {
    Object* object = scene.CreateObject(name, parent);
    object->localPosition = {at.x, at.y, 0};
    auto* label = object->AddComponent<TextLabel>();
    label->size = size;
    label->fontSize = fontSize;
    // What the scene writes here is read by the player: it speaks the player's language.
    if (!text.empty()) {
        object->AddComponent<LocalText>()->SetSource(text);
    }
    return label;
}

ImageWidget* AddImage(Scene& scene, const std::string& name, Object* parent, SpritePtr sprite,
                      Vec2 at, Vec2 size) {
    Object* object = scene.CreateObject(name, parent);
    object->localPosition = {at.x, at.y, 0};
    auto* image = object->AddComponent<ImageWidget>();
    image->sprite = std::move(sprite);
    image->size = size;
    // Keeps the picture's proportions inside the size; a caller that wants it stretched, such as
    // for a sliced card, turns this off.
    image->preserveAspect = true;
    return image;
}

ButtonWidget* AddButton(Scene& scene, const std::string& name, Object* parent, SpritePtr sprite,
                        Vec2 at, Vec2 size, const std::string& caption, float fontSize) {
    Object* object = scene.CreateObject(name, parent);
    object->localPosition = {at.x, at.y, 0};
    auto* button = object->AddComponent<ButtonWidget>();
    button->sprite = std::move(sprite);
    button->size = size;
    // Without a caption no label is made and the font size goes unused. For a button of 220 by 66
    // the label measures 196 by 46.2 and sits 2.64 above the centre.
    if (!caption.empty()) {
        // The caption sits a little above the centre, over the face of the raised button.
        TextLabel* label = AddLabel(scene, name + "-Label", object, {0, size.y * 0.04f},
                                    {size.x - 24, size.y * 0.7f}, fontSize, caption);
        label->bold = true;
        label->outline = true;
    }
    return button;
}

Object* AddShade(Scene& scene, const std::string& name, Object* parent) {
    Object* panel = scene.CreateObject(name, parent);
    auto* dim = panel->AddComponent<ImageWidget>();
    dim->fill = true;
    dim->color = Color::Rgb(20, 16, 30, 170);
    dim->size = {4000, 4000};
    // Makes the shade itself a target for presses, so that they land on it and not on controls
    // behind it.
    dim->raycastTarget = true;
    return panel;
}

}  // namespace SceneWidgets

/*
 * Turns queued pointer events into calls on widgets and on the behaviours of objects with
 * colliders. The pointer methods only append to a queue; Dispatch empties it once a frame, finds
 * what lies under each press and keeps a pressed widget in a handle, so that later moves and the
 * release go to that widget wherever the pointer is by then. A collider instead gets its whole tap
 * on the press. TapObject skips both the queue and the hit test and calls the handlers at once.
 */
#include "platform/engine/Input.h"

#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/ui/Widget.h"

namespace {

// Widgets in drawing order: scenes (active, then kept), roots in creation order, depth first.
void CollectWidgets(Object& object, std::vector<Widget*>& out) {
    // This check comes before the children are visited, so an inactive or destroyed object takes
    // its whole subtree out of the list.
    if (!object.ActiveSelf() || object.IsDestroyed()) {
        return;
    }
    for (const auto& c : object.Components()) {
        if (auto* w = dynamic_cast<Widget*>(c.get()); w && w->enabled && !w->IsDestroyed()) {
            out.push_back(w);
        }
    }
    for (Object* child : object.Children()) {
        CollectWidgets(*child, out);
    }
}

std::vector<Widget*> WidgetsInDrawOrder(Engine& engine) {
    std::vector<Widget*> widgets;
    // The persistent scene comes last, so WidgetAt, which walks the list backwards, tries its
    // widgets first.
    for (Scene* scene : {&engine.ActiveScene(), &engine.PersistentScene()}) {
        for (const auto& object : scene->Objects()) {
            if (!object->Parent()) {
                CollectWidgets(*object, widgets);
            }
        }
    }
    return widgets;
}

// Tell every enabled behaviour of the object about the tap.
void DeliverTap(Object& object) {
    // Handles to all behaviours are taken before any of them runs: OnTap may destroy or add
    // behaviours, and this loop then skips the dead ones without walking a list that changes under
    // it.
    std::vector<Handle<Behaviour>> targets;
    for (const auto& c : object.Components()) {
        targets.push_back(c->GetHandle());
    }
    for (auto& target : targets) {
        if (Behaviour* b = target.Get(); b && b->enabled) {
            b->OnTap();
        }
    }
}

// Whether every enabled behaviour of the object would act on a tap now.
bool AcceptsTap(const Object& object) {
    for (const auto& c : object.Components()) {
        // Disabled behaviours have no say, so an object with none enabled accepts.
        if (c->enabled && !c->AcceptsTap()) {
            return false;
        }
    }
    return true;
}

BoxCollider2D* EnabledCollider(const Object& object) {
    auto* collider = object.GetComponent<BoxCollider2D>();
    return collider && collider->enabled ? collider : nullptr;
}

}  // namespace

void Input::PointerDown(Vec2 pixel) {
    events.push_back({PointerKind::Down, pixel});
}

void Input::PointerMove(Vec2 pixel) {
    events.push_back({PointerKind::Move, pixel});
}

void Input::PointerUp(Vec2 pixel) {
    events.push_back({PointerKind::Up, pixel});
}

void Input::Tap(Vec2 pixel) {
    PointerDown(pixel);
    PointerUp(pixel);
}

[[gnu::hot]] void Input::Dispatch() {
    for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
        // A key pressed and released between two frames is no longer held but has a count of 1, so
        // it is still reported, for this frame only.
        pressedThisFrame[k] = presses[k] > 0;
        presses[k] = 0;
    }
    typedThisFrame.swap(typing);
    typing.clear();
    std::vector<PointerEvent> queued;
    // Events that a handler queues while this loop runs land in the emptied list and wait for the
    // next frame.
    queued.swap(events);
    const Canvas& canvas = engine.GetCanvas();
    for (const PointerEvent& e : queued) {
        const Vec2 point = canvas.ScreenToCanvas(e.pixel);
        switch (e.kind) {
            case PointerKind::Down:
                if (Widget* widget = WidgetAt(e.pixel)) {
                    // Remembered even when it is not interactable now, since moves and the release
                    // ask again. Such a widget gets no call here, yet it keeps the press from the
                    // colliders behind it.
                    pressed = widget->HandleAs<Widget>();
                    if (widget->Interactable()) {
                        Pressed(*widget);
                        widget->OnPointerDown(point);
                    }
                } else if (Object* object = ColliderAt(e.pixel)) {
                    ColliderTapped(*object);
                    DeliverTap(*object);
                }
                break;
            case PointerKind::Move:
                if (Widget* widget = pressed.Get(); widget && widget->Interactable()) {
                    widget->OnPointerDrag(point);
                }
                break;
            case PointerKind::Up:
                if (Widget* widget = pressed.Get(); widget && widget->Interactable()) {
                    // A release outside the area is delivered too; the flag lets the widget tell
                    // it from a completed tap.
                    widget->OnPointerUp(point, TapArea(*widget).Contains(point));
                }
                pressed = {};
                break;
        }
    }
}

Widget* Input::WidgetAt(Vec2 pixel) const {
    const Vec2 point = engine.GetCanvas().ScreenToCanvas(pixel);
    const auto widgets = WidgetsInDrawOrder(engine);
    for (auto it = widgets.rbegin(); it != widgets.rend(); ++it) {
        Widget* w = *it;
        // A widget that is neither a raycast target nor interactable lets the press through to
        // what is behind it.
        if ((w->raycastTarget || w->Interactable()) && TapArea(*w).Contains(point)) {
            return w;
        }
    }
    return nullptr;
}

void Input::Pressed(Widget& widget) {
    if (onPress) {
        // A copy: the listener may replace itself.
        auto listener = onPress;
        listener(widget);
    }
}

void Input::ColliderTapped(Object& object) {
    if (onColliderTap) {
        auto listener = onColliderTap;
        listener(object);
    }
}

Rect Input::TapArea(const Widget& widget) const {
    if (!widget.Interactable()) {
        return widget.CanvasRect();
    }
    return widget.TapRect(engine.GetCanvas().PointsToCanvas(Canvas::leastTapPoints));
}

float Input::ColliderPixelsPerUnit() const {
    // Least tap sizes are in points: a dense screen grows the areas by its density.
    return engine.MainCamera().PixelsPerUnit() / engine.GetCanvas().PixelsPerPoint();
}

Object* Input::ColliderAt(Vec2 pixel) const {
    const Camera& camera = engine.MainCamera();
    const Vec3 world = camera.ScreenToWorld(pixel);
    const float pixelsPerUnit = ColliderPixelsPerUnit();
    Object* best = nullptr;
    int bestOrder = 0;
    float bestDistance = 0;
    for (auto* collider : engine.FindComponents<BoxCollider2D>()) {
        if (!collider->enabled || !collider->TapRect(pixelsPerUnit).Contains({world.x, world.y})) {
            continue;
        }
        Object* object = collider->Owner();
        if (!AcceptsTap(*object)) {
            continue;
        }
        // An object without a sprite competes as if its sorting order were 0.
        const auto* renderer = object->GetComponent<SpriteRenderer>();
        const int order = renderer ? renderer->sortingOrder : 0;
        // Front to back; among objects drawn alike, the one whose centre is nearest the tap.
        const Vec2 centre = collider->WorldRect().center;
        const float dx = centre.x - world.x;
        const float dy = centre.y - world.y;
        // The squared distance ranks the same as the true one and saves the root.
        const float distance = dx * dx + dy * dy;
        // Equal distances go to the higher Id, so the choice does not hang on the order in which
        // FindComponents lists the colliders.
        const bool nearer = best && (distance < bestDistance ||
                                     (distance == bestDistance && object->Id() > best->Id()));
        // Sorting order outweighs distance: order 5 at distance 9 beats order 3 at distance 1. The
        // first candidate is taken whatever its order, so negative orders work too.
        if (!best || order > bestOrder || (order == bestOrder && nearer)) {
            best = object;
            bestOrder = order;
            bestDistance = distance;
        }
    }
    return best;
}

bool Input::CanTap(const Object& object) const {
    if (object.IsDestroyed() || !object.ActiveInHierarchy()) {
        return false;
    }
    // An enabled widget decides alone: if it is not interactable, an enabled collider on the same
    // object does not make the object tappable.
    if (auto* widget = object.GetComponent<Widget>(); widget && widget->enabled) {
        return widget->Interactable();
    }
    return EnabledCollider(object) != nullptr;
}

bool Input::TapObject(Object& object) {
    if (!CanTap(object)) {
        return false;
    }
    if (auto* widget = object.GetComponent<Widget>(); widget && widget->enabled) {
        const Rect area = widget->CanvasRect();
        // OnPointerDown may destroy the widget, so the release goes through a handle and is
        // dropped if the widget is gone.
        Handle<Widget> keep = widget->HandleAs<Widget>();
        Pressed(*widget);
        widget->OnPointerDown(area.center);
        if (Widget* still = keep.Get()) {
            still->OnPointerUp(area.center, true);
        }
        return true;
    }
    ColliderTapped(object);
    DeliverTap(object);
    return true;
}

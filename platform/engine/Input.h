#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Handle.h"
#include "platform/engine/Math.h"

class Engine;
class Object;
class Widget;

// The number keys of the main row that the debug die reads, and the back key (Escape on a
// keyboard, the phone's back button).
enum class Key { Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Back, Count };

// Held keys and pointer events. A tap is hit-tested against interface widgets first, front to
// back, then against the enabled box colliders of active objects that accept it, front to
// back; among colliders drawn at the same depth the one whose centre is nearest gets it.
class Input {
public:
    explicit Input(Engine& engine) : engine(engine) {}

    // Whether a key is held down now.
    bool IsKeyHeld(Key key) const { return held[static_cast<int>(key)]; }
    // Press or release a key.
    void SetKeyHeld(Key key, bool down) {
        const int k = static_cast<int>(key);
        if (down && !held[k]) {
            ++presses[k];
        }
        held[k] = down;
    }
    // Whether the key went down since the frame before this one (once per press, however
    // short the press was).
    bool WasKeyPressed(Key key) const { return pressedThisFrame[static_cast<int>(key)]; }

    // A key of the keyboard's letters and digits typed (upper case), '\b' for the key that
    // takes one back or '\n' for Enter; what the current frame reports arrived since the frame
    // before it.
    void Type(char typed) { typing += typed; }
    const std::string& Typed() const { return typedThisFrame; }

    // Queue a pointer press at a screen pixel (origin top-left); handled at the next frame.
    void PointerDown(Vec2 pixel);
    // Queue a pointer move while pressed.
    void PointerMove(Vec2 pixel);
    // Queue a pointer release.
    void PointerUp(Vec2 pixel);
    // A press and release at one place.
    void Tap(Vec2 pixel);
    // Deliver a tap straight to an object, as a person tapping it would: its widget or its
    // collider's behaviours. Returns false when the object cannot take taps now.
    bool TapObject(Object& object);
    // Whether the object would take a tap now (active, and an interactable widget or an
    // enabled collider).
    bool CanTap(const Object& object) const;
    // The canvas area where a widget takes taps: an interactable one's grown to the least tap
    // size in points, so that it follows the display's density.
    Rect TapArea(const Widget& widget) const;
    // Screen pixels per world unit at which colliders' least sizes (in points) apply.
    float ColliderPixelsPerUnit() const;

    // Handle the queued pointer events (the engine calls this at the start of a frame).
    void Dispatch();

    // Called when a press lands on a widget that takes it (a finger, a click or a scripted
    // tap), before the widget acts: the game's feedback on every control.
    std::function<void(Widget&)> onPress;
    // Called when a tap lands on an object's collider (a finger, a click or a scripted tap),
    // before its behaviours hear of it.
    std::function<void(Object&)> onColliderTap;

private:
    enum class PointerKind { Down, Move, Up };
    struct PointerEvent {
        PointerKind kind;
        Vec2 pixel;
    };

    Widget* WidgetAt(Vec2 pixel) const;
    void Pressed(Widget& widget);
    void ColliderTapped(Object& object);
    Object* ColliderAt(Vec2 pixel) const;

    Engine& engine;
    bool held[static_cast<int>(Key::Count)] = {};
    // Presses since the last frame began, and those the current frame reports.
    int presses[static_cast<int>(Key::Count)] = {};
    bool pressedThisFrame[static_cast<int>(Key::Count)] = {};
    std::vector<PointerEvent> events;
    std::string typing;
    std::string typedThisFrame;
    Handle<Widget> pressed;
};

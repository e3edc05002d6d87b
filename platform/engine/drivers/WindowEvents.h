#pragma once

#include <SDL.h>

#include "platform/engine/Input.h"
#include "platform/engine/Math.h"

// Turns a window's events into the engine's input: clicks and touches become taps (one
// finger at a time), the number keys 1 to 6 are held keys, Escape and the phone's back key
// are the back key. What else an event asks of the window comes back to the driver.
class WindowEvents {
public:
    // What an event asks of the window besides input.
    enum class Outcome { None, Close, Resized, Exposed };

    WindowEvents(SDL_Window* window, SDL_Renderer* renderer) : window(window), renderer(renderer) {}

    // Hand one event to the input; what the window must do about it.
    Outcome Handle(const SDL_Event& e, Input& input);

private:
    // The game's key for a scancode; false for one the game has no use for.
    static bool GameKey(SDL_Scancode code, Key* key);
    // Window coordinates to drawable pixels (they differ on high-density screens).
    Vec2 ToPixels(float x, float y) const;
    // A finger's place (0..1 across the window) in drawable pixels.
    Vec2 FingerPixels(float nx, float ny) const;

    SDL_Window* window;
    SDL_Renderer* renderer;
    // The finger that presses, while one does; other fingers are ignored.
    SDL_FingerID finger = 0;
    bool fingerDown = false;
};

/*
 * Translates one SDL event per Handle call into calls on Input, and returns what is left for the
 * caller to do to the window. Mouse and touch positions are first converted to drawable pixels, so
 * Input sees a single coordinate system. The pressing finger is the only state kept between calls,
 * so events must be handed over in the order they arrived.
 */
#include "platform/engine/drivers/WindowEvents.h"

#include <algorithm>

bool WindowEvents::GameKey(SDL_Scancode code, Key* key) {
    if (code == SDL_SCANCODE_ESCAPE || code == SDL_SCANCODE_AC_BACK) {
        *key = Key::Back;
        return true;
    }
    // The scancodes for 1 to 6 are consecutive, so 3 gives index 2; this relies on Key starting
    // with the six number keys in that order. For other codes *key stays unset.
    if (code < SDL_SCANCODE_1 || code > SDL_SCANCODE_6) {
        return false;
    }
    *key = static_cast<Key>(code - SDL_SCANCODE_1);
    return true;
}

// Both sizes are read afresh on each call, so a resize needs no notice here. With a 540-wide
// window and a 1080-wide drawable, x = 270 becomes 270 * 1080 / 540 = 540. The max keeps a zero
// window size from dividing by zero.
Vec2 WindowEvents::ToPixels(float x, float y) const {
    int windowW = 1;
    int windowH = 1;
    int drawW = 1;
    int drawH = 1;
    SDL_GetWindowSize(window, &windowW, &windowH);
    SDL_GetRendererOutputSize(renderer, &drawW, &drawH);
    return {x * drawW / std::max(windowW, 1), y * drawH / std::max(windowH, 1)};
}

Vec2 WindowEvents::FingerPixels(float nx, float ny) const {
    int drawW = 1;
    int drawH = 1;
    SDL_GetRendererOutputSize(renderer, &drawW, &drawH);
    return {nx * drawW, ny * drawH};
}

WindowEvents::Outcome WindowEvents::Handle(const SDL_Event& e, Input& input) {
    switch (e.type) {
        case SDL_QUIT:
            return Outcome::Close;
        case SDL_WINDOWEVENT:
            // SDL sends this for size changes made by the program as well as by the user.
            if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                return Outcome::Resized;
            }
            if (e.window.event == SDL_WINDOWEVENT_EXPOSED) {
                return Outcome::Exposed;
            }
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                // Keys released while another window has focus would otherwise stay held.
                for (int k = 0; k < static_cast<int>(Key::Count); ++k) {
                    input.SetKeyHeld(static_cast<Key>(k), false);
                }
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Touches arrive as finger events; their mouse copies are skipped.
            if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT) {
                const Vec2 p =
                    ToPixels(static_cast<float>(e.button.x), static_cast<float>(e.button.y));
                e.type == SDL_MOUSEBUTTONDOWN ? input.PointerDown(p) : input.PointerUp(p);
            }
            break;
        case SDL_MOUSEMOTION:
            // Motion without the left button held is dropped, so hovering never reaches the input.
            if (e.motion.which != SDL_TOUCH_MOUSEID && (e.motion.state & SDL_BUTTON_LMASK)) {
                input.PointerMove(
                    ToPixels(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
            }
            break;
        case SDL_FINGERDOWN:
            if (!fingerDown) {
                fingerDown = true;
                finger = e.tfinger.fingerId;
                input.PointerDown(FingerPixels(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERMOTION:
            if (fingerDown && e.tfinger.fingerId == finger) {
                input.PointerMove(FingerPixels(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_FINGERUP:
            // Only the finger that began the press can end it; after that, the next finger to go
            // down starts a new one.
            if (fingerDown && e.tfinger.fingerId == finger) {
                fingerDown = false;
                input.PointerUp(FingerPixels(e.tfinger.x, e.tfinger.y));
            }
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            Key key;
            // Held keys go by scancode (the key's place), typed characters by keycode (the
            // layout's symbol), so one press can do both.
            if (GameKey(e.key.keysym.scancode, &key)) {
                input.SetKeyHeld(key, e.type == SDL_KEYDOWN);
            }
            if (e.type == SDL_KEYDOWN) {
                const SDL_Keycode sym = e.key.keysym.sym;
                if (sym >= SDLK_a && sym <= SDLK_z) {
                    input.Type(static_cast<char>('A' + (sym - SDLK_a)));
                } else if (sym >= SDLK_0 && sym <= SDLK_9) {
                    input.Type(static_cast<char>('0' + (sym - SDLK_0)));
                } else if (sym == SDLK_BACKSPACE) {
                    input.Type('\b');
                } else if (sym == SDLK_RETURN || sym == SDLK_KP_ENTER) {
                    input.Type('\n');
                }
            }
            break;
        }
        default:
            break;
    }
    return Outcome::None;
}

/*
 * Hands the duration to the browser's navigator.vibrate in Emscripten builds; elsewhere does
 * nothing.
 */
#include "platform/engine/Vibration.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>

EM_JS(void, BrowserVibrate, (int milliseconds), {
    if (navigator.vibrate) {
        navigator.vibrate(milliseconds);
    }
});

void Vibrate(int milliseconds) {
    BrowserVibrate(milliseconds);
}
#else
void Vibrate(int) {}
#endif

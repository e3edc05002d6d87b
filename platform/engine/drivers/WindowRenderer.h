#pragma once

#include <SDL.h>

#include <string>

// How a window draws: with the graphics card through SDL when there is one that does not
// rasterise on the processor, else with SDL's own software renderer drawing into the
// window's shared-memory picture.
struct WindowRenderer {
    // nullptr with `error` saying why when no renderer can be made.
    SDL_Renderer* renderer = nullptr;
    std::string error;

    // Make the renderer for a window, logging which one draws.
    static WindowRenderer Create(SDL_Window* window);
};

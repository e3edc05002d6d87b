#pragma once

#include <SDL.h>

#include <string>

// The SDL_image function the picture codec needs for what is not a plain PNG (a JPEG sponsor
// picture), resolved on first use so that the first frame does not wait for SDL_image and the
// many format libraries it brings.
struct ImageLibrary {
    SDL_Surface* (*loadRw)(SDL_RWops* source, int freeSource) = nullptr;

    // The library, loaded and started on the first call (any thread); nullptr when it cannot
    // be, with the reason in *error and one error line in the log for the process.
    static const ImageLibrary* Get(std::string* error);
};

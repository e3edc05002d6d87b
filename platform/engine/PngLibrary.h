#pragma once

#include <png.h>

#include <string>

// The few libpng functions the PNG reader calls, resolved on first use: a window run loads the
// library ahead of its back end (MediaBackend::Get), so that pictures decode while the back
// end is still loading; a headless run that shows nothing never loads it.
struct PngLibrary {
    int (*beginRead)(png_imagep image, png_const_voidp memory, size_t size) = nullptr;
    int (*finishRead)(png_imagep image, png_const_colorp background, void* buffer,
                      png_int_32 rowStride, void* colormap) = nullptr;
    void (*free)(png_imagep image) = nullptr;

    // The library, loaded on the first call (any thread); nullptr when it cannot be, with the
    // reason in *error and one error line in the log for the process.
    static const PngLibrary* Get(std::string* error);
};

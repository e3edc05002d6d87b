#include "platform/engine/media/PictureCodec.h"

#include <SDL.h>
#include <SDL_image.h>

#include <limits>
#include <mutex>

#ifndef __EMSCRIPTEN__
#include "platform/engine/PngReader.h"
#include "platform/engine/media/PngWriter.h"
#endif

namespace {

#ifdef __EMSCRIPTEN__
// An SDL write stream that appends to a string (SDL has no growable memory stream).
SDL_RWops* StringWriter(std::string& out) {
    // The stream keeps only a pointer to the string, so the string must outlive it. Closing frees
    // the SDL_RWops and leaves the string alone.
    SDL_RWops* rw = SDL_AllocRW();
    if (rw == nullptr) {
        return nullptr;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &out;
    rw->size = [](SDL_RWops* self) -> Sint64 {
        return static_cast<Sint64>(static_cast<std::string*>(self->hidden.unknown.data1)->size());
    };
    rw->seek = [](SDL_RWops* self, Sint64, int whence) -> Sint64 {
        auto* s = static_cast<std::string*>(self->hidden.unknown.data1);
        // Only appending is supported; report the end for any query.
        return whence == RW_SEEK_END || whence == RW_SEEK_CUR ? static_cast<Sint64>(s->size()) : -1;
    };
    rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
    // SDL expects the number of objects written, not of bytes: 10 objects of 4 bytes append 40
    // bytes and return 10.
    rw->write = [](SDL_RWops* self, const void* data, size_t size, size_t count) -> size_t {
        static_cast<std::string*>(self->hidden.unknown.data1)
            ->append(static_cast<const char*>(data), size * count);
        return count;
    };
    rw->close = [](SDL_RWops* self) -> int {
        SDL_FreeRW(self);
        return 0;
    };
    return rw;
}
#endif

}  // namespace

bool PictureCodec::Decode(const std::string& bytes, Texture& into, std::string* error) {
#ifndef __EMSCRIPTEN__
    if (PngReader::Handles(bytes)) {
        return PngReader::Decode(bytes, into, error);
    }
#endif
    return DecodeWithSdlImage(bytes, into, error);
}

bool PictureCodec::DecodeWithSdlImage(const std::string& bytes, Texture& into, std::string* error) {
    // The format loaders start lazily; start them once so that threads never race to do it.
    static std::once_flag started;
    std::call_once(started, [] { IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG); });
    if (bytes.size() > static_cast<std::size_t>(std::numeric_limits<int>::max())) {
        if (error != nullptr) {
            *error = "picture too large";
        }
        return false;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    SDL_Surface* loaded = rw != nullptr ? IMG_Load_RW(rw, 1) : nullptr;
    if (loaded == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    // Most pictures decode as RGBA already and are taken as they are.
    SDL_Surface* rgba = loaded;
    if (loaded->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (rgba == nullptr) {
        if (error != nullptr) {
            *error = SDL_GetError();
        }
        return false;
    }
    const int w = rgba->w;
    const int h = rgba->h;
    const std::size_t row = static_cast<std::size_t>(w) * 4;
    // Rows are appended rather than copied over a cleared buffer: clearing several megabytes
    // first was a large part of a picture's decoding in the browser.
    std::vector<std::uint8_t> pixels;
    pixels.reserve(row * h);
    SDL_LockSurface(rgba);
    for (int y = 0; y < h; ++y) {
        const auto* from = static_cast<const std::uint8_t*>(rgba->pixels) + y * rgba->pitch;
        pixels.insert(pixels.end(), from, from + row);
    }
    SDL_UnlockSurface(rgba);
    SDL_FreeSurface(rgba);
    into.SetPixels(w, h, std::move(pixels));
    return true;
}

std::optional<std::string> PictureCodec::EncodePng(const Texture& texture) {
    if (texture.Width() <= 0 || texture.Height() <= 0) {
        return std::nullopt;
    }
#ifndef __EMSCRIPTEN__
    return PngWriter::Encode(texture.Pixels().data(), texture.Width(), texture.Height(),
                             texture.Width() * 4);
#else
    // SDL only reads the pixels here, but its surface type wants a mutable pointer.
    auto* pixels = const_cast<std::uint8_t*>(texture.Pixels().data());
    // The surface borrows the texture's pixels, so freeing it below leaves them in place.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        pixels, texture.Width(), texture.Height(), 32, texture.Width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (surface == nullptr) {
        return std::nullopt;
    }
    std::string out;
    SDL_RWops* rw = StringWriter(out);
    // The 1 closes the stream, while out keeps the bytes. Without a stream the -1 takes the same
    // way out as a failed save, after the surface is freed.
    const int result = rw != nullptr ? IMG_SavePNG_RW(surface, rw, 1) : -1;
    SDL_FreeSurface(surface);
    if (result != 0) {
        return std::nullopt;
    }
    return out;
#endif
}

bool PictureCodec::SaveScreenshot(SDL_Surface* rgba, const std::string& path, std::string* error) {
#ifndef __EMSCRIPTEN__
    // The surface stays locked while its pixel pointer is in use. Its pitch goes along so that
    // padded rows are read from the right place.
    SDL_LockSurface(rgba);
    const bool saved = PngWriter::Save(path, static_cast<const std::uint8_t*>(rgba->pixels),
                                       rgba->w, rgba->h, rgba->pitch, error);
    SDL_UnlockSurface(rgba);
    return saved;
#else
    if (IMG_SavePNG(rgba, path.c_str()) != 0) {
        *error = IMG_GetError();
        return false;
    }
    return true;
#endif
}

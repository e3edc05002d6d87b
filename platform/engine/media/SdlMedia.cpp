/*
 * Connects the engine's MediaBackend interface to the SDL code: windows go to WindowDriver,
 * captures to OffscreenRenderer and pictures to PictureCodec. The class holds no state of its own,
 * so one shared object serves every caller.
 */
#include <SDL.h>

#include "platform/engine/MediaBackend.h"
#include "platform/engine/drivers/WindowDriver.h"
#include "platform/engine/media/PictureCodec.h"
#include "platform/engine/render/OffscreenRenderer.h"

namespace {

// The media back end on the SDL family: window, offscreen drawing, pictures.
class SdlMedia : public MediaBackend {
public:
    std::unique_ptr<Driver> OpenWindow(Engine& engine, std::string* error) override {
        return WindowDriver::Create(engine, error);
    }
    void StartVideo() override { WindowDriver::StartVideo(); }
    std::unique_ptr<FrameCapture> OpenCapture() override {
        return std::make_unique<OffscreenRenderer>();
    }
    bool DecodePicture(const std::string& bytes, Texture& into, std::string* error) override {
        return PictureCodec::Decode(bytes, into, error);
    }
    std::optional<std::string> EncodePng(const Texture& texture) override {
        return PictureCodec::EncodePng(texture);
    }
    // SDL cleans up its thread-local data itself only for threads it created; other threads need
    // this call before they end.
    void EndThread() override { SDL_TLSCleanup(); }
    bool OpenUrl(const std::string& url, std::string* error) override {
        if (SDL_OpenURL(url.c_str()) != 0) {
            *error = SDL_GetError();
            return false;
        }
        return true;
    }
};

}  // namespace

// C linkage keeps the symbol name unmangled. The object is built on the first call and stays owned
// here, so callers must not delete it.
extern "C" MediaBackend* LudoMediaBackend() {
    static SdlMedia media;
    return &media;
}

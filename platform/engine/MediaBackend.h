#pragma once

#include <memory>
#include <optional>
#include <string>

class Driver;
class Engine;
class FrameCapture;
class Texture;

// What only the window, picture and text back end does (the SDL family). On a desktop it is a
// module beside the executable, loaded on first use, so that a run that needs none of it (a
// headless match) loads none of those libraries; tests and the browser build link it in. The
// sound is a module of its own (SoundBackend).
class MediaBackend {
public:
    virtual ~MediaBackend() = default;

    // Open a window that drives this engine; nullptr with the reason if it cannot.
    virtual std::unique_ptr<Driver> OpenWindow(Engine& engine, std::string* error) = 0;
    // Start the window system ahead of OpenWindow, on any thread, while the main thread sets
    // up; OpenWindow then uses it (and starts it itself if this failed).
    virtual void StartVideo() = 0;
    // A renderer that draws frames into pictures in memory, for headless screenshots.
    virtual std::unique_ptr<FrameCapture> OpenCapture() = 0;
    // Decode picture bytes into the texture; false with the reason if they are no picture.
    virtual bool DecodePicture(const std::string& bytes, Texture& into, std::string* error) = 0;
    // Encode a texture as PNG bytes; nothing if it fails.
    virtual std::optional<std::string> EncodePng(const Texture& texture) = 0;
    // Release what the back end keeps for the calling thread; a worker calls it as it ends.
    virtual void EndThread() = 0;
    // Open a web address in the system's browser; false with the reason.
    virtual bool OpenUrl(const std::string& url, std::string* error) = 0;

    // The back end, loaded on the first call (any thread); nullptr when it cannot be, with one
    // error line in the log for the process.
    static MediaBackend* Get();
    // The back end if it is loaded already, else nullptr; never loads it.
    static MediaBackend* IfLoaded();
    // Why Get gave nullptr; empty while it has not failed.
    static std::string LoadError();
    // The module's file name, looked for beside the executable.
    static constexpr const char* moduleName = "ludo_media.so";
};

// The entry of a back end linked into the program (tests, the browser build): the module
// exports the same function, which the loader looks up by this name.
extern "C" MediaBackend* LudoMediaBackend();

#pragma once

#include <memory>
#include <string>

class SoundOutput;

// What only the sound back end does (the mixer and its decoders). On a desktop it is a module
// of its own beside the executable, loaded when the sound opens (after the first frame), so
// that neither the first frame nor a headless run waits for the mixer's many libraries; tests
// and the browser build link it in.
class SoundBackend {
public:
    virtual ~SoundBackend() = default;

    // Open the sound output at this rate and channel count; nullptr with the reason.
    virtual std::unique_ptr<SoundOutput> OpenSound(int rate, int channels, std::string* error) = 0;
    // Release what the back end keeps for the calling thread; a worker calls it as it ends.
    virtual void EndThread() = 0;

    // The back end, loaded on the first call (any thread); nullptr when it cannot be, with one
    // error line in the log for the process.
    static SoundBackend* Get();
    // Why Get gave nullptr; empty while it has not failed.
    static std::string LoadError();
    // The module's file name, looked for beside the executable.
    static constexpr const char* moduleName = "ludo_sound.so";
};

// The entry of a back end linked into the program (tests, the browser build): the module
// exports the same function, which the loader looks up by this name.
extern "C" SoundBackend* LudoSoundBackend();

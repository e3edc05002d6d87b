#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "platform/engine/Handle.h"
#include "platform/engine/audio/AudioClip.h"
#include "platform/engine/audio/SoundOutput.h"
#include "platform/engine/audio/SoundsBeforeOpen.h"

class AudioSource;

// The sound output: the mixer's channels, or silence when headless or without a device (then
// no mixer is opened). A clip's length is given (the pack's catalogue times its recordings)
// or measured when it loads, so a run without sound decodes nothing. With sound, the clips loaded
// are decoded ahead on a thread of their own, and a scene's long looping music streams instead of
// being decoded whole. The output may open on a thread of its own (a window's start does not wait
// for it): sounds asked for meanwhile start once it is open, from where they would be by then.
class AudioDevice {
public:
    // What a source started, for tests and tools.
    using PlayListener = std::function<void(const AudioClip&, bool oneShot, float volume)>;

    // Open the output at this rate and channel count (the pack's own, so that its clips
    // play unconverted); headless runs open no mixer and play nothing. With `openLater` it
    // opens only when OpenInBackground is called.
    explicit AudioDevice(bool headless, int rate = 22050, int channels = 1, bool openLater = false);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    // Whether clips play on mixer channels (also on SDL's dummy driver); false when headless,
    // when no device could be opened, and while it is still opening.
    bool Available() const { return available; }
    // Open the output (made with openLater) on a thread of its own; that thread calls
    // `opened` when it is done, after which FinishOpening is due on the main thread.
    void OpenInBackground(std::function<void()> opened);
    // Take over what the background opening gave, waiting for it if it is still under way,
    // and start the sounds asked for meanwhile (main thread; nothing if none is under way).
    void FinishOpening();
    // The clock, in seconds, that times sounds asked for before the output is open (tests
    // set their own; real time otherwise).
    void SetClock(std::function<double()> seconds) { early.SetClock(std::move(seconds)); }
    // Hold the open output: sounds asked for from now on are timed by `seconds` (a tool that
    // runs game time far ahead of the mixer gives the game's clock) instead of starting. What
    // already sounds goes on. Nothing while the output is still opening or is missing.
    void HoldOutput(std::function<double()> seconds);
    // Start what was asked for while held from where it would be by its clock now, dropping
    // what has ended by then or was stopped meanwhile, as a sound asked for before the output
    // opened; sounds start at once again.
    void ReleaseOutput();
    // Load (and keep) a clip from a file that lasts `length` seconds (measured from the file
    // when not given); nullptr with an error line if it fails.
    AudioClipPtr Load(const std::string& path, std::optional<float> length = std::nullopt);
    // Called for every play request.
    void SetPlayListener(PlayListener listener) { playListener = std::move(listener); }
    // How many mixer channels are sounding now, streamed music included (diagnostics, tests).
    int SoundingCount() const;
    // Wait until every clip loaded so far is decoded ahead (tests, tools).
    void FinishDecodingAhead();
    // How many clips play from samples decoded ahead (tests).
    int PlayedFromDecodedAhead() const;
    // Seconds into the music streaming now, or a negative number when none does (tests).
    double MusicPosition() const;

private:
    friend class AudioSource;

    // One sound started on a channel; stale once the channel plays something else.
    using Voice = SoundVoice;

    // Whether a clip's samples are decoded ahead (Ogg Vorbis) or when it first plays.
    static bool DecodesAhead(const std::string& path);
    // Start a clip on a free channel (more channels are made when all are busy).
    Voice Start(const AudioClip& clip, bool loop, float volume);
    // Whether the voice is still sounding.
    bool IsSounding(const Voice& voice) const;
    void Halt(const Voice& voice);
    void SetVolume(const Voice& voice, float volume);
    void NotifyPlay(const AudioClip& clip, bool oneShot, float volume) const;
    // Wait for the background opening and take over its output; false if none was under way.
    bool TakeOverOpening();
    // Start the sounds asked for while opening or held, from where they would be by now.
    void StartEarly();
    // The output's own clip for one loaded before it opened (or the clip itself).
    const AudioClip& OutputClip(const AudioClip& clip) const;
    // Read as empty once the device is gone (sources may outlive it).
    Handle<AudioDevice> GetHandle() { return Handle<AudioDevice>(this, token); }

    // The mixer; nullptr when headless, without a device or while it opens.
    std::unique_ptr<SoundOutput> output;
    std::map<std::string, AudioClipPtr> clips;
    bool available = false;
    // Made to open later and not open (nor failed) yet: sounds wait for it.
    bool opening = false;
    // Held by HoldOutput: sounds wait as while opening.
    bool held = false;
    int rate = 0;
    int channels = 0;
    // The background opening: its thread and what it got.
    std::thread opener;
    std::unique_ptr<SoundOutput> opened;
    std::string openError;
    // Clips loaded before the output opened (header clips), and the output's own for each.
    std::map<const AudioClip*, AudioClipPtr> madeLater;
    // Sounds asked for before it opened, and the output's voice each began as.
    SoundsBeforeOpen early;
    std::map<std::uint64_t, Voice> begun;
    std::uint64_t nextEarly = 1;
    PlayListener playListener;
    LifeToken token = std::make_shared<bool>(true);
};

#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Camera.h"
#include "platform/engine/Canvas.h"
#include "platform/engine/EngineOptions.h"
#include "platform/engine/EngineSystem.h"
#include "platform/engine/Input.h"
#include "platform/engine/MainThreadQueue.h"
#include "platform/engine/Random.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneLoad.h"
#include "platform/engine/Time.h"

class Assets;
class AudioDevice;
class Behaviour;
class DataFolder;
class Network;
class Settings;

// Fills a fresh scene with its objects.
using SceneBuilder = std::function<void(Scene&)>;

// The engine: scenes by name, the frame, time, randomness, input, the camera and canvas, and
// the outside services (audio, files, settings, network). One engine runs at a time;
// Engine::Current() reaches it.
//
// A frame: queued taps, pending awake and start steps, updates, routines, systems (tweens
// and delayed calls), main-thread continuations, removal of destroyed objects, then a
// pending scene switch. Drivers draw after it.
class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The running engine.
    static Engine& Current();
    // Whether an engine is running.
    static bool HasCurrent();

    // What the engine was started with.
    const EngineOptions& Options() const { return options; }

    // Make a scene loadable by name. `pictures` (pack files) are what its build shows: with
    // decodeAhead set they are decoded on a worker thread before a background load builds it.
    // `sounds` (pack files) are what its build loads. An empty builder makes the name unknown
    // again.
    void RegisterScene(const std::string& name, SceneBuilder builder,
                       std::vector<std::string> pictures = {},
                       std::vector<std::string> sounds = {});
    // Start decoding a scene's pictures ahead of a load (nothing without decodeAhead).
    void PrepareScene(const std::string& name);
    // Load a scene's sounds now, ahead of its build: a window run does this while its window
    // opens.
    void LoadSoundsAhead(const std::string& name);
    // A load of this scene, in the background or at once, waits until that part of the pack
    // is in (PackArrival; "" for the whole pack) while the scene on show goes on: what it
    // shows and plays streams in behind the first scenes in a browser.
    void WaitForPack(const std::string& name, const std::string& part = "") {
        scenesWaitingForPack[name].insert(part);
    }
    // Whether every part of the pack that this scene waits for is in.
    bool PackInFor(const std::string& name) const;
    // Whether a scene of that name is registered.
    bool HasScene(const std::string& name) const;
    // Switch to a scene at the end of this frame, or at once if neither a frame nor a switch
    // is running (ignored while the engine shuts down).
    void LoadScene(const std::string& name);
    // Build a scene while the current one keeps running; the load reads done once the new
    // scene has replaced the old one and its objects have started. With decodeAhead the
    // build waits, frame after frame, until the scene's pictures are decoded. A routine that
    // awaits the load (WaitForLoad) continues in the frame of the switch, before it is drawn.
    // A plain LoadScene that runs later drops the background loads still waiting.
    std::shared_ptr<SceneLoad> LoadSceneAsync(const std::string& name);
    // The scene being played.
    Scene& ActiveScene() { return *active; }
    // The scene of the objects kept across loads.
    Scene& PersistentScene() { return *persistent; }
    // Keep a root object (and its children) alive across scene loads.
    void KeepAcrossLoads(Object* root);

    // Lookups over the active and the persistent scene.
    Object* FindByName(std::string_view name, bool includeInactive = false) const;
    Object* FindWithTag(std::string_view tag) const;
    std::vector<Object*> FindAllWithTag(std::string_view tag) const;
    template <class T>
    T* FindComponent(bool includeInactive = false) const {
        if (T* found = active->FindComponent<T>(includeInactive)) {
            return found;
        }
        return persistent->FindComponent<T>(includeInactive);
    }
    template <class T>
    std::vector<T*> FindComponents(bool includeInactive = false) const {
        auto found = active->FindComponents<T>(includeInactive);
        auto kept = persistent->FindComponents<T>(includeInactive);
        found.insert(found.end(), kept.begin(), kept.end());
        return found;
    }

    // Run one frame covering this many real seconds.
    void Step(float frameSeconds);
    // Ask for more steps of the same length right after the current one, before anything is
    // drawn, for as long as `more` says so (at most `limit` of them); `done` runs after the
    // last. A way to play game time ahead at once with exactly the steps it would have had.
    void StepAhead(std::function<bool()> more, int limit, std::function<void()> done);
    // Run the layout steps of what is shown, as drawing a frame needs (renderers call it).
    void LayOut();

    // Game time.
    Time& GetTime() { return time; }
    const Time& GetTime() const { return time; }
    // Set the speed of game time (0 pauses).
    void SetTimeScale(float scale) { time.timeScale = scale; }
    // The one random generator.
    Random& GetRandom() { return random; }
    // Keys and taps.
    Input& GetInput() { return input; }
    // The main camera (reset to its defaults on every scene load).
    Camera& MainCamera() { return camera; }
    // The interface canvas.
    Canvas& GetCanvas() { return canvas; }
    // Tell the engine the screen's size in pixels.
    void SetScreenSize(int width, int height);
    // Continuations posted by other threads.
    MainThreadQueue& Continuations() { return continuations; }

    // Sound output.
    AudioDevice& Audio() { return *audio; }
    // Open the sound output on a thread of its own, if it was made to open later; a frame
    // after it is open, the sounds asked for meanwhile start.
    void OpenSound();
    // The art and sound pack.
    Assets& GetAssets() { return *assets; }
    // The persistent data folder.
    DataFolder& Data() { return *data; }
    // The settings store.
    Settings& GetSettings() { return *settings; }
    // Network reachability.
    Network& GetNetwork() { return *network; }

    // Add a per-frame system; systems tick in the order they were added.
    EngineSystem& AddSystem(std::unique_ptr<EngineSystem> system);
    // The system of kind T, created on first use with T(Engine&).
    template <class T>
    T& System() {
        for (auto& s : systems) {
            if (auto* t = dynamic_cast<T*>(s.get())) {
                return *t;
            }
        }
        return static_cast<T&>(AddSystem(std::make_unique<T>(*this)));
    }

    // Open a web address in the browser (logged in headless runs).
    void OpenUrl(const std::string& url);
    // Ask the program to end after this frame, with an exit status (non-zero: something failed).
    void Quit(int status = 0) {
        quitRequested = true;
        exitStatus = status;
    }
    bool QuitRequested() const { return quitRequested; }
    // The frame being stepped is not drawn, for a change that only takes effect a frame later
    // (a resumed match would show its fresh board for a frame). The next step clears it.
    void HoldDrawing() { drawingHeld = true; }
    // Whether the frame just stepped is to stay undrawn.
    bool DrawingHeld() const { return drawingHeld; }
    // The status Quit was given; the drivers return it.
    int ExitStatus() const { return exitStatus; }

    // Set by a driver: draws the current frame into a PNG file.
    void SetScreenshotter(std::function<bool(const std::string&)> shooter) {
        screenshotter = std::move(shooter);
    }
    // Save a picture of the current frame; false with an error line if it cannot.
    bool TakeScreenshot(const std::string& path);

    // Called by Behaviour::StartRoutine and StopAllRoutines.
    void StartRoutine(Behaviour& host, Routine routine);
    void StopRoutines(const Behaviour& host);
    // How many routines are running (benchmarks, tests).
    std::size_t RoutineCount() const { return routines.size(); }
    // How many behaviours wait for their awake or start step (tests).
    std::size_t PendingStartCount() const { return pendingStarts.size(); }
    // Changes whenever what could be drawn, or its order, may have changed: a renderer or
    // widget added or gone, an object re-parented or moved between scenes (renderers keep
    // their list of what to draw until then).
    std::uint64_t DrawOrderRevision() const { return drawOrderRevision; }

private:
    friend class Object;
    friend class Scene;

    struct RunningRoutine {
        Routine::HandleType coroutine;
        Handle<Behaviour> host;
        const Behaviour* hostAddress;
        bool stopped = false;
    };
    struct PendingLoad {
        std::string name;
        std::shared_ptr<SceneLoad> progress;
    };

    // Hooks used by objects and scenes.
    void RegisterBehaviour(Behaviour* behaviour, bool updates, bool laysOut);
    void QueueStart(Behaviour* behaviour);
    void DestroyBehaviour(Behaviour& behaviour);

    void RunPendingStarts();
    void RunUpdates();
    void RunRoutines();
    void ResumeRoutine(std::size_t index);
    void CollectGarbage();
    void PruneBehaviours();
    void SweepRoutines();
    void ApplyPendingLoads();
    void ResumeLoadWaiters(const SceneLoad* load);
    void SwitchTo(const std::string& name, const std::shared_ptr<SceneLoad>& progress);

    EngineOptions options;
    Time time;
    Random random;
    Input input{*this};
    Camera camera;
    Canvas canvas;
    MainThreadQueue continuations;
    std::unique_ptr<AudioDevice> audio;
    std::unique_ptr<Assets> assets;
    std::unique_ptr<DataFolder> data;
    std::unique_ptr<Settings> settings;
    std::unique_ptr<Network> network;

    std::map<std::string, SceneBuilder> builders;
    std::map<std::string, std::vector<std::string>> scenePictures;
    std::map<std::string, std::vector<std::string>> sceneSounds;
    std::map<std::string, std::set<std::string>> scenesWaitingForPack;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    // The behaviours that have an update step, and those with a layout step, in the order
    // they were added.
    std::vector<Behaviour*> updaters;
    std::vector<Behaviour*> layouts;
    std::vector<Behaviour*> pendingStarts;
    std::vector<Behaviour*> startBatch;
    std::vector<Behaviour*> startWaiting;
    std::vector<RunningRoutine> routines;
    std::vector<std::unique_ptr<EngineSystem>> systems;
    std::vector<PendingLoad> pendingLoads;
    std::uint64_t nextObjectId = 1;
    std::uint64_t drawOrderRevision = 1;
    bool inFrame = false;
    // Steps asked for by StepAhead, run at the end of the current one.
    struct AheadRequest {
        std::function<bool()> more;
        int limit = 0;
        std::function<void()> done;
    };
    std::optional<AheadRequest> ahead;
    // A scene switch is building, starting or tearing down scenes.
    bool switching = false;
    // The engine is being torn down.
    bool closing = false;
    int routineDepth = 0;
    bool hasDestroyedBehaviours = false;
    bool quitRequested = false;
    bool drawingHeld = false;
    int exitStatus = 0;
    std::function<bool(const std::string&)> screenshotter;
};

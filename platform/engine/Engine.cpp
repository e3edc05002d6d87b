#include "platform/engine/Engine.h"

#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/engine/Assets.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/PackArrival.h"
#include "platform/engine/Prefetch.h"
#include "platform/engine/audio/AudioDevice.h"
#include "platform/engine/storage/DataFolder.h"
#include "platform/engine/storage/Settings.h"

namespace {
Engine* current = nullptr;

// How far ahead the layout steps ask for the behaviours they visit: each lies apart in
// memory and is mostly out of the cache by the next frame.
constexpr std::size_t behaviourAhead = 8;

void PrefetchAhead(const std::vector<Behaviour*>& visited, std::size_t index) {
    if (index + behaviourAhead < visited.size()) {
        Prefetch(visited[index + behaviourAhead]);
    }
}
}  // namespace

Engine::Engine(EngineOptions engineOptions)
    : options(std::move(engineOptions)), random(options.seed) {
    current = this;
#ifdef __EMSCRIPTEN__
    // The browser build has no threads to decode pictures ahead or open the sound on.
    options.decodeAhead = false;
    options.openSoundLater = false;
#endif
    audio = std::make_unique<AudioDevice>(options.headless, options.audioRate,
                                          options.audioChannels, options.openSoundLater);
    data = std::make_unique<DataFolder>(options.dataDir);
    settings = std::make_unique<Settings>(data->Path() + "/settings.json");
    network = std::make_unique<Network>(options.network);
    assets = std::make_unique<Assets>(options.assetsDir, *audio);
    persistent = std::make_unique<Scene>(*this, "DontDestroyOnLoad");
    active = std::make_unique<Scene>(*this, "");
    SetScreenSize(options.screenWidth, options.screenHeight);
}

Engine::~Engine() {
    // Destroy steps that ask for a scene get none: there is no engine left to run it.
    closing = true;
    for (auto& r : routines) {
        r.coroutine.destroy();
    }
    routines.clear();
    systems.clear();
    active.reset();
    persistent.reset();
    assets.reset();
    audio.reset();
    if (current == this) {
        current = nullptr;
    }
}

Engine& Engine::Current() {
    if (current == nullptr) {
        // A programming error that nothing can carry on from.
        std::fputs("Assertion failure: Engine::Current() with no engine\n", stderr);
        std::abort();
    }
    return *current;
}

bool Engine::HasCurrent() {
    return current != nullptr;
}

void Engine::RegisterScene(const std::string& name, SceneBuilder builder,
                           std::vector<std::string> pictures, std::vector<std::string> sounds) {
    if (!builder) {
        builders.erase(name);
        scenePictures.erase(name);
        sceneSounds.erase(name);
        return;
    }
    builders[name] = std::move(builder);
    scenePictures[name] = std::move(pictures);
    sceneSounds[name] = std::move(sounds);
}

void Engine::LoadSoundsAhead(const std::string& name) {
    if (auto sounds = sceneSounds.find(name); sounds != sceneSounds.end()) {
        for (const std::string& sound : sounds->second) {
            assets->LoadClip(sound);
        }
    }
}

void Engine::PrepareScene(const std::string& name) {
    if (!options.decodeAhead) {
        return;
    }
    if (auto pictures = scenePictures.find(name); pictures != scenePictures.end()) {
        assets->DecodeAhead(pictures->second);
    }
}

bool Engine::PackInFor(const std::string& name) const {
    const auto parts = scenesWaitingForPack.find(name);
    if (parts == scenesWaitingForPack.end()) {
        return true;
    }
    return std::none_of(parts->second.begin(), parts->second.end(), [](const std::string& part) {
        return part.empty() ? PackArrival::Pending() : PackArrival::Pending(part);
    });
}

bool Engine::HasScene(const std::string& name) const {
    return builders.contains(name);
}

void Engine::LoadScene(const std::string& name) {
    // A switch runs awake, start and destroy steps; a load they ask for waits until it is
    // over, or the scene whose steps are running would be freed under them.
    if (closing) {
        return;
    }
    if (inFrame || switching || !PackInFor(name)) {
        // Asked again while it waits for its part of the pack (a second tap): still one switch.
        const bool waiting = !pendingLoads.empty() && !pendingLoads.back().progress &&
                             pendingLoads.back().name == name;
        if (!waiting || PackInFor(name)) {
            pendingLoads.push_back({name, nullptr});
        }
        return;
    }
    // It supersedes the background loads asked before it.
    std::erase_if(pendingLoads, [](const PendingLoad& load) { return load.progress != nullptr; });
    SwitchTo(name, nullptr);
    if (std::any_of(pendingLoads.begin(), pendingLoads.end(),
                    [](const PendingLoad& load) { return !load.progress; })) {
        ApplyPendingLoads();
    }
}

std::shared_ptr<SceneLoad> Engine::LoadSceneAsync(const std::string& name) {
    auto progress = std::make_shared<SceneLoad>(name);
    PrepareScene(name);
    pendingLoads.push_back({name, progress});
    return progress;
}

void Engine::KeepAcrossLoads(Object* root) {
    if (!root || root->IsDestroyed()) {
        return;
    }
    while (root->Parent()) {
        root = root->Parent();
    }
    if (root->GetScene() != persistent.get()) {
        root->GetScene()->MoveTo(root, *persistent);
    }
}

Object* Engine::FindByName(std::string_view name, bool includeInactive) const {
    if (Object* found = active->FindByName(name, includeInactive)) {
        return found;
    }
    return persistent->FindByName(name, includeInactive);
}

Object* Engine::FindWithTag(std::string_view tag) const {
    if (Object* found = active->FindWithTag(tag)) {
        return found;
    }
    return persistent->FindWithTag(tag);
}

std::vector<Object*> Engine::FindAllWithTag(std::string_view tag) const {
    auto found = active->FindAllWithTag(tag);
    auto kept = persistent->FindAllWithTag(tag);
    found.insert(found.end(), kept.begin(), kept.end());
    return found;
}

void Engine::SetScreenSize(int width, int height) {
    camera.SetScreenSize(width, height);
    canvas.SetScreenSize(width, height);
}

void Engine::OpenSound() {
    audio->OpenInBackground([this] { continuations.Post([this] { audio->FinishOpening(); }); });
}

EngineSystem& Engine::AddSystem(std::unique_ptr<EngineSystem> system) {
    systems.push_back(std::move(system));
    return *systems.back();
}

void Engine::OpenUrl(const std::string& url) {
    if (url.empty()) {
        return;
    }
    if (options.headless) {
        Log::Info("Opening web address " + url);
        return;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        Log::Error(std::string("Cannot open web address: ") + SDL_GetError());
    }
}

bool Engine::TakeScreenshot(const std::string& path) {
    if (!screenshotter) {
        Log::Error("Cannot take a screenshot: no driver draws this engine");
        return false;
    }
    return screenshotter(path);
}

[[gnu::hot]] void Engine::Step(float frameSeconds) {
    inFrame = true;
    drawingHeld = false;
    time.frameCount++;
    time.unscaledDeltaTime = frameSeconds;
    time.deltaTime = frameSeconds * time.timeScale;
    time.time += time.deltaTime;
    time.unscaledTime += frameSeconds;

    input.Dispatch();
    RunPendingStarts();
    RunUpdates();
    RunRoutines();
    for (std::size_t i = 0; i < systems.size(); ++i) {
        systems[i]->Tick(*this);
    }
    continuations.Drain();
    CollectGarbage();
    inFrame = false;
    ApplyPendingLoads();
    if (ahead) {
        AheadRequest request = std::move(*ahead);
        ahead.reset();
        for (int n = 0; n < request.limit && request.more && request.more(); ++n) {
            Step(frameSeconds);
        }
        if (request.done) {
            request.done();
        }
    }
}

void Engine::StepAhead(std::function<bool()> more, int limit, std::function<void()> done) {
    ahead = AheadRequest{std::move(more), limit, std::move(done)};
}

void Engine::RegisterBehaviour(Behaviour* behaviour, bool updates, bool laysOut) {
    if (updates) {
        updaters.push_back(behaviour);
    }
    if (laysOut) {
        layouts.push_back(behaviour);
    }
    if (behaviour->Drawn() != DrawKind::None) {
        ++drawOrderRevision;
    }
    if (behaviour->Owner()->ActiveInHierarchy()) {
        QueueStart(behaviour);
    }
}

void Engine::QueueStart(Behaviour* behaviour) {
    // Once in the queue is enough, however often its object is shown again.
    if (!behaviour->queued) {
        behaviour->queued = true;
        pendingStarts.push_back(behaviour);
    }
}

void Engine::DestroyBehaviour(Behaviour& behaviour) {
    if (behaviour.IsDestroyed()) {
        return;
    }
    // Marked first: handles read empty during the destroy step, and it cannot run twice.
    *behaviour.token = false;
    behaviour.destroyed = true;
    behaviour.owner->ComponentsChanged();
    StopRoutines(behaviour);
    if (behaviour.awoken) {
        behaviour.OnDestroy();
    }
    hasDestroyedBehaviours = true;
}

[[gnu::hot]] void Engine::RunPendingStarts() {
    // Every behaviour of a batch awakes before any of them starts, as a scene load needs.
    // The batch lists are members so that behaviours waiting to be enabled cost no
    // allocation each frame; switches never nest, so neither does this.
    while (!pendingStarts.empty()) {
        startBatch.swap(pendingStarts);
        for (Behaviour* b : startBatch) {
            b->queued = false;
        }
        for (Behaviour* b : startBatch) {
            if (!b->IsDestroyed() && !b->awoken && b->Owner()->ActiveInHierarchy()) {
                b->awoken = true;
                b->Awake();
            }
        }
        for (Behaviour* b : startBatch) {
            if (b->IsDestroyed() || b->started || !b->awoken) {
                continue;
            }
            if (!b->enabled || !b->Owner()->ActiveInHierarchy()) {
                startWaiting.push_back(b);
                continue;
            }
            b->started = true;
            b->Start();
        }
        startBatch.clear();
        // Disabled behaviours start once enabled; look again next frame.
        const bool queuedMeanwhile = !pendingStarts.empty();
        for (Behaviour* b : startWaiting) {
            QueueStart(b);
        }
        startWaiting.clear();
        if (!queuedMeanwhile) {
            return;
        }
    }
}

[[gnu::hot]] void Engine::RunUpdates() {
    // By index: an update may add behaviours (they start next frame).
    for (std::size_t i = 0; i < updaters.size(); ++i) {
        Behaviour* b = updaters[i];
        if (b->started && b->enabled && !b->destroyed && b->ownerActive) {
            b->Update();
        }
    }
}

[[gnu::hot]] void Engine::LayOut() {
    for (std::size_t i = 0; i < layouts.size(); ++i) {
        PrefetchAhead(layouts, i);
        Behaviour* b = layouts[i];
        if (b->started && b->enabled && !b->destroyed && b->ownerActive) {
            b->LayOut();
        }
    }
}

void Engine::StartRoutine(Behaviour& host, Routine routine) {
    Routine::HandleType coroutine = routine.Release();
    if (!coroutine) {
        return;
    }
    routines.push_back({coroutine, host.GetHandle(), &host});
    ResumeRoutine(routines.size() - 1);
    SweepRoutines();
}

void Engine::StopRoutines(const Behaviour& host) {
    bool any = false;
    for (auto& r : routines) {
        if (r.hostAddress == &host && !r.stopped) {
            r.stopped = true;
            any = true;
        }
    }
    // Every destroyed behaviour comes here; most have no routine to sweep.
    if (any) {
        SweepRoutines();
    }
}

void Engine::ResumeRoutine(std::size_t index) {
    Routine::HandleType coroutine = routines[index].coroutine;
    ++routineDepth;
    coroutine.resume();
    --routineDepth;
    if (coroutine.done()) {
        // The entry may have moved while the routine ran; find it by its frame.
        for (auto& r : routines) {
            if (r.coroutine == coroutine) {
                r.stopped = true;
            }
        }
    }
}

[[gnu::hot]] void Engine::RunRoutines() {
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
        RunningRoutine& r = routines[i];
        if (r.stopped) {
            continue;
        }
        if (!r.host) {
            r.stopped = true;
            continue;
        }
        auto& promise = r.coroutine.promise();
        if (promise.waitingLoad) {
            // Resumed by the switch that completes the load.
            continue;
        }
        if (time.frameCount > promise.resumeAfterFrame && time.time >= promise.resumeAt - 1e-6) {
            ResumeRoutine(i);
        }
    }
    SweepRoutines();
}

[[gnu::hot]] void Engine::SweepRoutines() {
    // Frames are destroyed only when no routine is running, so that none of them is
    // destroyed while it is on the call stack.
    if (routineDepth > 0) {
        return;
    }
    std::erase_if(routines, [](RunningRoutine& r) {
        if (r.stopped) {
            r.coroutine.destroy();
            return true;
        }
        return false;
    });
}

[[gnu::hot]] void Engine::PruneBehaviours() {
    if (!hasDestroyedBehaviours) {
        return;
    }
    hasDestroyedBehaviours = false;
    // Their memory may go next: nothing keeps pointing at them.
    ++drawOrderRevision;
    auto destroyed = [](const Behaviour* b) { return b->IsDestroyed(); };
    std::erase_if(updaters, destroyed);
    std::erase_if(layouts, destroyed);
    std::erase_if(pendingStarts, destroyed);
}

[[gnu::hot]] void Engine::CollectGarbage() {
    PruneBehaviours();
    active->CollectGarbage();
    persistent->CollectGarbage();
}

[[gnu::hot]] void Engine::ApplyPendingLoads() {
    // The loads asked for so far run in order, and so do loads that the new scenes' steps ask
    // for at once; a background load that a new scene asks for waits for the end of the next
    // frame, so that the scene that asked runs and draws meanwhile. A background load whose
    // pictures are still being decoded waits too, while the scene on show goes on. A switch
    // asked for at once supersedes the background loads asked before it.
    const auto lastAtOnce = std::find_if(pendingLoads.rbegin(), pendingLoads.rend(),
                                         [](const PendingLoad& load) { return !load.progress; });
    if (lastAtOnce != pendingLoads.rend()) {
        const auto end = lastAtOnce.base() - 1;
        pendingLoads.erase(std::remove_if(pendingLoads.begin(), end,
                                          [](const PendingLoad& load) { return load.progress; }),
                           end);
    }
    std::size_t due = pendingLoads.size();
    std::size_t at = 0;
    while (at < pendingLoads.size()) {
        const bool askedBefore = due > 0;
        if (due > 0) {
            --due;
        }
        const PendingLoad& candidate = pendingLoads[at];
        if (candidate.progress) {
            const auto pictures = scenePictures.find(candidate.name);
            const bool decoded = !options.decodeAhead || pictures == scenePictures.end() ||
                                 assets->DecodedAhead(pictures->second);
            if (!askedBefore || !decoded || !PackInFor(candidate.name)) {
                ++at;
                continue;
            }
        } else if (!PackInFor(candidate.name)) {
            // A switch at once to a scene whose part is still on its way waits, and so does
            // everything asked after it; the scene on show goes on meanwhile.
            break;
        }
        PendingLoad load = std::move(pendingLoads[at]);
        pendingLoads.erase(pendingLoads.begin() + static_cast<std::ptrdiff_t>(at));
        SwitchTo(load.name, load.progress);
    }
}

void Engine::ResumeLoadWaiters(const SceneLoad* load) {
    const std::size_t count = routines.size();
    for (std::size_t i = 0; i < count && i < routines.size(); ++i) {
        RunningRoutine& r = routines[i];
        if (r.stopped || !r.host || r.coroutine.promise().waitingLoad != load) {
            continue;
        }
        r.coroutine.promise().waitingLoad = nullptr;
        ResumeRoutine(i);
    }
    SweepRoutines();
}

void Engine::SwitchTo(const std::string& name, const std::shared_ptr<SceneLoad>& progress) {
    auto builder = builders.find(name);
    if (builder == builders.end()) {
        Log::Error("Cannot load scene \"" + name + "\": no such scene");
        return;
    }
    switching = true;
    ++drawOrderRevision;
    // The new scene is in place before the old one goes, so destroy steps see a live engine.
    auto old = std::make_unique<Scene>(*this, name);
    std::swap(active, old);
    old.reset();
    const int width = camera.ScreenWidth();
    const int height = camera.ScreenHeight();
    camera = Camera{};
    camera.SetScreenSize(width, height);
    builder->second(*active);
    RunPendingStarts();
    CollectGarbage();
    switching = false;
    if (progress) {
        progress->done = true;
        ResumeLoadWaiters(progress.get());
    }
}

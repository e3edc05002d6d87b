#pragma once

#include "platform/engine/Handle.h"

#include <cstdint>

class Engine;
class Object;
class Routine;

// What a behaviour draws, known from its type when it is added to an object.
enum class DrawKind : std::uint8_t { None, Widget, Sprite, Particles };

// A component of a scene object with the engine's lifecycle: construction defaults, then
// the scene's field values, then Awake, then Start once before its first frame, then Update
// every frame while active and enabled, then OnDestroy. Game classes derive from it.
// Definitions of code that runs every frame (update and layout steps, the engine's frame) are
// marked [[gnu::hot]]: the compiler keeps them together, so that a frame, which starts with
// cold caches, touches a few pages of code instead of pages all over the program.
class Behaviour {
public:
    Behaviour() = default;
    virtual ~Behaviour();
    Behaviour(const Behaviour&) = delete;
    Behaviour& operator=(const Behaviour&) = delete;

    // Disabled behaviours get no Update, Start or taps.
    bool enabled = true;

    // Once, before Start, right after the scene's values are set (object active).
    virtual void Awake() {}
    // Once, before the behaviour's first Update.
    virtual void Start() {}
    // Every frame while the object is active and the behaviour enabled (only behaviours that
    // override it are visited).
    virtual void Update() {}
    // Before a frame is drawn (a window's or a screenshot's; never in a headless run that
    // draws nothing), while active and enabled: placing what only serves the screen.
    virtual void LayOut() {}
    // When the behaviour or its object is destroyed (only if Awake ran).
    virtual void OnDestroy() {}
    // When a tap lands on this object's collider.
    virtual void OnTap() {}
    // Whether a tap on this object would do something now; a tap on colliders that overlap
    // goes to an object whose behaviours all accept it.
    virtual bool AcceptsTap() const { return true; }

    // The object this behaviour belongs to.
    Object* Owner() const { return owner; }
    // The engine that runs this behaviour.
    Engine& GetEngine() const { return *engine; }
    // A handle that reads as empty once this behaviour is destroyed.
    Handle<Behaviour> GetHandle() { return Handle<Behaviour>(this, token); }
    // A typed handle to this behaviour.
    template <class T>
    Handle<T> HandleAs() {
        return Handle<T>(static_cast<T*>(this), token);
    }
    // Whether the behaviour (or its object) has been destroyed.
    bool IsDestroyed() const { return destroyed; }
    // Active object and enabled behaviour.
    bool IsActiveAndEnabled() const;
    // What the behaviour draws (renderers gather only these).
    DrawKind Drawn() const { return drawKind; }

    // Run a routine under this behaviour: it runs at once up to its first wait and ends
    // when it finishes, when StopAllRoutines is called, or when this behaviour is destroyed.
    void StartRoutine(Routine routine);
    // End every routine running under this behaviour.
    void StopAllRoutines();

private:
    friend class Object;
    friend class Engine;
    friend class Scene;

    Object* owner = nullptr;
    // The owner's engine, the same for every scene of it: asked for many times a frame.
    Engine* engine = nullptr;
    LifeToken token = std::make_shared<bool>(true);
    bool awoken = false;
    bool started = false;
    // In the engine's queue of awake and start steps.
    bool queued = false;
    DrawKind drawKind = DrawKind::None;
    // Kept beside the flags above so that the frame's sweep reads one place per behaviour:
    // destroyed (as the token says) and the owner's active-in-hierarchy answer.
    bool destroyed = false;
    bool ownerActive = true;
};

#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "platform/engine/Coroutine.h"

class SceneLoad;

// A step-wise routine: a C++20 coroutine that waits in game time and is run by the engine
// under a host behaviour. Write one as a function returning Routine that uses
// `co_await WaitSeconds{0.05}` and `co_await NextFrame{}`.
class Routine {
public:
    struct promise_type {
        // When set, the routine may resume once game time reaches it.
        double resumeAt = 0;
        // When non-zero, the routine may resume only on a frame after this one.
        unsigned long long resumeAfterFrame = 0;
        // When set, the routine resumes only once this scene load is done.
        const SceneLoad* waitingLoad = nullptr;

        Routine get_return_object() {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using HandleType = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(HandleType h) : handle(h) {}
    Routine(Routine&& o) noexcept : handle(std::exchange(o.handle, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            Reset();
            handle = std::exchange(o.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() { Reset(); }

    // Give up ownership of the coroutine frame (the engine's scheduler takes it).
    HandleType Release() { return std::exchange(handle, {}); }
    // Whether this holds a coroutine.
    explicit operator bool() const { return static_cast<bool>(handle); }

private:
    void Reset() {
        if (handle) {
            handle.destroy();
            handle = {};
        }
    }
    HandleType handle;
};

// Wait this many seconds of game time (time scale 0 stops the wait).
struct WaitSeconds {
    double seconds = 0;

    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait until the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

// Wait until a background scene load is done; the routine goes on in the frame of the switch,
// before that frame is drawn.
struct WaitForLoad {
    std::shared_ptr<SceneLoad> load;

    bool await_ready() const noexcept;
    void await_suspend(Routine::HandleType h) const noexcept;
    void await_resume() const noexcept {}
};

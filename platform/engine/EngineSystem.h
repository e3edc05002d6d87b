#pragma once

class Engine;

// A part of the engine that runs once per frame after the routines, such as the tweens and
// delayed calls. Systems are owned by the engine and ticked in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Advance by one frame; read the engine's time for the step.
    virtual void Tick(Engine& engine) = 0;
};

/*
 * Passes routines to the engine with this behaviour as their host, and clears the life token on
 * destruction.
 */
#include "platform/engine/Behaviour.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Scene.h"

Behaviour::~Behaviour() {
    *token = false;
}

bool Behaviour::IsActiveAndEnabled() const {
    return enabled && !IsDestroyed() && owner && owner->ActiveInHierarchy();
}

void Behaviour::StartRoutine(Routine routine) {
    // Already true during OnDestroy, so a routine started there never runs.
    if (IsDestroyed()) {
        return;
    }
    GetEngine().StartRoutine(*this, std::move(routine));
}

void Behaviour::StopAllRoutines() {
    GetEngine().StopRoutines(*this);
}

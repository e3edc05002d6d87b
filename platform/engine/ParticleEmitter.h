#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/ParticleEffect.h"

class Scene;

// One playing burst of a ParticleEffect; destroys its object when the last particle dies.
class ParticleEmitter : public Behaviour {
public:
    struct Particle {
        Vec3 position;
        Vec3 velocity;
        float age = 0;
    };

    // The template this burst plays.
    ParticleEffect effect;

    // Create an object at a world position that plays the effect once.
    static Object* Spawn(Scene& scene, const ParticleEffect& effect, const Vec3& position);

    void Start() override;
    void Update() override;
    // The live particles, for drawing, moved up to this frame.
    const std::vector<Particle>& Particles() const;

private:
    // Move the particles through the frames not yet applied.
    void CatchUp() const;

    // The particles move only when looked at (a headless run never does): the frames' times
    // since then are kept, and applied in order, which gives the same numbers.
    mutable std::vector<Particle> particles;
    mutable std::vector<float> steps;
    // The direction and speed each particle was thrown at, until its velocity is needed.
    struct Throw {
        float angle;
        float speed;
    };
    mutable std::vector<Throw> throws;
    // The age every particle shares (they are all born at Start), kept as each one's.
    float age = 0;
};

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
    // The live particles, for drawing.
    const std::vector<Particle>& Particles() const { return particles; }

private:
    std::vector<Particle> particles;
};

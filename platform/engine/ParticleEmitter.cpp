/*
 * Plays a burst lazily. Start draws an angle and a speed for each particle, Update only records
 * the frame's time, and the particles move when Particles is called. CatchUp turns the throws into
 * velocities and replays the recorded frames, then empties both lists so that nothing is applied
 * twice.
 */
#include "platform/engine/ParticleEmitter.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"

Object* ParticleEmitter::Spawn(Scene& scene, const ParticleEffect& effect, const Vec3& position) {
    Object* object = scene.CreateObject("Particles");
    object->localPosition = position;
    // The effect can be set after the behaviour is added because Start, which reads it, runs
    // later.
    object->AddComponent<ParticleEmitter>()->effect = effect;
    return object;
}

void ParticleEmitter::Start() {
    Random& random = GetEngine().GetRandom();
    const Vec3 origin = Owner()->Position();
    // With a count of zero or less there are no particles, and the first Update destroys the
    // object.
    const int count = std::max(effect.count, 0);
    particles.clear();
    throws.clear();
    steps.clear();
    age = 0;
    particles.reserve(count);
    throws.reserve(count);
    for (int i = 0; i < count; ++i) {
        // Drawn here, in the match's random sequence; turned into velocities when looked at.
        const float angle = random.RangeFloat(0, 2 * std::numbers::pi_v<float>);
        const float speed = random.RangeFloat(effect.minSpeed, effect.maxSpeed);
        throws.push_back({angle, speed});
        particles.push_back({origin, {}, 0});
    }
}

const std::vector<ParticleEmitter::Particle>& ParticleEmitter::Particles() const {
    CatchUp();
    return particles;
}

void ParticleEmitter::CatchUp() const {
    for (std::size_t i = 0; i < throws.size() && i < particles.size(); ++i) {
        const Throw& t = throws[i];
        particles[i].velocity = {std::cos(t.angle) * t.speed, std::sin(t.angle) * t.speed, 0};
    }
    throws.clear();
    // The frames cannot be summed into one step: with gravity 10 and no start speed, two steps of
    // 0.1 fall 0.1 + 0.2 = 0.3, while one of 0.2 falls 0.4.
    for (const float dt : steps) {
        for (Particle& p : particles) {
            p.age += dt;
            p.velocity.y -= effect.gravity * dt;
            p.position = p.position + p.velocity * dt;
        }
    }
    steps.clear();
}

[[gnu::hot]] void ParticleEmitter::Update() {
    // A burst's worth of frames at most is kept.
    constexpr std::size_t mostSteps = 600;
    const float dt = GetEngine().GetTime().deltaTime;
    age += dt;
    if (!particles.empty()) {
        steps.push_back(dt);
        if (steps.size() >= mostSteps) {
            CatchUp();
        }
    }
    // They all die together, at the end of their common lifetime.
    if (age >= effect.lifetime) {
        particles.clear();
        throws.clear();
        steps.clear();
    }
    if (particles.empty()) {
        Owner()->GetScene()->Destroy(Owner());
    }
}

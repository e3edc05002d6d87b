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
    object->AddComponent<ParticleEmitter>()->effect = effect;
    return object;
}

void ParticleEmitter::Start() {
    Random& random = GetEngine().GetRandom();
    const Vec3 origin = Owner()->Position();
    const int count = std::max(effect.count, 0);
    particles.clear();
    particles.reserve(count);
    for (int i = 0; i < count; ++i) {
        const float angle = random.RangeFloat(0, 2 * std::numbers::pi_v<float>);
        const float speed = random.RangeFloat(effect.minSpeed, effect.maxSpeed);
        particles.push_back({origin, {std::cos(angle) * speed, std::sin(angle) * speed, 0}, 0});
    }
}

void ParticleEmitter::Update() {
    const float dt = GetEngine().GetTime().deltaTime;
    for (Particle& p : particles) {
        p.age += dt;
        p.velocity.y -= effect.gravity * dt;
        p.position = p.position + p.velocity * dt;
    }
    std::erase_if(particles, [this](const Particle& p) { return p.age >= effect.lifetime; });
    if (particles.empty()) {
        Owner()->GetScene()->Destroy(Owner());
    }
}

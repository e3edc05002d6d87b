/*
 * Checks that a particle burst depends on the seed and the game time stepped, and not on when its
 * particles are read. The helpers run whole engines in temporary folders and return copies, so
 * runs can be compared after their engines are gone. One test also recomputes the motion by hand
 * from the same random sequence; the others cover speed bounds, removal after the lifetime,
 * pausing and the drawn pixels.
 */
#include <cmath>
#include <numbers>
#include <vector>

#include "platform/engine/ParticleEmitter.h"
#include "tests/render/RenderFixture.h"

namespace {

ParticleEffect Burst() {
    ParticleEffect effect;
    effect.count = 8;
    effect.lifetime = 0.5f;
    effect.minSpeed = 1;
    effect.maxSpeed = 2;
    return effect;
}

// Positions of a burst after one frame, in an engine of its own with the given seed.
std::vector<Vec3> FirstFrame(std::uint64_t seed) {
    const std::string folder = RenderFixture::TempFolder();
    std::vector<Vec3> positions;
    {
        // The inner scope ends the engine before its folder is removed.
        EngineOptions options = RenderFixture::Options(folder);
        options.seed = seed;
        Engine engine(options);
        Object* object = ParticleEmitter::Spawn(engine.ActiveScene(), Burst(), {1, 2, 0});
        engine.Step(1.0f / 60);
        for (const auto& p : object->GetComponent<ParticleEmitter>()->Particles()) {
            positions.push_back(p.position);
        }
    }
    std::filesystem::remove_all(folder);
    return positions;
}

// Every particle after each of a run of uneven frames, looked at after every frame or only
// at the end.
std::vector<ParticleEmitter::Particle> AfterFrames(bool lookEveryFrame) {
    const std::string folder = RenderFixture::TempFolder();
    std::vector<ParticleEmitter::Particle> seen;
    {
        Engine engine(RenderFixture::Options(folder));
        ParticleEffect effect = Burst();
        effect.gravity = 3.7f;
        Object* object = ParticleEmitter::Spawn(engine.ActiveScene(), effect, {1, 2, 0});
        const auto* emitter = object->GetComponent<ParticleEmitter>();
        for (int frame = 0; frame < 25; ++frame) {
            // Set before the step it applies to: frames 3, 10, 17 and 24 pass no game time. The
            // other 21 add 7/30 + 14/70, about 0.433 seconds, which is under the lifetime of 0.5,
            // so all eight particles are still there at the end.
            engine.SetTimeScale(frame % 7 == 3 ? 0 : 1);
            engine.Step(frame % 3 == 0 ? 1.0f / 30 : 1.0f / 70);
            if (lookEveryFrame || frame == 24) {
                const auto& particles = emitter->Particles();
                seen.insert(seen.end(), particles.begin(), particles.end());
            }
        }
    }
    std::filesystem::remove_all(folder);
    return seen;
}

}  // namespace

// Particles move only when looked at; what a window that draws every frame sees last is what
// a run that looks only then sees, number for number.
TEST(ParticleEmitterSeedTest, ParticlesLookedAtLateStandWhereFrameByFrameOnesDo) {
    const auto everyFrame = AfterFrames(true);
    const auto atTheEnd = AfterFrames(false);
    ASSERT_EQ(atTheEnd.size(), 8u);
    ASSERT_EQ(everyFrame.size(), 25u * 8u);
    // Frame by frame, as the burst was always moved: thrown from the engine's random sequence.
    const std::string folder = RenderFixture::TempFolder();
    Random random(RenderFixture::Options(folder).seed);
    std::filesystem::remove_all(folder);
    for (std::size_t i = 0; i < 8; ++i) {
        // Angle first, then speed, particle by particle: another order of draws would hand out
        // other numbers and the exact comparisons below would fail.
        const float angle = random.RangeFloat(0, 2 * std::numbers::pi_v<float>);
        const float speed = random.RangeFloat(1, 2);
        Vec3 position{1, 2, 0};
        Vec3 velocity{std::cos(angle) * speed, std::sin(angle) * speed, 0};
        for (int frame = 0; frame < 25; ++frame) {
            const float dt = frame % 7 == 3 ? 0 : frame % 3 == 0 ? 1.0f / 30 : 1.0f / 70;
            // Velocity takes the gravity before position uses it; swapping the two steps changes
            // the result.
            velocity.y -= 3.7f * dt;
            position = position + velocity * dt;
        }
        EXPECT_EQ(atTheEnd[i].position, position) << i;
        EXPECT_EQ(atTheEnd[i].velocity, velocity) << i;
    }
    for (std::size_t i = 0; i < atTheEnd.size(); ++i) {
        const auto& late = atTheEnd[i];
        // everyFrame holds 25 blocks of eight, so the last block starts at 200 - 8 = 192.
        const auto& last = everyFrame[everyFrame.size() - 8 + i];
        EXPECT_EQ(late.position, last.position) << i;
        EXPECT_EQ(late.velocity, last.velocity) << i;
        EXPECT_EQ(late.age, last.age) << i;
    }
}

class ParticleEmitterTest : public RenderFixture {};

TEST_F(ParticleEmitterTest, BurstFliesOutwardsWithinItsSpeedsAndRemovesItselfWhenDone) {
    Object* object = ParticleEmitter::Spawn(engine.ActiveScene(), Burst(), {1, 2, 0});
    // The handle can still be asked whether the object lives after it is gone, when the raw
    // pointer may no longer be used.
    Handle<Object> handle = object->GetHandle();
    engine.Step(0.1f);
    const auto& particles = object->GetComponent<ParticleEmitter>()->Particles();
    ASSERT_EQ(particles.size(), 8u);
    float minX = 1e9f, maxX = -1e9f;
    for (const auto& p : particles) {
        const float distance = (p.position - Vec3{1, 2, 0}).Magnitude();
        // At speeds of 1 to 2, a step of 0.1 seconds carries a particle 0.1 to 0.2 units; the
        // margin absorbs float rounding.
        EXPECT_GE(distance, 0.1f * 1 - 1e-4f);
        EXPECT_LE(distance, 0.1f * 2 + 1e-4f);
        minX = std::min(minX, p.position.x);
        maxX = std::max(maxX, p.position.x);
    }
    EXPECT_GT(maxX - minX, 0.05f) << "directions differ";
    // The age reaches 0.45, still under the lifetime of 0.5; the next step takes it to 0.55.
    engine.Step(0.35f);
    EXPECT_TRUE(handle);
    engine.Step(0.1f);
    EXPECT_FALSE(handle) << "all particles dead after their lifetime";
}

TEST_F(ParticleEmitterTest, PausedGameTimeHoldsTheBurstStill) {
    Object* object = ParticleEmitter::Spawn(engine.ActiveScene(), Burst(), {0, 0, 0});
    engine.Step(0.1f);
    const auto before = object->GetComponent<ParticleEmitter>()->Particles().front();
    engine.SetTimeScale(0);
    // These steps add up to two seconds, four times the lifetime, so the burst would be over if
    // game time ran.
    for (int i = 0; i < 120; ++i) {
        engine.Step(1.0f / 60);
    }
    const auto after = object->GetComponent<ParticleEmitter>()->Particles().front();
    EXPECT_EQ(after.position, before.position);
    EXPECT_EQ(after.age, before.age);
}

TEST(ParticleEmitterSeedTest, SameSeedThrowsTheSameBurst) {
    const auto a = FirstFrame(7);
    const auto b = FirstFrame(7);
    const auto c = FirstFrame(8);
    ASSERT_EQ(a.size(), 8u);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
}

TEST_F(ParticleEmitterTest, ParticlesAreDrawnAtTheirPositionInTheirColour) {
    ParticleEffect still;
    still.count = 1;
    still.lifetime = 10;
    // No speed, and equal start and end values below, keep the particle's look the same at
    // whatever age it is drawn.
    still.minSpeed = still.maxSpeed = 0;
    still.startSize = still.endSize = 1;
    still.startColor = still.endColor = blue;
    ParticleEmitter::Spawn(engine.ActiveScene(), still, {-1, 1, 0});
    const Texture shot = Shoot();
    // One unit left and up is 96 pixels on each axis here: 270 - 96 = 174 and 480 - 96 = 384, as
    // picture rows count downwards.
    EXPECT_EQ(At(shot, 174, 384), ToRgb(blue));
    EXPECT_EQ(At(shot, 270, 480), ToRgb(background));
}

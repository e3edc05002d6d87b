/*
 * Checks that a KeptComponent answers with the first live Part of the object it is given, through
 * adding, removing, collecting and destroying. The second test moves one lookup between objects,
 * then checks the revision numbers that tell a new object from one that is gone.
 */
#include <gtest/gtest.h>

#include "platform/engine/KeptComponent.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

class Part : public Behaviour {};
class Other : public Behaviour {};

}  // namespace

// The kept answer is GetComponent's answer after every change of the object's behaviours.
TEST(KeptComponent, FollowsBehavioursAddedAndRemoved) {
    HeadlessEngine h;
    Scene& scene = h.engine.ActiveScene();
    Object* o = scene.CreateObject("o");
    KeptComponent<Part> kept;
    EXPECT_EQ(kept.Get(*o), nullptr);
    // A behaviour of another kind goes first, so the lookup has to pass over it to find the Part.
    o->AddComponent<Other>();
    auto* first = o->AddComponent<Part>();
    EXPECT_EQ(kept.Get(*o), first) << "added after a lookup that found none";
    auto* second = o->AddComponent<Part>();
    EXPECT_EQ(kept.Get(*o), first) << "the first stays the first";
    h.Frames(1);
    o->RemoveComponent(first);
    EXPECT_EQ(kept.Get(*o), second) << "removed, before it is collected";
    h.Frames(1);
    EXPECT_EQ(kept.Get(*o), second) << "after collection";
    o->RemoveComponent(second);
    EXPECT_EQ(kept.Get(*o), nullptr);
    auto* third = o->AddComponent<Part>();
    EXPECT_EQ(kept.Get(*o), third);
    // No frame may run between this and the lookup: collection would free the object that o points
    // to.
    scene.Destroy(o);
    EXPECT_EQ(kept.Get(*o), nullptr) << "its object destroyed";
}

TEST(KeptComponent, LooksAgainForAnotherObjectEvenAtTheSameAddress) {
    HeadlessEngine h;
    Scene& scene = h.engine.ActiveScene();
    Object* a = scene.CreateObject("a");
    Object* b = scene.CreateObject("b");
    auto* onA = a->AddComponent<Part>();
    auto* onB = b->AddComponent<Part>();
    KeptComponent<Part> kept;
    EXPECT_EQ(kept.Get(*a), onA);
    EXPECT_EQ(kept.Get(*b), onB);
    EXPECT_EQ(kept.Get(*a), onA);
    // Objects made later never share a revision with one gone, wherever their memory lies.
    const std::uint64_t gone = a->ComponentsRevision();
    // The revision was copied beforehand because the next frame frees a.
    scene.Destroy(a);
    h.Frames(1);
    // Reuse of the freed address is up to the allocator, so the revisions are compared instead,
    // over several new objects.
    for (int i = 0; i < 8; ++i) {
        EXPECT_NE(scene.CreateObject("later")->ComponentsRevision(), gone);
    }
}

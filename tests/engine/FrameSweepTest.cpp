#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/engine/HeadlessEngine.h"

namespace {

// Counts its update and layout steps.
class Counter : public Behaviour {
public:
    void Update() override { ++updates; }
    void LayOut() override { ++layouts; }
    int updates = 0;
    int layouts = 0;
};

// A kind that inherits its update step from a kind that has one.
class DerivedCounter : public Counter {};

// A tree: root > middle > leaf, plus a second root.
struct Tree {
    explicit Tree(Scene& scene)
        : root(scene.CreateObject("root")),
          middle(scene.CreateObject("middle", root)),
          leaf(scene.CreateObject("leaf", middle)),
          other(scene.CreateObject("other")) {}
    Object* root;
    Object* middle;
    Object* leaf;
    Object* other;
};

}  // namespace

TEST(FrameSweep, TheKeptActiveAnswerFollowsFlagsAndParents) {
    HeadlessEngine h;
    Tree t(h.engine.ActiveScene());
    auto shown = [&] {
        return std::vector<bool>{t.root->ActiveInHierarchy(), t.middle->ActiveInHierarchy(),
                                 t.leaf->ActiveInHierarchy(), t.other->ActiveInHierarchy()};
    };
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, true}));
    t.root->SetActive(false);
    EXPECT_EQ(shown(), (std::vector<bool>{false, false, false, true}));
    t.leaf->SetActive(false);
    t.root->SetActive(true);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, false, true}));
    // A hidden child keeps its own flag when moved under a shown parent, and the other way.
    t.other->SetActive(false);
    t.middle->SetParent(t.other);
    EXPECT_EQ(shown(), (std::vector<bool>{true, false, false, false}));
    t.leaf->SetActive(true);
    EXPECT_FALSE(t.leaf->ActiveInHierarchy());
    t.middle->SetParent(nullptr);
    EXPECT_EQ(shown(), (std::vector<bool>{true, true, true, false}));
    // Children made under a hidden parent start hidden.
    Object* late = h.engine.ActiveScene().CreateObject("late", t.other);
    EXPECT_FALSE(late->ActiveInHierarchy());
}

TEST(FrameSweep, UpdatesReachEnabledShownBehaviourThatHaveAStepAndLayoutsOnlyADrawnFrame) {
    HeadlessEngine h;
    Tree t(h.engine.ActiveScene());
    auto* onLeaf = t.leaf->AddComponent<Counter>();
    auto* derived = t.other->AddComponent<DerivedCounter>();
    auto* disabled = t.other->AddComponent<Counter>();
    disabled->enabled = false;
    h.Frames(3);
    EXPECT_EQ(onLeaf->updates, 3);
    EXPECT_EQ(derived->updates, 3);
    EXPECT_EQ(disabled->updates, 0);
    // Stepping draws nothing: layouts wait for a frame that is drawn.
    EXPECT_EQ(onLeaf->layouts, 0);
    h.engine.LayOut();
    EXPECT_EQ(onLeaf->layouts, 1);
    EXPECT_EQ(disabled->layouts, 0);

    t.root->SetActive(false);
    h.Frames(2);
    h.engine.LayOut();
    EXPECT_EQ(onLeaf->updates, 3);
    EXPECT_EQ(onLeaf->layouts, 1);
    t.root->SetActive(true);
    disabled->enabled = true;
    h.Frames(1);
    EXPECT_EQ(onLeaf->updates, 4);
    EXPECT_EQ(disabled->updates, 1);

    h.engine.ActiveScene().Destroy(t.other);
    h.Frames(1);
    EXPECT_EQ(onLeaf->updates, 5);
}

namespace {

std::vector<std::string> NamesIn(const Scene& scene) {
    std::vector<std::string> names;
    for (const auto& object : scene.Objects()) {
        names.push_back(object->name);
    }
    return names;
}

}  // namespace

// Collection between frames frees destroyed objects and removed behaviours wherever they stand
// in the scene, first or last, and follows objects handed to the kept scene.
TEST(FrameSweep, GarbageGoesWhereverItStandsAndTheRestKeepsItsOrder) {
    HeadlessEngine h;
    Scene& scene = h.engine.ActiveScene();
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) {
        scene.CreateObject(name);
    }
    Object* e = h.engine.FindByName("e");
    auto* lost = e->AddComponent<Counter>();
    auto* kept = e->AddComponent<Counter>();
    h.Frames(1);
    scene.Destroy(h.engine.FindByName("f"));
    scene.Destroy(h.engine.FindByName("b"));
    e->RemoveComponent(lost);
    h.Frames(1);
    EXPECT_EQ(NamesIn(scene), (std::vector<std::string>{"a", "c", "d", "e"}));
    ASSERT_EQ(e->Components().size(), 1u);
    EXPECT_EQ(e->Components()[0].get(), kept);
    EXPECT_EQ(kept->updates, 2);

    scene.Destroy(h.engine.FindByName("a"));
    h.Frames(1);
    EXPECT_EQ(NamesIn(scene), (std::vector<std::string>{"c", "d", "e"}));

    // Lost behaviours and destroyed children of an object handed over go in the kept scene.
    Object* g = scene.CreateObject("g");
    Object* child = scene.CreateObject("g-child", g);
    auto* gone = g->AddComponent<Counter>();
    h.Frames(1);
    g->RemoveComponent(gone);
    scene.Destroy(child);
    h.engine.KeepAcrossLoads(g);
    h.Frames(1);
    EXPECT_EQ(NamesIn(h.engine.PersistentScene()), (std::vector<std::string>{"g"}));
    EXPECT_TRUE(g->Components().empty());
    EXPECT_EQ(NamesIn(scene), (std::vector<std::string>{"c", "d", "e"}));

    // A behaviour added below a hidden object waits until it is shown.
    Object* hidden = scene.CreateObject("hidden");
    hidden->SetActive(false);
    auto* below = scene.CreateObject("below", hidden)->AddComponent<Counter>();
    h.Frames(2);
    EXPECT_EQ(below->updates, 0);
    hidden->SetActive(true);
    h.Frames(1);
    EXPECT_EQ(below->updates, 1);
}

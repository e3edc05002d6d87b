#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/SingleInstance.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

std::vector<std::string> journal;

// Writes every lifecycle step it goes through into the journal.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label) : label(std::move(label)) {}
    void Awake() override { journal.push_back(label + ".awake"); }
    void Start() override { journal.push_back(label + ".start"); }
    void Update() override {
        if (!updated) {
            journal.push_back(label + ".update");
            updated = true;
        }
    }
    void OnDestroy() override { journal.push_back(label + ".destroy"); }

    std::string label;
    bool updated = false;
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { journal.clear(); }
    HeadlessEngine h;
};

TEST_F(LifecycleTest, EveryAwakeRunsBeforeAnyStartAndStartsBeforeTheFirstUpdate) {
    h.engine.RegisterScene("A", [](Scene& scene) {
        scene.CreateObject("one")->AddComponent<Recorder>("one");
        scene.CreateObject("two")->AddComponent<Recorder>("two");
    });
    h.engine.LoadScene("A");
    h.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"one.awake", "two.awake", "one.start", "two.start",
                                                 "one.update", "two.update"}));
}

TEST_F(LifecycleTest, BackgroundLoadReadsDoneOnlyAfterTheNewSceneStarted) {
    h.engine.RegisterScene("A", [](Scene&) {});
    h.engine.RegisterScene(
        "B", [](Scene& scene) { scene.CreateObject("b")->AddComponent<Recorder>("b"); });
    h.engine.LoadScene("A");

    class Loader : public Behaviour {
    public:
        void Start() override { StartRoutine(Load()); }
        Routine Load() {
            auto load = GetEngine().LoadSceneAsync("B");
            while (!load->IsDone()) {
                journal.push_back("waiting");
                co_await NextFrame{};
            }
            journal.push_back("loaded");
        }
    };
    Object* keeper = h.engine.ActiveScene().CreateObject("keeper");
    keeper->AddComponent<Loader>();
    h.engine.KeepAcrossLoads(keeper);
    h.Frames(3);
    const auto loaded = std::find(journal.begin(), journal.end(), "loaded");
    const auto started = std::find(journal.begin(), journal.end(), "b.start");
    ASSERT_NE(loaded, journal.end());
    ASSERT_NE(started, journal.end());
    EXPECT_LT(started, loaded);
    EXPECT_EQ(h.engine.ActiveScene().Name(), "B");
}

TEST_F(LifecycleTest, HiddenObjectsAwakeWhenShown) {
    Object* hidden = h.engine.ActiveScene().CreateObject("hidden");
    hidden->SetActive(false);
    hidden->AddComponent<Recorder>("hidden");
    h.Frames(2);
    EXPECT_TRUE(journal.empty());
    hidden->SetActive(true);
    h.Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"hidden.awake", "hidden.start", "hidden.update"}));
}

TEST_F(LifecycleTest, DestroyRunsTheDestroyStepOnceAndEmptiesHandles) {
    Object* parent = h.engine.ActiveScene().CreateObject("parent");
    Object* child = h.engine.ActiveScene().CreateObject("child", parent);
    child->AddComponent<Recorder>("child");
    h.Frames(1);
    Handle<Object> handle = child->GetHandle();
    h.engine.ActiveScene().Destroy(parent);
    EXPECT_FALSE(handle);
    h.Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.destroy"), 1);
    EXPECT_EQ(h.engine.ActiveScene().FindByName("child", true), nullptr);
}

// A manager that follows the single-instance rule and survives loads.
class Manager : public Behaviour {
public:
    static inline Handle<Manager> instance;
    explicit Manager(int id) : id(id) {}
    void Awake() override {
        if (!SingleInstance<Manager>::Claim(this, instance)) {
            return;
        }
        GetEngine().KeepAcrossLoads(Owner());
    }
    int id;
};

TEST_F(LifecycleTest, SingleInstanceSurvivesTwoLoadsAndRemovesLaterCopies) {
    int next = 1;
    h.engine.RegisterScene("WithManager", [&next](Scene& scene) {
        scene.CreateObject("manager")->AddComponent<Manager>(next++);
    });
    h.engine.LoadScene("WithManager");
    h.Frames(1);
    ASSERT_TRUE(Manager::instance);
    EXPECT_EQ(Manager::instance->id, 1);
    for (int load = 0; load < 2; ++load) {
        h.engine.LoadScene("WithManager");
        h.Frames(1);
        EXPECT_EQ(Manager::instance->id, 1);
        EXPECT_EQ(h.engine.FindComponents<Manager>().size(), 1u);
    }
    EXPECT_EQ(next, 4);
    Manager::instance = {};
}

}  // namespace

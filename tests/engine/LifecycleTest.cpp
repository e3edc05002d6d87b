/*
 * Checks the order in which the engine runs behaviours' steps through scene loads, hiding,
 * destruction and shutdown. Most tests attach recorders that write each step to one shared
 * journal, run some frames and compare the journal with the exact expected sequence. Scenes are
 * registered as functions that fill them, so a test decides what each load creates. Other small
 * behaviours ask for loads or add components at awkward moments, to show when the engine acts on
 * such requests.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/engine/Routine.h"
#include "platform/engine/SingleInstance.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// Shared by every recorder in every engine, so the fixture clears it before each test.
std::vector<std::string> journal;

// Writes every lifecycle step it goes through into the journal.
class Recorder : public Behaviour {
public:
    explicit Recorder(std::string label) : label(std::move(label)) {}
    void Awake() override { journal.push_back(label + ".awake"); }
    void Start() override { journal.push_back(label + ".start"); }
    void Update() override {
        // Only the first update is written, which keeps the expected journals independent of how
        // many frames a test runs.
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
    // Two objects are needed to tell the phases apart: with one, running all its steps before the
    // next object's would look the same.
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

    // Polls the load from a routine, one look a frame, and notes when it first reads as done.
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
    // The routine must outlive the switch to B. Left in scene A, its object would go with that
    // scene and the loaded entry would not be written.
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
    // Hidden before the recorder is added, so that its awake step has no chance to run early.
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
    // The handle empties at the call itself, and for a child of the destroyed object too, before
    // any frame has run.
    EXPECT_FALSE(handle);
    h.Frames(1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "child.destroy"), 1);
    EXPECT_EQ(h.engine.ActiveScene().FindByName("child", true), nullptr);
}

// A manager that follows the single-instance rule and survives loads.
class Manager : public Behaviour {
public:
    // Static, so it outlives the engine of a single test; the test that uses it resets it at its
    // end.
    static inline Handle<Manager> instance;
    explicit Manager(int id) : id(id) {}
    void Awake() override {
        // A later copy fails to claim the place and must leave before it is kept across loads, or
        // it would survive alongside the first.
        if (!SingleInstance<Manager>::Claim(this, instance)) {
            return;
        }
        GetEngine().KeepAcrossLoads(Owner());
    }
    int id;
};

TEST_F(LifecycleTest, SingleInstanceSurvivesTwoLoadsAndRemovesLaterCopies) {
    int next = 1;
    // Each load builds another manager with the next id: 1 from the first load, then 2 and 3. That
    // leaves next at 4 and proves that the later copies were really made and then removed.
    h.engine.RegisterScene("WithManager", [&next](Scene& scene) {
        scene.CreateObject("manager")->AddComponent<Manager>(next++);
    });
    h.engine.LoadScene("WithManager");
    h.Frames(1);
    ASSERT_TRUE(Manager::instance);
    EXPECT_EQ(Manager::instance->id, 1);
    for (int load = 0; load < 2; ++load) {
        h.engine.LoadScene("WithManager");
        // The frame gives the surplus copy time to go before the managers are counted.
        h.Frames(1);
        EXPECT_EQ(Manager::instance->id, 1);
        EXPECT_EQ(h.engine.FindComponents<Manager>().size(), 1u);
    }
    EXPECT_EQ(next, 4);
    Manager::instance = {};
}

// Asks for another scene from its start step, as a splash that moves straight on does.
class Jumper : public Behaviour {
public:
    explicit Jumper(std::string next) : next(std::move(next)) {}
    // Runs while the engine is still switching to this object's own scene, so the request arrives
    // in the middle of a switch.
    void Start() override { GetEngine().LoadScene(next); }
    std::string next;
};

TEST_F(LifecycleTest, ALoadAskedForDuringASceneSwitchWaitsUntilTheSwitchIsOver) {
    h.engine.RegisterScene("Hop", [](Scene& scene) {
        scene.CreateObject("jumper")->AddComponent<Jumper>("B");
        scene.CreateObject("hop")->AddComponent<Recorder>("hop");
    });
    h.engine.RegisterScene(
        "B", [](Scene& scene) { scene.CreateObject("b")->AddComponent<Recorder>("b"); });
    h.engine.RegisterScene("Idle", [](Scene&) {});
    // Outside a frame, and from a load that a frame asked for.
    const std::function<void()> asks[] = {
        [&] { h.engine.LoadScene("Hop"); },
        [&] {
            h.engine.LoadScene("Idle");
            journal.clear();
            // Asks from its update step, so the load of Hop is itself requested inside a frame. It
            // belongs to Idle and goes with it, which keeps it from asking again.
            class Asker : public Behaviour {
            public:
                void Update() override { GetEngine().LoadScene("Hop"); }
            };
            h.engine.ActiveScene().CreateObject("asker")->AddComponent<Asker>();
            h.Frames(2);
        },
    };
    for (const auto& ask : asks) {
        journal.clear();
        ask();
        h.Frames(1);
        EXPECT_EQ(h.engine.ActiveScene().Name(), "B");
        // Hop finishes starting and is destroyed before B awakes. It has no update entry because
        // it is replaced before its first frame.
        EXPECT_EQ(journal, (std::vector<std::string>{"hop.awake", "hop.start", "hop.destroy",
                                                     "b.awake", "b.start", "b.update"}));
    }
}

// Adds a behaviour to its own object while that object is being destroyed.
class LateAdder : public Behaviour {
public:
    // Runs when destruction has already begun, the latest moment at which an object can still gain
    // a behaviour.
    void OnDestroy() override { Owner()->AddComponent<Recorder>("late"); }
};

TEST_F(LifecycleTest, ABehaviourAddedToADestroyedObjectOrBelowItNeverRuns) {
    Scene& scene = h.engine.ActiveScene();
    Object* gone = scene.CreateObject("gone");
    h.Frames(1);
    scene.Destroy(gone);
    // The destroyed object's memory lasts until a later frame collects it, so the pointer can
    // still be used here. The next lines cover a new child below it and a behaviour added from
    // within a destroy step.
    gone->AddComponent<Recorder>("stale");
    scene.CreateObject("orphan", gone)->AddComponent<Recorder>("orphan");
    scene.CreateObject("dying")->AddComponent<LateAdder>();
    h.Frames(1);
    scene.Destroy(scene.FindByName("dying"));
    h.Frames(3);  // the objects' memory is gone: any step of theirs would be a use after free
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(scene.Objects().size(), 0u);
}

TEST_F(LifecycleTest, AChildOfAKeptObjectMadeInTheSceneGoesWithTheScene) {
    h.engine.RegisterScene("A", [](Scene&) {});
    Object* kept = h.engine.ActiveScene().CreateObject("kept");
    h.engine.KeepAcrossLoads(kept);
    // The child is created through the active scene, so it belongs there although its parent has
    // moved to the kept scene. Ownership, not parentage, decides what a load removes.
    h.engine.ActiveScene().CreateObject("child", kept)->AddComponent<Recorder>("child");
    h.Frames(1);
    h.engine.LoadScene("A");
    h.Frames(2);
    EXPECT_EQ(journal, (std::vector<std::string>{"child.awake", "child.start", "child.update",
                                                 "child.destroy"}));
    // The surviving parent must also drop the child from its list, or it would hold a dangling
    // pointer.
    EXPECT_TRUE(kept->Children().empty());
}

TEST_F(LifecycleTest, ADisabledBehaviourShownAndHiddenWaitsForItsStartOnlyOnce) {
    Object* panel = h.engine.ActiveScene().CreateObject("panel");
    panel->AddComponent<Recorder>("panel")->enabled = false;
    // Every showing is a chance to queue the waiting start again. Fifty rounds must still leave
    // one entry, and enabling the behaviour then runs its start once and empties the queue.
    for (int i = 0; i < 50; ++i) {
        panel->SetActive(false);
        panel->SetActive(true);
        h.Frames(1);
    }
    EXPECT_EQ(h.engine.PendingStartCount(), 1u);
    panel->GetComponent<Recorder>()->enabled = true;
    h.Frames(1);
    EXPECT_EQ(h.engine.PendingStartCount(), 0u);
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.awake", "panel.start", "panel.update"}));
}

TEST_F(LifecycleTest, ASceneThatStartsABackgroundLoadRunsAFrameWhateverLoadedIt) {
    // A splash asks for the menu as it starts and shows until the menu is ready.
    class Splash : public Behaviour {
    public:
        // If the background load finished within the same switch, the splash would be replaced
        // before it was ever updated.
        void Start() override { GetEngine().LoadSceneAsync("Menu"); }
    };
    h.engine.RegisterScene("Splash", [](Scene& scene) {
        scene.CreateObject("splash")->AddComponent<Splash>();
        scene.CreateObject("logo")->AddComponent<Recorder>("logo");
    });
    h.engine.RegisterScene("Menu", [](Scene&) {});
    h.engine.RegisterScene("Boot", [](Scene& scene) {
        class Boot : public Behaviour {
        public:
            // Loads the splash from inside a frame, whereas the other round of the loop below
            // loads it from outside one.
            void Update() override { GetEngine().LoadScene("Splash"); }
        };
        scene.CreateObject("boot")->AddComponent<Boot>();
    });
    for (const char* first : {"Splash", "Boot"}) {
        journal.clear();
        h.engine.LoadScene(first);
        h.Frames(3);
        EXPECT_EQ(h.engine.ActiveScene().Name(), "Menu") << first;
        // The update entry is the proof that the splash scene had a frame of its own before Menu
        // took over.
        EXPECT_EQ(journal, (std::vector<std::string>{"logo.awake", "logo.start", "logo.update",
                                                     "logo.destroy"}))
            << first;
    }
}

TEST_F(LifecycleTest, ALoadAskedForWhileTheEngineShutsDownIsIgnored) {
    // Goes back to a menu when it goes, as a match that ends might.
    class Leaver : public Behaviour {
    public:
        void OnDestroy() override { GetEngine().LoadScene("Menu"); }
    };
    {
        // A second engine in an inner scope, so that it shuts down with the leaver still alive and
        // the journal can be read afterwards. Had the request been obeyed, the menu's recorder
        // would have written its awake step.
        HeadlessEngine closing;
        closing.engine.RegisterScene("Menu", [](Scene& scene) {
            scene.CreateObject("menu")->AddComponent<Recorder>("menu");
        });
        closing.engine.ActiveScene().CreateObject("leaver")->AddComponent<Leaver>();
        closing.Frames(1);
    }
    EXPECT_TRUE(journal.empty());
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/engine/Assets.h"
#include "platform/engine/PackArrival.h"
#include "platform/engine/Routine.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// Ends a stood-in stream however the test ends.
struct Streaming {
    explicit Streaming(float progress) { PackArrival::Expect(progress); }
    ~Streaming() { PackArrival::Arrive(); }
};

class Loader : public Behaviour {
public:
    std::string scene;
    void Start() override { StartRoutine(Load()); }
    Routine Load() {
        const WaitForLoad loaded{GetEngine().LoadSceneAsync(scene)};
        co_await loaded;
        done = true;
    }
    bool done = false;
};

// A background load of each scene while the pack streams in: the one that waits for the pack
// switches only once it is in; the other at once.
TEST(PackArrival, ABackgroundLoadOfASceneThatWaitsForThePackSwitchesOnlyOnceItIsIn) {
    for (const bool waits : {true, false}) {
        HeadlessEngine host;
        host.engine.RegisterScene("Board", [](Scene&) {});
        if (waits) {
            host.engine.WaitForPack("Board");
        }
        Streaming streaming(0.25f);
        EXPECT_TRUE(PackArrival::Pending());
        EXPECT_FLOAT_EQ(PackArrival::Progress(), 0.25f);
        Object* keeper = host.engine.ActiveScene().CreateObject("keeper");
        auto* loader = keeper->AddComponent<Loader>();
        loader->scene = "Board";
        host.engine.KeepAcrossLoads(keeper);
        host.Frames(30);
        EXPECT_EQ(host.engine.ActiveScene().Name() == "Board", !waits) << waits;
        EXPECT_EQ(loader->done, !waits);
        PackArrival::Arrive();
        EXPECT_FLOAT_EQ(PackArrival::Progress(), 1);
        host.Frames(3);
        EXPECT_EQ(host.engine.ActiveScene().Name(), "Board");
        EXPECT_TRUE(loader->done);
    }
}

// A sound asked for before it arrived is not remembered as missing: asked again once it is
// in, it loads.
TEST(PackArrival, ASoundAskedForBeforeItArrivedLoadsOnceItIsIn) {
    HeadlessEngine probe;
    const std::string pack = HeadlessEngine::TempFolder();
    EngineOptions options = probe.Options(1);
    options.assetsDir = pack;
    Engine engine(options);
    const std::string clip = "sounds/general/Roll.ogg";
    {
        Streaming streaming(0);
        EXPECT_EQ(engine.GetAssets().LoadClip(clip), nullptr);
        std::filesystem::create_directories(pack + "/sounds/general");
        std::filesystem::copy_file(probe.engine.GetAssets().PathOf(clip), pack + "/" + clip);
    }
    EXPECT_NE(engine.GetAssets().LoadClip(clip), nullptr);
    std::filesystem::remove_all(pack);
}

}  // namespace

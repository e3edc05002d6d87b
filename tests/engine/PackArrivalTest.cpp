#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Log.h"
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

// A switch at once to a scene that waits for a part of the pack keeps the scene on show until
// that part is in: another part arriving does not release it, and loads asked after it wait
// behind it. A scene that waits for nothing switches at once.
TEST(PackArrival, ASwitchToASceneWaitsForThePartsItShowsWhileTheSceneOnShowGoesOn) {
    struct Case {
        std::vector<std::string> parts;
        std::vector<std::string> arrivals;
        std::size_t switchesAfter;  // arrivals before the switch; past the end: never
    };
    const std::vector<Case> cases = {
        {{}, {}, 0},
        {{"menu"}, {"board", "menu"}, 2},
        {{"menu", "faces"}, {"menu", "sounds", "faces"}, 3},
        {{""}, {"menu", "faces", "board"}, 4},
    };
    for (const Case& c : cases) {
        HeadlessEngine host;
        host.engine.RegisterScene("Splash", [](Scene& scene) { scene.CreateObject("splash"); });
        for (const std::string& part : c.parts) {
            host.engine.WaitForPack("Menu", part);
        }
        host.engine.LoadScene("Splash");
        Streaming streaming(0);
        int menus = 0;
        host.engine.RegisterScene("Menu", [&menus](Scene& scene) {
            scene.CreateObject("menu");
            ++menus;
        });
        // Asked for twice while it waits: one switch.
        host.engine.LoadScene("Menu");
        host.engine.LoadScene("Menu");
        for (std::size_t arrived = 0; arrived <= c.arrivals.size(); ++arrived) {
            host.Frames(5);
            EXPECT_EQ(host.engine.ActiveScene().Name(),
                      arrived >= c.switchesAfter ? "Menu" : "Splash")
                << c.parts.size() << " parts, " << arrived << " in";
            if (arrived < c.arrivals.size()) {
                PackArrival::Arrive(c.arrivals[arrived]);
            }
        }
        PackArrival::Arrive();
        host.Frames(2);
        EXPECT_EQ(host.engine.ActiveScene().Name(), "Menu");
        EXPECT_EQ(menus, c.parts.empty() ? 2 : 1);
    }
}

// A picture of a part still on its way has the size the first part's table gives, with no
// error and no placeholder; its pixels are read from the file once it has arrived.
TEST(PackArrival, APictureOnItsWayTakesItsSizeFromTheTableAndItsPixelsOnceItIsIn) {
    HeadlessEngine probe;
    const std::string pack = HeadlessEngine::TempFolder();
    std::filesystem::create_directories(pack + "/pictures/dice");
    {
        std::ofstream table(pack + "/pictures/streaming-sizes.txt");
        table << "pictures/dice/dice_2.png 7 9\npictures/dice/dice_1.png 128 128\n";
    }
    EngineOptions options = probe.Options(1);
    options.assetsDir = pack;
    Engine engine(options);
    std::vector<std::string> errors;
    const int listener = Log::AddListener([&errors](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    SpritePtr die;
    SpritePtr unlisted;
    {
        Streaming streaming(0);
        die = engine.GetAssets().LoadSprite("pictures/dice/dice_1.png");
        ASSERT_TRUE(die && die->texture);
        EXPECT_EQ((std::pair{die->texture->Width(), die->texture->Height()}),
                  (std::pair{128, 128}));
        EXPECT_FALSE(die->texture->Decoded());
        EXPECT_TRUE(errors.empty()) << errors.front();
        // One the table does not list is missing as any other is.
        unlisted = engine.GetAssets().LoadSprite("pictures/dice/dice_3.png");
        EXPECT_EQ(unlisted->texture, Assets::Placeholder());
        EXPECT_EQ(errors.size(), 1u);
        std::filesystem::copy_file(probe.engine.GetAssets().PathOf("pictures/dice/dice_1.png"),
                                   pack + "/pictures/dice/dice_1.png");
    }
    EXPECT_EQ(die->texture->Pixels().size(), 128u * 128u * 4u);
    EXPECT_EQ(errors.size(), 1u) << "the picture that arrived decodes without an error";
    Log::RemoveListener(listener);
    std::filesystem::remove_all(pack);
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

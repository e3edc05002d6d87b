#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Log.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/storage/DataFolder.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// Pictures of the pack that a scene of these tests shows.
const std::vector<std::string> Pictures = {"pictures/boards/classic.png", "pictures/ui/panel.png",
                                           "pictures/dice/dice_1.png"};

// Options of a headless engine that decodes the pictures of a background load ahead, as
// windowed play does.
EngineOptions DecodingAhead(const std::string& folder) {
    EngineOptions options;
    options.headless = true;
    options.dataDir = folder;
    options.network = NetworkMode::Offline;
    options.decodeAhead = true;
    return options;
}

// The scene "Shown": one object per picture.
void BuildShown(Scene& scene) {
    for (const std::string& picture : Pictures) {
        scene.CreateObject(picture)->AddComponent<SpriteRenderer>()->sprite =
            scene.GetEngine().GetAssets().LoadSprite(picture);
    }
}

// Starts a background load of "Shown" and notes, in the frame of each event, when the new
// scene's object started and when the routine that awaited the load went on.
class Loader : public Behaviour {
public:
    void Start() override { StartRoutine(Load()); }
    Routine Load() {
        const WaitForLoad loaded{GetEngine().LoadSceneAsync("Shown")};
        co_await loaded;
        resumedInFrame = GetEngine().GetTime().frameCount;
        sceneThen = GetEngine().ActiveScene().Name();
    }
    unsigned long long resumedInFrame = 0;
    std::string sceneThen;
};

class Starter : public Behaviour {
public:
    void Start() override { startedInFrame = GetEngine().GetTime().frameCount; }
    static inline unsigned long long startedInFrame = 0;
};

TEST(SceneLoad, ARoutineAwaitingALoadGoesOnInTheFrameOfTheSwitchAfterTheNewScenesStarts) {
    for (const bool ahead : {false, true}) {
        const std::string folder = HeadlessEngine::TempFolder();
        EngineOptions options = DecodingAhead(folder);
        options.decodeAhead = ahead;
        Engine engine(options);
        engine.RegisterScene(
            "Shown",
            [](Scene& scene) {
                BuildShown(scene);
                scene.CreateObject("starter")->AddComponent<Starter>();
            },
            Pictures);
        Object* keeper = engine.ActiveScene().CreateObject("keeper");
        auto* loader = keeper->AddComponent<Loader>();
        engine.KeepAcrossLoads(keeper);
        // However long the pictures take, the switch and what awaited it share one frame.
        for (int frame = 0; frame < 100 && engine.ActiveScene().Name() != "Shown"; ++frame) {
            engine.Step(1.f / 60);
            engine.GetAssets().FinishDecodingAhead();
        }
        ASSERT_EQ(engine.ActiveScene().Name(), "Shown") << "ahead " << ahead;
        EXPECT_EQ(loader->sceneThen, "Shown");
        EXPECT_EQ(loader->resumedInFrame, engine.GetTime().frameCount)
            << "the routine went on in the frame of the switch";
        EXPECT_EQ(Starter::startedInFrame, engine.GetTime().frameCount);
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
}

// Pictures decoded on the worker are the very pictures the main thread would decode.
TEST(SceneLoad, PicturesDecodedAheadAreTheOnesDecodedOnTheSpot) {
    HeadlessEngine direct;
    HeadlessEngine ahead;
    ahead.engine.GetAssets().DecodeAhead(Pictures);
    ahead.engine.GetAssets().FinishDecodingAhead();
    EXPECT_TRUE(ahead.engine.GetAssets().DecodedAhead(Pictures));
    for (const std::string& picture : Pictures) {
        const SpritePtr spot = direct.engine.GetAssets().LoadSprite(picture);
        const SpritePtr early = ahead.engine.GetAssets().LoadSprite(picture);
        EXPECT_EQ(early->name, spot->name);
        EXPECT_EQ(early->texture->Width(), spot->texture->Width());
        EXPECT_EQ(early->texture->Pixels(), spot->texture->Pixels()) << picture;
        EXPECT_EQ(ahead.engine.GetAssets().LoadSprite(picture), early) << "kept once loaded";
    }
}

TEST(SceneLoad, APictureMissingOrBrokenAheadShowsThePlaceholderWithItsReason) {
    HeadlessEngine host;
    const std::string root = host.folder + "/pack";
    std::filesystem::create_directories(root + "/pictures");
    ASSERT_TRUE(
        DataFolder::WriteFileAtomic(root + "/pictures/broken.png", "not a picture", nullptr));
    EngineOptions options = DecodingAhead(host.folder);
    options.assetsDir = root;
    Engine engine(options);
    std::vector<std::string> errors;
    const int id = Log::AddListener([&](Log::Level level, std::string_view line) {
        if (level == Log::Level::Error) {
            errors.emplace_back(line);
        }
    });
    engine.GetAssets().DecodeAhead({"pictures/broken.png", "pictures/missing.png"});
    engine.GetAssets().FinishDecodingAhead();
    EXPECT_EQ(engine.GetAssets().LoadSprite("pictures/broken.png")->texture, Assets::Placeholder());
    EXPECT_EQ(engine.GetAssets().LoadSprite("pictures/missing.png")->texture,
              Assets::Placeholder());
    Log::RemoveListener(id);
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("broken.png cannot be decoded"), std::string::npos) << errors[0];
    EXPECT_NE(errors[1].find("missing.png is missing"), std::string::npos) << errors[1];
}

TEST(SceneLoad, APlainSwitchSupersedesTheBackgroundLoadsAskedBeforeIt) {
    HeadlessEngine host;
    host.engine.RegisterScene("Shown", BuildShown);
    host.engine.RegisterScene("Other", [](Scene&) {});
    host.engine.LoadScene("Other");
    // Out of a frame: the switch is at once and the load asked before it is dropped.
    const auto dropped = host.engine.LoadSceneAsync("Shown");
    host.engine.LoadScene("Other");
    host.Frames(3);
    EXPECT_EQ(host.engine.ActiveScene().Name(), "Other");
    EXPECT_FALSE(dropped->IsDone());

    // Within a frame the same: a scene's step asks for a background load, then for a switch.
    class Changer : public Behaviour {
    public:
        void Update() override {
            if (!asked) {
                asked = true;
                load = GetEngine().LoadSceneAsync("Shown");
                GetEngine().LoadScene("Other");
            }
        }
        bool asked = false;
        std::shared_ptr<SceneLoad> load;
    };
    Object* keeper = host.engine.ActiveScene().CreateObject("changer");
    auto* changer = keeper->AddComponent<Changer>();
    host.engine.KeepAcrossLoads(keeper);
    host.Frames(3);
    EXPECT_EQ(host.engine.ActiveScene().Name(), "Other");
    ASSERT_TRUE(changer->load);
    EXPECT_FALSE(changer->load->IsDone());
}

}  // namespace

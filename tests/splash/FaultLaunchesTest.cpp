#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/cloud/CloudServices.h"
#include "platform/engine/Network.h"
#include "platform/engine/storage/Settings.h"
#include "scenes/SceneRegistry.h"
#include "tests/app/LudoProcess.h"
#include "tests/cloud/CloudRun.h"
#include "tests/cloud/FaultServer.h"
#include "tests/cloud/LocalBackend.h"

namespace {

// One launch of the game's splash in a headless engine on a data folder that outlives it,
// online against these back-end addresses; the main menu is a stand-in.
struct Launch {
    Launch(const std::string& dataDir, const CloudConfig& config) : engine(Options(dataDir)) {
        std::string error;
        EXPECT_TRUE(RegisterScenes(engine, {}, &error)) << error;
        engine.RegisterScene("MainMenu", [](Scene&) {});
        engine.GetNetwork().SetMode(NetworkMode::Online);
        CloudServices::Of(engine).Configure(config);
        engine.LoadScene("Splash");
    }
    static EngineOptions Options(const std::string& dataDir) {
        EngineOptions options;
        options.headless = true;
        options.dataDir = dataDir;
        return options;
    }
    // Run until the splash has ended, its report has ended one way or the other and the
    // catalogue's download has ended (or the catalogue could not be read).
    bool RunToItsEnd() {
        return StepUntil(engine, [this] {
            const bool reported = log.Count("Uplaoded update to view count") == 1 ||
                                  log.ErrorHas("View count not updated");
            const bool fetched = log.Count("File downloaded.") == 1 ||
                                 log.Count("Error in downloading the image") == 1 ||
                                 log.ErrorHas("reading Adds");
            return engine.ActiveScene().Name() == "MainMenu" && reported && fetched;
        });
    }

    LogLines log;
    Engine engine;
};

struct FaultCase {
    const char* name;
    Fault fault;
    // The fault is the file storage's (else the document database's).
    bool storage;
};

void PrintTo(const FaultCase& c, std::ostream* os) {
    *os << c.name;
}

// Every fault of the storage or the database, for one launch, then a launch against the
// sound back end: the cached picture is always a whole one (the earlier or the new), the
// views are on the remote counter or still counted on the device (never both, never
// neither), and after the second launch the counter holds exactly the views shown.
class FaultLaunches : public testing::TestWithParam<FaultCase> {};

TEST_P(FaultLaunches, TheCachedPictureIsWholeAndEveryViewIsCountedOnce) {
    const FaultCase& c = GetParam();
    LocalBackend backend;
    ASSERT_EQ(backend.Problem(), "");
    const std::string earlier = std::string(LUDO_ASSETS_DIR) + "/pictures/ads/banner.png";
    const std::string sponsor = std::string(LUDO_ASSETS_DIR) + "/pictures/ads/fullscreen.png";
    ASSERT_TRUE(backend.Seed({"--adds", "1", "--count", "40", "--image", sponsor}));
    TempDir folder;
    const std::string data = folder / "data";
    std::filesystem::create_directory(data);
    std::filesystem::copy_file(earlier, data + "/image.png");
    auto cached = [&] { return ReadWhole(data + "/image.png"); };
    auto stored = [&](const char* key) { return Settings(data + "/settings.json").GetInt(key); };
    auto remote = [&] { return backend.ViewCount()["count"].get<int>(); };

    {
        // Only the database's write gets a lost answer: the reads before it must reach it.
        FaultServer server(backend.Url(), c.fault,
                           [&c](const std::string& method, const std::string& path) {
                               if (c.storage) {
                                   return path.ends_with("/image.png");
                               }
                               return c.fault != Fault::LostAnswer || method == "PUT";
                           });
        CloudConfig config = backend.Config();
        config.connectTimeoutMs = 500;
        config.stallTimeoutMs = 300;
        (c.storage ? config.storageUrl : config.backendUrl) =
            c.storage ? server.Url() + "/sponsor/content/" : server.Url();
        Launch first(data, config);
        ASSERT_TRUE(first.RunToItsEnd());
        EXPECT_GE(server.Faulted(), 1);
        if (c.storage) {
            EXPECT_TRUE(cached() == ReadWhole(earlier)) << "the earlier picture stays";
            EXPECT_EQ(first.log.Count("Error in downloading the image"), 1);
        } else {
            EXPECT_TRUE(cached() == ReadWhole(earlier) || cached() == ReadWhole(sponsor))
                << "a whole picture";
        }
        EXPECT_EQ(remote() - 40 + stored("WatchCount"), 1) << "one view, counted once";
    }
    EXPECT_FALSE(TemporaryLeftBeside(data));

    Launch second(data, backend.Config());
    ASSERT_TRUE(second.RunToItsEnd());
    EXPECT_EQ(second.log.Count("Uplaoded update to view count"), 1);
    EXPECT_EQ(remote(), 42);
    EXPECT_EQ(stored("WatchCount"), 0);
    EXPECT_EQ(stored("DataUpload"), 1);
    EXPECT_TRUE(cached() == ReadWhole(sponsor)) << "the new picture";
}

std::vector<FaultCase> Cases() {
    const std::vector<std::pair<const char*, Fault>> faults = {
        {"RandomBody", Fault::RandomBody},       {"CutWithoutLength", Fault::CutWithoutLength},
        {"CutWithLength", Fault::CutWithLength}, {"LostAnswer", Fault::LostAnswer},
        {"ServerError", Fault::ServerError},     {"Silent", Fault::Silent},
        {"Redirect", Fault::Redirect},           {"HugeLength", Fault::HugeLength},
    };
    std::vector<FaultCase> cases;
    for (bool storage : {true, false}) {
        for (const auto& [name, fault] : faults) {
            cases.push_back({name, fault, storage});
        }
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, FaultLaunches, testing::ValuesIn(Cases()),
                         [](const testing::TestParamInfo<FaultCase>& info) {
                             return std::string(info.param.storage ? "Storage" : "Database") +
                                    info.param.name;
                         });

}  // namespace

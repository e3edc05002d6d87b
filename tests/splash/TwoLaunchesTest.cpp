#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "tests/app/LudoProcess.h"
#include "tests/cloud/LocalBackend.h"

namespace {

// Two runs of the game against the seeded local back end: the first downloads the sponsor
// picture, the second shows it and adds both launches' views to the remote count.
TEST(TwoLaunches, SecondLaunchShowsThePictureAndRaisesTheCount) {
    LocalBackend backend;
    ASSERT_EQ(backend.Problem(), "");
    const std::string picture = std::string(LUDO_ASSETS_DIR) + "/pictures/ads/fullscreen.png";
    ASSERT_TRUE(backend.Seed({"--adds", "1", "--count", "10", "--image", picture}));
    TempDir folder;
    std::ofstream(folder / "first.txt") << "until-log File downloaded. 30\nwait 1.5\nquit\n";
    std::ofstream(folder / "second.txt") << "until-log Uplaoded update to view count 30\nquit\n";
    auto launch = [&](const std::string& script) {
        // In a window, whose frames keep real time: a headless run's fixed steps would run
        // through the script's waits before the network answers.
        return RunLudo(folder, {"--network", "online", "--backend", backend.Url(), "--storage",
                                backend.StorageUrl(), "--script", folder / script});
    };
    auto settings = [&] { return nlohmann::json::parse(ReadWhole(folder / "data/settings.json")); };

    const LudoRun first = launch("first.txt");
    ASSERT_EQ(first.status, 0) << first.err;
    EXPECT_EQ(ReadWhole(folder / "data/image.png"), ReadWhole(picture));
    EXPECT_EQ(settings()["WatchCount"], 1);
    EXPECT_EQ(backend.ViewCount()["count"], 10);

    const LudoRun second = launch("second.txt");
    ASSERT_EQ(second.status, 0) << second.err;
    EXPECT_EQ(backend.ViewCount()["count"], 12);
    EXPECT_EQ(settings()["WatchCount"], 0);
    EXPECT_EQ(settings()["DataUpload"], 1);
    EXPECT_NE(second.err.find("Document data for ViewCount document:"), std::string::npos);
}

}  // namespace

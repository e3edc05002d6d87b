/*
 * Runs the game's splash scene in a headless engine and checks its length, its fade, the stored
 * view count and the report to the back end. A test prepares everything the splash reads at its
 * start (the cached image.png, the stored counts, the cloud addresses) before Open, then steps
 * frames and reads the results. WatchCount holds the views not yet reported: it grows by one as a
 * splash ends and returns to 0 once a report succeeds. Runs built with false have no menu to go
 * to, so the ended splash stays and can be examined.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/engine/ImageCodec.h"
#include "scenes/splash/SplashTitleCard.h"
#include "tests/cloud/CannedServer.h"
#include "tests/cloud/LocalBackend.h"
#include "tests/splash/SplashRun.h"

namespace {

// The 64 x 32 size lets a test recognise this picture by its width once it is loaded.
std::string SponsorPicture() {
    Texture picture(64, 32);
    return *ImageCodec::EncodePng(picture);
}

TEST(Splash, FirstLaunchOfflineWithoutImageLastsOneSecond) {
    SplashRun run;
    EXPECT_FALSE(run.Store().HasKey("WatchCount"));
    run.Open();
    // The fallback of -1 tells a stored 0 from a missing key: opening the splash must have written
    // both counts.
    EXPECT_EQ(run.Store().GetInt("WatchCount", -1), 0);
    EXPECT_EQ(run.Store().GetInt("DataUpload", -1), 0);
    EXPECT_EQ(run.Splash()->Length(), 1.0f);
    // With the frame run by Open this makes 56 frames, still inside the one second; the 10 below
    // make 66 and pass its end.
    run.h.Frames(55);
    EXPECT_EQ(run.SceneName(), "Splash");
    run.h.Frames(10);
    EXPECT_EQ(run.SceneName(), "MainMenu");
    EXPECT_EQ(run.menuLoads, 1);
    EXPECT_EQ(run.Store().GetInt("WatchCount"), 1);
    EXPECT_EQ(run.Store().GetInt("DataUpload"), 0);
    EXPECT_GE(run.log.Count("Error. Check internet connection!"), 1);
}

// The remote count starts at 10 and the device holds 4 unreported views. This launch adds one, so
// 5 are reported together and the remote count ends at 15.
TEST(Splash, CachedImageOnlineShowsFiveSecondsAndReportsEveryStoredView) {
    LocalBackend backend;
    ASSERT_EQ(backend.Problem(), "");
    ASSERT_TRUE(backend.Seed({"--adds", "0", "--count", "10"}));
    SplashRun run;
    run.OpenOnlineWithPicture(backend.Config(), SponsorPicture(), 4, 0);
    ASSERT_TRUE(run.Picture()->texture);
    EXPECT_EQ(run.Picture()->texture->Width(), 64);
    EXPECT_EQ(run.Splash()->Length(), 5.0f);

    // The three readings fit an even fade over the second half of the 5 seconds: whole at 2.4 s,
    // (5 - 3.75) / 2.5 = 0.5 at 3.75 s, and about 0.04 at 4.9 s.
    run.h.Seconds(2.4);
    EXPECT_EQ(run.Picture()->displayAlpha, 1.0f);
    run.h.Seconds(1.35);
    EXPECT_NEAR(run.Picture()->displayAlpha, 0.5f, 0.03f);
    // The fade acts on displayAlpha alone and leaves the widget's own colour as it was.
    EXPECT_EQ(run.Picture()->color.a, 1.0f);
    run.h.Seconds(1.15);
    EXPECT_LT(run.Picture()->displayAlpha, 0.06f);
    EXPECT_EQ(run.SceneName(), "Splash");
    run.h.Frames(8);
    EXPECT_EQ(run.SceneName(), "MainMenu");
    EXPECT_EQ(run.Store().GetInt("WatchCount"), 5);

    // The report is still open when the menu appears, so the engine has to be stepped on until the
    // local count is cleared.
    ASSERT_TRUE(StepUntil(run.h.engine, [&run] { return run.Store().GetInt("WatchCount") == 0; }));
    EXPECT_EQ(run.Store().GetInt("DataUpload"), 1);
    EXPECT_EQ(backend.ViewCount()["count"], 15);
    EXPECT_EQ(run.log.Count("Uplaoded update to view count"), 1);
}

TEST(Splash, SkipBeforeTheFadeKeepsThePictureWhole) {
    SplashRun run(false);
    run.CacheImage(SponsorPicture());
    run.Open();
    run.h.Seconds(1.0);
    run.Skip();
    run.h.Frames(1);
    EXPECT_FALSE(run.h.engine.FindByName("SkipButton", true)->ActiveSelf());
    EXPECT_EQ(run.Store().GetInt("WatchCount"), 1);
    EXPECT_TRUE(run.MenuAskedFor());
    // Runs past the 5 seconds the splash would have lasted: a skipped splash must neither start
    // its fade later nor count its view again.
    run.h.Seconds(5);
    EXPECT_EQ(run.Picture()->displayAlpha, 1.0f);
    EXPECT_EQ(run.Store().GetInt("WatchCount"), 1);
}

TEST(Splash, SkipDuringTheFadeHoldsThePartialOpacity) {
    SplashRun run(false);
    run.CacheImage(SponsorPicture());
    run.Open();
    // About 1 s into the fade, where the opacity is near 0.6, clear of both ends.
    run.h.Seconds(3.5);
    const float partial = run.Picture()->displayAlpha;
    EXPECT_GT(partial, 0.2f);
    EXPECT_LT(partial, 0.8f);
    run.Skip();
    run.h.Seconds(4);
    // Compared exactly, since even one further step of the fade after the skip would change the
    // value.
    EXPECT_EQ(run.Picture()->displayAlpha, partial);
    EXPECT_TRUE(run.MenuAskedFor());
    EXPECT_EQ(run.Store().GetInt("WatchCount"), 1);
}

TEST(Splash, OnlineWithoutImageCountsButReportsNothing) {
    CannedServer server(CannedServer::Kind::Answer,
                        CannedServer::Http(200, "{\"total_rows\":0,\"rows\":[]}"));
    SplashRun run;
    CloudConfig config;
    config.backendUrl = config.storageUrl = server.Url();
    run.Online(config);
    run.Open();
    EXPECT_EQ(run.Splash()->Length(), 1.0f);
    run.h.Seconds(1.5);
    EXPECT_EQ(run.SceneName(), "MainMenu");
    EXPECT_EQ(run.Store().GetInt("WatchCount"), 1);
    // Gives a late report time to reach the server before its requests are searched.
    run.h.Seconds(1);
    for (const std::string& request : server.Requests()) {
        EXPECT_EQ(request.find("ViewCount"), std::string::npos) << request;
    }
}

// A cached file that is no whole picture (left by a broken download of an earlier version) is
// no picture: the short splash, one line, and nothing reported for it.
TEST(Splash, CachedFileThatIsNoWholePictureIsShownAsNone) {
    // Cutting 12 bytes removes just the IEND chunk that closes a PNG, so even a file with all its
    // pixel data counts as cut short.
    const std::string whole = SponsorPicture();
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"this is not a picture", "not a picture"},
        {whole.substr(0, whole.size() / 2), "cut short"},
        {whole.substr(0, whole.size() - 12), "cut short"},
    };
    LocalBackend backend;
    ASSERT_EQ(backend.Problem(), "");
    ASSERT_TRUE(backend.Seed({"--adds", "0", "--count", "10"}));
    for (const auto& [bytes, why] : cases) {
        SCOPED_TRACE(why);
        SplashRun run;
        run.Online(backend.Config());
        run.CacheImage(bytes);
        run.Open();
        EXPECT_EQ(run.Splash()->Length(), 1.0f);
        EXPECT_FALSE(run.Picture()->texture);
        run.h.Seconds(1.5);
        EXPECT_EQ(run.SceneName(), "MainMenu");
        EXPECT_EQ(run.Store().GetInt("WatchCount"), 1);
        ASSERT_EQ(run.log.errors.size(), 1u);
        EXPECT_NE(run.log.errors[0].find("image.png: "), std::string::npos);
        EXPECT_NE(run.log.errors[0].find(why), std::string::npos) << run.log.errors[0];
        run.h.Seconds(1);
        // The cases share one back end, so a report from any of them would move the count off 10.
        EXPECT_EQ(backend.ViewCount()["count"], 10);
    }
}

// A folder named image.png exists but cannot be read as a file. The splash then skips even its one
// second, yet the view is still counted.
TEST(Splash, UnreadableCachedFileEndsTheSplashAtOnce) {
    SplashRun run;
    std::filesystem::create_directory(run.h.folder + "/image.png");
    run.Open();
    run.h.Frames(1);
    EXPECT_EQ(run.SceneName(), "MainMenu");
    EXPECT_EQ(run.Store().GetInt("WatchCount"), 1);
    EXPECT_TRUE(run.log.ErrorHas("image.png"));
}

// Without a counter document on the back end the report fails: 4 + 1 = 5 views stay on the device.
// DataUpload starts at 1 so that its drop to 0 can be seen.
TEST(Splash, FailedReportKeepsTheLocalCountForTheNextLaunch) {
    LocalBackend backend;
    ASSERT_EQ(backend.Problem(), "");
    ASSERT_TRUE(backend.Seed({"--adds", "0", "--count", "none"}));
    SplashRun run;
    run.OpenOnlineWithPicture(backend.Config(), SponsorPicture(), 4, 1);
    run.h.Seconds(5.2);
    ASSERT_TRUE(StepUntil(run.h.engine, [&run] { return run.Store().GetInt("DataUpload") == 0; }));
    EXPECT_EQ(run.Store().GetInt("WatchCount"), 5);
    EXPECT_TRUE(backend.ViewCount().is_null());
}

TEST(Splash, SilentBackEndNeitherHoldsTheSplashNorLosesTheCount) {
    CannedServer silent(CannedServer::Kind::Silent);
    SplashRun run;
    CloudConfig config;
    config.backendUrl = config.storageUrl = silent.Url();
    // A short stall limit makes the unanswered report fail soon enough for the test to wait for
    // it.
    config.stallTimeoutMs = 300;
    run.Online(config);
    run.Store().SetInt("WatchCount", 4);
    run.CacheImage(SponsorPicture());
    run.Open();
    run.h.Seconds(5.2);
    EXPECT_EQ(run.SceneName(), "MainMenu");
    ASSERT_TRUE(
        StepUntil(run.h.engine, [&run] { return run.log.ErrorHas("View count not updated"); }));
    EXPECT_EQ(run.Store().GetInt("WatchCount"), 5);
}

}  // namespace

namespace {

TEST(Splash, SavedImageIsWhatTheNextSplashLoads) {
    SplashRun run(false);
    // These bytes are no picture, so the texture checked below can only come from SaveImage.
    run.CacheImage("an earlier picture");
    run.Open();
    Texture picture(32, 16);
    GameManger::instance->SaveImage(picture);
    EXPECT_FALSE(TemporaryLeftBeside(run.h.folder));
    ASSERT_TRUE(GameManger::instance->LoadImage());
    ASSERT_TRUE(run.Picture()->texture);
    EXPECT_EQ(run.Picture()->texture->Width(), 32);
    EXPECT_EQ(run.Picture()->texture->Height(), 16);
}

TEST(Splash, CachedPictureLargerThanTheLimitIsNotUnpacked) {
    SplashRun run(false);
    // One pixel too wide but only 2 high: a single side over the limit is enough for refusal,
    // however small the area.
    Texture wide(GameManger::MaxImageSide + 1, 2);
    run.CacheImage(*ImageCodec::EncodePng(wide));
    run.Open();
    EXPECT_TRUE(run.log.ErrorHas("larger than 4096 x 4096"));
    EXPECT_FALSE(run.Picture()->texture);
    EXPECT_EQ(run.Splash()->Length(), 1.0f);
}

}  // namespace

namespace {

TEST(Splash, FadeGoesOnWhateverTheTimeScale) {
    SplashRun run(false);
    run.CacheImage(SponsorPicture());
    run.Open();
    run.h.Seconds(3.0);
    const float before = run.Picture()->displayAlpha;
    const float left = run.Splash()->TimeLeft();
    run.h.engine.SetTimeScale(0);
    run.h.Seconds(0.5);
    // Half a second of a 2.5 s fade takes off about 0.2, so a drop of 0.1 leaves a margin.
    EXPECT_LT(run.Picture()->displayAlpha, before - 0.1f);
    // The countdown follows game time and waits.
    EXPECT_EQ(run.Splash()->TimeLeft(), left);
}

}  // namespace

namespace {

TEST(SplashTitleCard, ShowsWithoutASponsorPictureAndGivesWayToOne) {
    {
        // The inner block ends this run before the next one starts, as the splash and its manager
        // are reached through static instances.
        SplashRun run(false);
        run.Open();
        run.h.Seconds(0.8);
        Object* card = run.h.engine.FindByName("TitleCard", true);
        ASSERT_NE(card, nullptr);
        EXPECT_TRUE(card->ActiveInHierarchy()) << "never a blank splash";
        EXPECT_EQ(card->GetComponent<SplashTitleCard>() != nullptr, true);
        // The pawns have landed in a row under the name.
        const float y = run.h.engine.FindByName("TitleCardPawn-0")->localPosition.y;
        for (int k = 1; k < 4; ++k) {
            EXPECT_FLOAT_EQ(
                run.h.engine.FindByName("TitleCardPawn-" + std::to_string(k))->localPosition.y, y);
        }
    }
    SplashRun run(false);
    run.CacheImage(SponsorPicture());
    run.Open();
    run.h.Frames(2);
    EXPECT_FALSE(run.h.engine.FindByName("TitleCard", true)->ActiveSelf());
}

}  // namespace

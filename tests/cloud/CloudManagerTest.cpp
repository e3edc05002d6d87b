/*
 * Runs the catalogue client against a back end on this machine and judges it by its log lines,
 * callbacks, cached image and the stored counter. Adding the client and stepping one frame starts
 * the catalogue walk when the network is online, so entries meant for the walk are seeded before
 * that. Answers arrive in real time, so the waits step the engine until a log line or a counter
 * shows the end.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/cloud/CloudServices.h"
#include "platform/engine/ImageCodec.h"
#include "platform/engine/Network.h"
#include "platform/engine/storage/DataFolder.h"
#include "sponsor/CloudManager.h"
#include "tests/app/LudoProcess.h"
#include "tests/cloud/CloudRun.h"
#include "tests/cloud/LocalBackend.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

std::string Picture() {
    return std::string(LUDO_ASSETS_DIR) + "/pictures/ads/banner.png";
}

// The catalogue client in a headless engine, online, against the local back end.
class CloudManagerTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(backend.Problem(), "");
        h.engine.GetNetwork().SetMode(NetworkMode::Online);
        CloudServices::Of(h.engine).Configure(backend.Config());
    }
    // The client, started (its start step walks the catalogue when online).
    CloudManager* Client() {
        auto* client =
            h.engine.ActiveScene().CreateObject("CloudManager")->AddComponent<CloudManager>();
        // The start step runs in this frame, so a change of network mode after the return comes
        // too late for it.
        h.Frames(1);
        return client;
    }
    std::string CachedImage() const { return h.folder + "/image.png"; }

    // Upload and wait for a callback or, with none expected, for the error line.
    void Upload(CloudManager* client, int views, bool expectCallback = true) {
        // The callback totals and the log are not reset here, so a second upload in one test would
        // find its wait already met unless the caller clears them. A failed wait leaves only this
        // helper; the test body goes on.
        client->UploadViewCount(
            views, [this] { ++completed; }, [this] { ++failed; });
        if (expectCallback) {
            ASSERT_TRUE(StepUntil(h.engine, [this] { return completed + failed > 0; }));
        } else {
            ASSERT_TRUE(
                StepUntil(h.engine, [this] { return log.ErrorHas("View count not updated"); }));
        }
    }

    // Members are destroyed in reverse order: the log stops listening first, then the engine ends,
    // and the back end outlives both.
    LocalBackend backend;
    HeadlessEngine h;
    LogLines log;
    int completed = 0;
    int failed = 0;
};

TEST_F(CloudManagerTest, ThreeDocumentsGiveThreeDownloadsAndOneWholeFile) {
    ASSERT_TRUE(backend.Seed({"--adds", "3", "--image", Picture()}));
    Client();
    // All three downloads write the same file. Whatever order they end in, it must hold one entire
    // picture, with no partial file left beside it.
    ASSERT_TRUE(StepUntil(h.engine, [this] { return log.Count("File downloaded.") == 3; }));
    EXPECT_EQ(log.Count("this here"), 3);
    EXPECT_EQ(log.Count("/image.png"), 3);
    EXPECT_EQ(ReadWhole(CachedImage()), ReadWhole(Picture()));
    EXPECT_FALSE(TemporaryLeftBeside(h.folder));
}

TEST_F(CloudManagerTest, DesignDocumentsAreNoCatalogueEntries) {
    ASSERT_TRUE(backend.Seed({"--adds", "2", "--image", Picture()}));
    // Design documents live in the same database under the _design/ prefix, so a listing can bring
    // them along with the real entries.
    ASSERT_TRUE(backend.Request("PUT", "adds/_design/views", R"({"views": {}})").Ok());
    CloudManager* client = Client();
    ASSERT_TRUE(StepUntil(h.engine, [this] { return log.Count("File downloaded.") == 2; }));
    h.Frames(5);
    EXPECT_EQ(client->CatalogueReadsEnded(), 1);
    EXPECT_EQ(log.Count("this here"), 2);
}

TEST_F(CloudManagerTest, EmptyCatalogueKeepsTheCachedImage) {
    ASSERT_TRUE(backend.Seed({"--adds", "0", "--image", Picture()}));
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // client starts.
    std::ofstream(CachedImage()) << "earlier picture";
    CloudManager* client = Client();
    ASSERT_TRUE(StepUntil(h.engine, [client] { return client->CatalogueReadsEnded() == 1; }));
    h.Frames(5);
    EXPECT_EQ(log.Count("this here"), 0);
    EXPECT_EQ(ReadWhole(CachedImage()), "earlier picture");
}

TEST_F(CloudManagerTest, OfflineAtStartReadsNothing) {
    ASSERT_TRUE(backend.Seed({"--adds", "2", "--image", Picture()}));
    h.engine.GetNetwork().SetMode(NetworkMode::Offline);
    CloudManager* client = Client();
    // The start step has already run offline; going online afterwards must not set off a late
    // walk.
    h.engine.GetNetwork().SetMode(NetworkMode::Online);
    h.Seconds(1);
    EXPECT_EQ(client->CatalogueReadsEnded(), 0);
    EXPECT_FALSE(std::filesystem::exists(CachedImage()));
}

TEST_F(CloudManagerTest, UploadAddsToTheCountAndCompletesOnce) {
    ASSERT_TRUE(backend.Seed({"--adds", "0", "--count", "41"}));
    Upload(Client(), 3);
    h.Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(failed, 0);
    EXPECT_EQ(backend.ViewCount()["count"], 44);
    EXPECT_EQ(log.Count("Document data for ViewCount document:"), 1);
    EXPECT_EQ(log.Count("44"), 1);
}

TEST_F(CloudManagerTest, DigitTextCountsAsItsNumber) {
    // The inner quotes store the JSON text "41", while the sum must come back as the number 44.
    ASSERT_TRUE(backend.Seed({"--adds", "0", "--count", "\"41\""}));
    Upload(Client(), 3);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(backend.ViewCount()["count"], 44);
}

// A count the upload cannot use ends it with nothing written and no callback.
TEST_F(CloudManagerTest, UnusableCountsWriteNothing) {
    // The first of each pair is the stored count as JSON text. In the third, 2147483646 + 3 is
    // 2147483649, past the 32-bit maximum of 2147483647, though the stored value itself fits.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"12.5", "fraction"},
        {"\"many\"", "text"},
        {"2147483646", "sum beyond 32 bits"},
        {"true", "flag"},
    };
    CloudManager* client = Client();
    for (const auto& [stored, what] : cases) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(backend.Seed({"--count", stored}));
        // Each write gives the document a new revision, so an unchanged one shows that not even
        // the same value was written back.
        const std::string revision = backend.ViewCount()["_rev"];
        log.errors.clear();
        Upload(client, 3, false);
        h.Frames(10);
        EXPECT_EQ(completed + failed, 0);
        EXPECT_EQ(backend.ViewCount()["count"], nlohmann::json::parse(stored));
        EXPECT_EQ(backend.ViewCount()["_rev"], revision);
    }
}

TEST_F(CloudManagerTest, MissingCounterRunsOnlyTheFailureAndCreatesNothing) {
    ASSERT_TRUE(backend.Seed({"--adds", "0", "--count", "none"}));
    Upload(Client(), 3);
    h.Frames(10);
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed, 0);
    EXPECT_EQ(log.Count("Document ViewCount does not exist!"), 1);
    EXPECT_TRUE(backend.ViewCount().is_null());
}

TEST_F(CloudManagerTest, TwoUploadsAtOnceLoseNoView) {
    ASSERT_TRUE(backend.Seed({"--adds", "0", "--count", "10"}));
    CloudManager* client = Client();
    // Neither call waits, so both may read 10 before either writes. A write based on a stale read
    // would leave 12 or 15 instead of 10 + 2 + 5 = 17.
    client->UploadViewCount(
        2, [this] { ++completed; }, [this] { ++failed; });
    client->UploadViewCount(
        5, [this] { ++completed; }, [this] { ++failed; });
    ASSERT_TRUE(StepUntil(h.engine, [this] { return completed == 2; }));
    EXPECT_EQ(backend.ViewCount()["count"], 17);
}

// A device's report sent again (its answer lost) adds nothing twice; the counter's readers
// still find "count" a whole number.
TEST_F(CloudManagerTest, AReportSentAgainAddsNothingTwice) {
    ASSERT_TRUE(backend.Seed({"--adds", "0", "--count", "41"}));
    CloudManager* client = Client();
    for (int i = 0; i < 2; ++i) {
        client->UploadViewReport(
            {3, "12345", 3}, [this] { ++completed; }, [this] { ++failed; });
        ASSERT_TRUE(StepUntil(h.engine, [this, i] { return completed == i + 1; }));
    }
    // The device's total rises from 3 to 4, so only the difference is added: 41 + 3, then + 0 for
    // the repeat, then + 1 gives 45.
    client->UploadViewReport(
        {4, "12345", 4}, [this] { ++completed; }, [this] { ++failed; });
    ASSERT_TRUE(StepUntil(h.engine, [this] { return completed == 3; }));
    const nlohmann::json counter = backend.ViewCount();
    EXPECT_EQ(counter["count"], 45);
    EXPECT_EQ(counter["reports"], nlohmann::json::parse(R"([{"device": "12345", "total": 4}])"));
    EXPECT_EQ(failed, 0);
}

TEST_F(CloudManagerTest, PictureLargerThanTheLimitIsRefused) {
    // One pixel too wide and a single pixel high, so the refusal must come from the side length,
    // not the area.
    Texture wide(CloudManager::MaxImageSide + 1, 1);
    const std::string file = h.folder + "/wide.png";
    std::ofstream(file, std::ios::binary) << *ImageCodec::EncodePng(wide);
    ASSERT_TRUE(backend.Seed({"--adds", "1", "--image", file}));
    std::ofstream(CachedImage()) << "earlier picture";
    Client();
    ASSERT_TRUE(
        StepUntil(h.engine, [this] { return log.Count("Error in downloading the image") == 1; }));
    EXPECT_TRUE(log.ErrorHas("4097 x 1, larger than 4096 x 4096"));
    EXPECT_EQ(ReadWhole(CachedImage()), "earlier picture");
}

TEST_F(CloudManagerTest, DownloadLargerThanTheCapIsRefused) {
    // Configured again before the client exists, so its first download already meets the cap. The
    // test needs a picture of more than 1000 bytes.
    CloudConfig config = backend.Config();
    config.maxDownloadBytes = 1000;
    CloudServices::Of(h.engine).Configure(config);
    ASSERT_TRUE(backend.Seed({"--adds", "1", "--image", Picture()}));
    std::ofstream(CachedImage()) << "earlier picture";
    Client();
    ASSERT_TRUE(
        StepUntil(h.engine, [this] { return log.Count("Error in downloading the image") == 1; }));
    EXPECT_EQ(ReadWhole(CachedImage()), "earlier picture");
}

TEST_F(CloudManagerTest, WebDownloadMakesASpriteFromTheTexture) {
    ASSERT_TRUE(backend.Seed({"--image", Picture()}));
    CloudManager* client = Client();
    int done = 0;
    client->Download(backend.StorageUrl() + "image.png", [&done] { ++done; });
    ASSERT_TRUE(StepUntil(h.engine, [&done] { return done == 1; }));
    const SpritePtr& sprite = client->DownloadedSprite();
    ASSERT_TRUE(sprite);
    // These are the dimensions of the seeded banner, so another picture there needs other numbers
    // here.
    EXPECT_EQ(sprite->texture->Width(), 540);
    EXPECT_EQ(sprite->texture->Height(), 90);
    EXPECT_EQ(sprite->pixelsPerUnit, 1);
    EXPECT_EQ(sprite->pivot.x, 0);
    EXPECT_EQ(sprite->pivot.y, 0);
}

}  // namespace

/*
 * Puts the catalogue client in front of servers that stop, stay silent, cut an answer short or
 * send nonsense, and checks that the failure ends in the log and leaves the earlier picture alone.
 * Each test names its own database and storage addresses, so either side can fail separately. The
 * short time limits set for the client bound how long a silent server holds a test up.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "platform/cloud/CloudServices.h"
#include "platform/engine/Network.h"
#include "sponsor/CloudManager.h"
#include "tests/app/LudoProcess.h"
#include "tests/cloud/CannedServer.h"
#include "tests/cloud/CloudRun.h"
#include "tests/cloud/LocalBackend.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// The catalogue client against servers that fail: nothing crashes, the cached image stays
// whole and the callbacks the failure allows are the only ones that run.
class FaultsTest : public testing::Test {
protected:
    void SetUp() override {
        h.engine.GetNetwork().SetMode(NetworkMode::Online);
        // Written before a client exists, so a walk that damaged the file would be noticed.
        std::ofstream(CachedImage()) << "earlier picture";
    }
    CloudManager* Client(const std::string& database, const std::string& storage) {
        CloudConfig config;
        config.backendUrl = database;
        config.storageUrl = storage;
        config.connectTimeoutMs = 500;
        config.stallTimeoutMs = 300;
        CloudServices::Of(h.engine).Configure(config);
        auto* client =
            h.engine.ActiveScene().CreateObject("CloudManager")->AddComponent<CloudManager>();
        h.Frames(1);
        return client;
    }
    std::string CachedImage() const { return h.folder + "/image.png"; }
    void ExpectDownloadFailedAndImageKept() {
        // The count must be exactly one: a test that sets off two failing downloads could step
        // past it and wait until the time runs out. Success must not have been logged either.
        ASSERT_TRUE(StepUntil(h.engine,
                              [this] { return log.Count("Error in downloading the image") == 1; }));
        EXPECT_EQ(log.Count("File downloaded."), 0);
        EXPECT_EQ(ReadWhole(CachedImage()), "earlier picture");
    }

    HeadlessEngine h;
    LogLines log;
    int completed = 0;
    int failed = 0;
};

TEST_F(FaultsTest, DownloadCutShortKeepsTheCachedImage) {
    LocalBackend backend;
    ASSERT_EQ(backend.Problem(), "");
    ASSERT_TRUE(backend.Seed({"--adds", "1"}));
    const std::string head =
        "HTTP/1.1 200 OK\r\nContent-Type: image/png\r\nContent-Length: 100000\r\n\r\n";
    // The last argument counts the head too, so 40000 of the promised 100000 body bytes go out
    // before the cut.
    CannedServer storage(CannedServer::Kind::CutShort, head + std::string(100000, 'x'),
                         head.size() + 40000);
    Client(backend.Url(), storage.Url());
    ExpectDownloadFailedAndImageKept();
}

TEST_F(FaultsTest, ServerStoppedAfterTheCatalogueReadFailsQuietly) {
    LocalBackend backend;
    ASSERT_EQ(backend.Problem(), "");
    ASSERT_TRUE(backend.Seed({"--adds", "1", "--count", "4"}));
    CloudManager* client = Client(backend.Url(), backend.StorageUrl());
    // The server may stop only once the catalogue has been read; earlier, the walk would have no
    // entry to download and the expected download error would not come.
    ASSERT_TRUE(StepUntil(h.engine, [client] { return client->CatalogueReadsEnded() == 1; }));
    backend.Stop();
    client->UploadViewCount(
        3, [this] { ++completed; }, [this] { ++failed; });
    // The seed put no picture there, so the walk's download fails as well.
    ExpectDownloadFailedAndImageKept();
    ASSERT_TRUE(StepUntil(h.engine, [this] { return log.ErrorHas("View count not updated"); }));
    EXPECT_EQ(completed + failed, 0);
}

TEST_F(FaultsTest, SilentServerEndsEveryRequestWithoutACallback) {
    CannedServer silent(CannedServer::Kind::Silent);
    int catalogueFailed = 0;
    CloudManager* client = Client(silent.Url(), silent.Url());
    client->LoadAddDocs([] {}, [&catalogueFailed] { ++catalogueFailed; });
    // The walk gets no entries from a silent server, so this direct call supplies the one download
    // failure waited for below.
    client->DownloadImage([] {});
    client->UploadViewCount(
        3, [this] { ++completed; }, [this] { ++failed; });
    ExpectDownloadFailedAndImageKept();
    ASSERT_TRUE(StepUntil(h.engine, [this] { return log.ErrorHas("View count not updated"); }));
    ASSERT_TRUE(StepUntil(h.engine, [&catalogueFailed] { return catalogueFailed == 1; }));
    EXPECT_EQ(completed + failed, 0);
    // The number in the message is the stall limit set in Client, so the two must change together.
    EXPECT_TRUE(log.ErrorHas("no data for 300 ms"));
}

// Answers that are not what a document database says: the failure path, nothing else.
TEST_F(FaultsTest, GarbageAndServerErrorsRunOnlyTheFailurePaths) {
    const std::vector<std::pair<std::string, std::string>> answers = {
        {CannedServer::Http(200, "<html>not a database</html>", "text/html"), "garbage"},
        {CannedServer::Http(500, "{\"error\":\"internal\"}"), "status 500"},
        {CannedServer::Http(200, "{\"count\": 5"), "cut JSON"},
        {"HTTP/1.1 oops\r\n\r\n", "broken status line"},
    };
    for (const auto& [answer, what] : answers) {
        SCOPED_TRACE(what);
        // A fresh server for each answer, on the same engine and log, which is why the lines and
        // totals of the case before are cleared.
        CannedServer server(CannedServer::Kind::Answer, answer);
        log.lines.clear();
        log.errors.clear();
        completed = failed = 0;
        int catalogueFailed = 0;
        CloudManager* client = Client(server.Url(), server.Url());
        client->LoadAddDocs([] {}, [&catalogueFailed] { ++catalogueFailed; });
        client->UploadViewCount(
            3, [this] { ++completed; }, [this] { ++failed; });
        // The catalogue read and the upload can end in either order, so the wait asks for both.
        ASSERT_TRUE(StepUntil(h.engine, [&] {
            return catalogueFailed == 1 && log.ErrorHas("View count not updated");
        }));
        EXPECT_EQ(completed + failed, 0);
        EXPECT_EQ(log.Count("this here"), 0);
        EXPECT_EQ(ReadWhole(CachedImage()), "earlier picture");
        // The client goes before this round's server and catalogueFailed leave scope, and the next
        // round begins without it.
        h.engine.ActiveScene().Destroy(client->Owner());
        h.Frames(1);
    }
}

}  // namespace

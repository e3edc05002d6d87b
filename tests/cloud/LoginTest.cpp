#include <gtest/gtest.h>

#include "platform/cloud/CloudServices.h"
#include "platform/engine/Network.h"
#include "sponsor/CloudManager.h"
#include "tests/cloud/CannedServer.h"
#include "tests/cloud/CloudRun.h"
#include "tests/engine/HeadlessEngine.h"

namespace {

// The login goes to the server in the request's header and nowhere else.
TEST(Login, GoesInTheHeaderAndNeverToTheLog) {
    CannedServer server(CannedServer::Kind::Answer, CannedServer::Http(401, "{}"));
    HeadlessEngine h;
    LogLines log;
    h.engine.GetNetwork().SetMode(NetworkMode::Online);
    CloudConfig config;
    config.backendUrl = config.storageUrl = server.Url();
    config.user = "player";
    config.password = "s3cret-word";
    CloudServices::Of(h.engine).Configure(config);
    auto* client =
        h.engine.ActiveScene().CreateObject("CloudManager")->AddComponent<CloudManager>();
    h.Frames(1);
    client->DownloadImage([] {});
    client->UploadViewCount(
        1, [] {}, [] {});
    ASSERT_TRUE(StepUntil(h.engine, [&] {
        return log.ErrorHas("View count not updated") &&
               log.Count("Error in downloading the image") == 1 &&
               client->CatalogueReadsEnded() == 1;
    }));
    const std::vector<std::string> requests = server.Whole();
    ASSERT_GE(requests.size(), 3u);
    for (const std::string& request : requests) {
        // "player:s3cret-word" in base 64.
        EXPECT_NE(request.find("Authorization: Basic cGxheWVyOnMzY3JldC13b3Jk"), std::string::npos)
            << request;
    }
    for (const auto* lines : {&log.lines, &log.errors}) {
        for (const std::string& line : *lines) {
            EXPECT_EQ(line.find("s3cret"), std::string::npos) << line;
            EXPECT_EQ(line.find("player"), std::string::npos) << line;
        }
    }
}

// Addresses that would carry a login, or are not web addresses, are refused without being
// repeated.
TEST(Login, AddressesWithALoginAreRefused) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"http://127.0.0.1:5984", true},
        {"https://db.example.org/couch/", true},
        {"http://user:secret@127.0.0.1:5984", false},
        {"https://secret@db.example.org", false},
        {"ftp://db.example.org", false},
        {"db.example.org", false},
        {"http://", false},
        {"http://db.example.org/a b", false},
    };
    for (const auto& [url, usable] : cases) {
        std::string why;
        EXPECT_EQ(CloudConfig::CheckUrl(url, &why), usable) << url;
        EXPECT_EQ(why.find("secret"), std::string::npos) << why;
    }
}

}  // namespace

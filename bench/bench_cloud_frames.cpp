// Longest headless engine frame while the sponsor client talks to back ends that fail: one
// that accepts connections and never answers, one that answers garbage, one that cuts a
// download short. Every frame must stay under one 60 Hz period (16.7 ms): the network work
// runs on worker threads and only its results reach the frame.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/CloudServices.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Network.h"
#include "platform/engine/Object.h"
#include "sponsor/CloudManager.h"
#include "tests/cloud/CannedServer.h"

namespace {

constexpr double frameTargetMs = 1000.0 / 60;

// Longest frame over `seconds` of real time with a sponsor client against these addresses.
double LongestFrameMs(const std::string& database, const std::string& storage, double seconds) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    double longest = 0;
    {
        EngineOptions options;
        options.headless = true;
        options.dataDir = folder;
        options.network = NetworkMode::Online;
        Engine engine(options);
        CloudConfig config;
        config.backendUrl = database;
        config.storageUrl = storage;
        config.stallTimeoutMs = 500;
        CloudServices::Of(engine).Configure(config);
        auto* client =
            engine.ActiveScene().CreateObject("CloudManager")->AddComponent<CloudManager>();
        const auto end = std::chrono::steady_clock::now() +
                         std::chrono::milliseconds(static_cast<int>(seconds * 1000));
        int frame = 0;
        while (std::chrono::steady_clock::now() < end) {
            if (frame % 30 == 1) {
                client->UploadViewCount(
                    1, [] {}, [] {});
                client->LoadAddDocs([] {}, [] {});
                client->DownloadImage([] {});
            }
            const auto start = std::chrono::steady_clock::now();
            engine.Step(1.0f / 60);
            longest = std::max(longest, std::chrono::duration<double, std::milli>(
                                            std::chrono::steady_clock::now() - start)
                                            .count());
            ++frame;
            // Paced like a display, so the workers and servers run between frames.
            std::this_thread::sleep_until(start + std::chrono::microseconds(16667));
        }
    }
    std::filesystem::remove_all(folder);
    return longest;
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::max(0.5, std::atof(argv[1])) : 3;
    Log::SetConsole(false);
    using Kind = CannedServer::Kind;
    CannedServer silent(Kind::Silent);
    CannedServer garbage(Kind::Answer, CannedServer::Http(200, "<garbage>", "text/html"));
    CannedServer failing(Kind::Answer, CannedServer::Http(500, "{}"));
    const std::string head = "HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\n";
    CannedServer cut(Kind::CutShort, head + std::string(100000, 'x'), head.size() + 4000);
    const std::pair<const char*, std::pair<std::string, std::string>> cases[] = {
        {"never answers", {silent.Url(), silent.Url()}},
        {"answers garbage", {garbage.Url(), garbage.Url()}},
        {"answers 500", {failing.Url(), failing.Url()}},
        {"cuts downloads short", {garbage.Url(), cut.Url()}},
    };
    bool within = true;
    for (const auto& [what, urls] : cases) {
        const double longest = LongestFrameMs(urls.first, urls.second, seconds);
        within = within && longest <= frameTargetMs;
        std::printf("back end that %s: longest frame %.2f ms over %.0f s (target <= %.1f ms)\n",
                    what, longest, seconds, frameTargetMs);
    }
    return within ? 0 : 1;
}

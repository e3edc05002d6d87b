// Longest headless engine frame while the sponsor client talks to back ends that fail: one
// that accepts connections and never answers, one that answers garbage, one that cuts a
// download short. Every frame must stay under one 60 Hz period (16.7 ms): the network work
// runs on worker threads and only its results reach the frame.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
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

namespace {

constexpr double frameTargetMs = 1000.0 / 60;

// A loopback server that answers every request with the same bytes, or (empty) never.
class FixedServer {
public:
    explicit FixedServer(std::string answer) : answer(std::move(answer)) {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
        socklen_t length = sizeof address;
        getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
        port = ntohs(address.sin_port);
        listen(listener, 128);
        if (!this->answer.empty()) {
            thread = std::thread([this] { Serve(); });
        }
    }
    ~FixedServer() {
        stopping = true;
        if (thread.joinable()) {
            thread.join();
        }
        close(listener);
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }

private:
    void Serve() {
        while (!stopping) {
            pollfd ready{listener, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) {
                continue;
            }
            const int connection = accept(listener, nullptr, nullptr);
            char buffer[4096];
            (void)!read(connection, buffer, sizeof buffer);
            (void)!send(connection, answer.data(), answer.size(), MSG_NOSIGNAL);
            close(connection);
        }
    }

    std::string answer;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
};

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
    FixedServer silent("");
    FixedServer garbage("HTTP/1.1 200 OK\r\nContent-Length: 9\r\n\r\n<garbage>");
    FixedServer failing("HTTP/1.1 500 Oops\r\nContent-Length: 2\r\n\r\n{}");
    FixedServer cut("HTTP/1.1 200 OK\r\nContent-Length: 100000\r\n\r\nhalf");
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

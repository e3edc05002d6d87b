#pragma once

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/cloud/CloudConfig.h"
#include "platform/cloud/HttpTransfer.h"
#include "tests/cloud/CannedServer.h"

// A port on the loopback address that nothing listens on (the system picks it).
inline int FreeLoopbackPort() {
    int port = 0;
    close(ListenOnLoopback(&port));
    return port;
}

// Run a program to its end with its output into a file; its exit status.
inline int RunProgram(std::vector<std::string> args, const std::string& output) {
    std::vector<char*> argv;
    for (auto& arg : args) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    const pid_t child = fork();
    if (child == 0) {
        const int out = open(output.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(out, 1);
        dup2(out, 2);
        execvp(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The local back end of tools/backend (pouchdb-server) on a free loopback port,
// started by the test and stopped with it. Seeded with tools/backend/seed.mjs.
class LocalBackend {
public:
    // In memory, or with its data in a folder of its own when `keepData` (so that it can be
    // restarted with what it held, as a production server would be).
    explicit LocalBackend(bool keepData = false) : port(FreeLoopbackPort()), keepData(keepData) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "ludo-backend-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        Start();
    }
    // Stop the server and start it again on the same port.
    void Restart() {
        Stop();
        Start();
    }
    ~LocalBackend() {
        Stop();
        std::error_code ignored;
        std::filesystem::remove_all(folder, ignored);
    }
    LocalBackend(const LocalBackend&) = delete;
    LocalBackend& operator=(const LocalBackend&) = delete;

    // Why the back end is not running; empty when it is.
    const std::string& Problem() const { return problem; }
    // Its address.
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // The storage address the seed's picture is under.
    std::string StorageUrl() const { return Url() + "/sponsor/content/"; }
    // A client configuration for it.
    CloudConfig Config() const {
        CloudConfig config;
        config.backendUrl = Url();
        config.storageUrl = StorageUrl();
        return config;
    }

    // Run the seed command with these options; true when it succeeded.
    bool Seed(std::vector<std::string> options) {
        std::vector<std::string> args = {"node", Tools() + "/seed.mjs", "--url", Url()};
        args.insert(args.end(), options.begin(), options.end());
        return RunProgram(args, folder + "/seed.log") == 0;
    }
    // Make the rooms' database and install its checks (tools/backend/rooms.mjs).
    bool InstallRooms() {
        return RunProgram({"node", Tools() + "/rooms.mjs", "--url", Url()},
                          folder + "/rooms.log") == 0;
    }
    // A request to the server, as the tests check what it holds.
    HttpResponse Request(const std::string& method, const std::string& path,
                         const std::string& body) const {
        HttpRequest request{
            method, Url() + "/" + path, {"Content-Type: application/json"}, body, 1 << 20};
        CloudConfig config;
        config.connectTimeoutMs = 1000;
        config.stallTimeoutMs = 5000;
        std::atomic<bool> never{false};
        return HttpTransfer::Perform(request, config, never);
    }
    // The stored view counter document, or null when there is none.
    nlohmann::json ViewCount() const {
        HttpResponse answer = Request("GET", "views/ViewCount", "");
        return answer.Ok() ? nlohmann::json::parse(answer.body) : nlohmann::json();
    }
    // Stop the server (as a crash of the back end would).
    void Stop() {
        if (child > 0) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
            child = -1;
        }
    }

    static std::string Tools() { return std::string(LUDO_TEST_DIR) + "/../../tools/backend"; }
    // How many lines of the server's request log hold this text.
    int LogCount(const std::string& text) const {
        std::ifstream log(folder + "/log.txt");
        int count = 0;
        for (std::string line; std::getline(log, line);) {
            count += line.find(text) != std::string::npos ? 1 : 0;
        }
        return count;
    }

private:
    void Start() {
        problem.clear();
        const std::string server = Tools() + "/node_modules/.bin/pouchdb-server";
        if (!std::filesystem::exists(server)) {
            problem = "no " + server + " (run npm ci --ignore-scripts in tools/backend)";
            return;
        }
        child = fork();
        if (child == 0) {
            if (chdir(folder.c_str()) != 0) {
                _exit(126);
            }
            const int out = open("server.log", O_WRONLY | O_CREAT | O_APPEND, 0644);
            dup2(out, 1);
            dup2(out, 2);
            const std::string portText = std::to_string(port);
            const std::string data = folder + "/data";
            if (keepData) {
                std::filesystem::create_directories(data);
                execl(server.c_str(), server.c_str(), "--host", "127.0.0.1", "--port",
                      portText.c_str(), "--dir", data.c_str(), static_cast<char*>(nullptr));
            } else {
                execl(server.c_str(), server.c_str(), "--host", "127.0.0.1", "--port",
                      portText.c_str(), "--in-memory", static_cast<char*>(nullptr));
            }
            _exit(127);
        }
        // Ready once it answers; node takes a second or two to load the server.
        HttpTransfer::Initialise();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (std::chrono::steady_clock::now() < deadline) {
            if (Request("GET", "", "").Ok()) {
                return;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        }
        problem = "the back end did not start; see " + folder + "/server.log";
    }

    int port;
    bool keepData;
    std::string folder;
    pid_t child = -1;
    std::string problem;
};

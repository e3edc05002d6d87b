/*
 * Checks that a transfer refuses an HTTPS server whose certificate is self-signed. The server is a
 * child process running openssl with a key and certificate made for the test, both kept in a
 * temporary folder that is removed with it.
 */
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "platform/cloud/HttpTransfer.h"
#include "tests/cloud/LocalBackend.h"

namespace {

// An HTTPS server on loopback whose certificate no authority signed (openssl's test server).
class SelfSignedServer {
public:
    SelfSignedServer() : port(FreeLoopbackPort()) {
        // mkdtemp replaces the X's in place, so it needs a writable string.
        std::string pattern = (std::filesystem::temp_directory_path() / "ludo-tls-XXXXXX").string();
        folder = mkdtemp(pattern.data());
        const int made = RunProgram({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                     "-keyout", folder + "/key.pem", "-out", folder + "/cert.pem",
                                     "-days", "1", "-subj", "/CN=127.0.0.1"},
                                    folder + "/openssl.log");
        if (made != 0) {
            return;
        }
        child = fork();
        if (child == 0) {
            const std::string accept = std::to_string(port);
            const std::string cert = folder + "/cert.pem";
            const std::string key = folder + "/key.pem";
            freopen("/dev/null", "w", stdout);
            // The list must end in a null pointer of pointer type. execlp returns only on failure,
            // and _exit then ends the child without running the test program's exit handlers.
            execlp("openssl", "openssl", "s_server", "-quiet", "-accept", accept.c_str(), "-cert",
                   cert.c_str(), "-key", key.c_str(), "-www", static_cast<char*>(nullptr));
            _exit(127);
        }
    }
    ~SelfSignedServer() {
        // The child stays -1 when the certificate or the fork failed; kill with -1 would signal
        // every process it may reach. waitpid collects the ended child.
        if (child > 0) {
            kill(child, SIGTERM);
            waitpid(child, nullptr, 0);
        }
        std::filesystem::remove_all(folder);
    }
    bool Running() const { return child > 0; }
    std::string Url() const { return "https://127.0.0.1:" + std::to_string(port) + "/"; }

private:
    int port;
    std::string folder;
    pid_t child = -1;
};

TEST(Https, ACertificateNoAuthoritySignedIsRefused) {
    SelfSignedServer server;
    ASSERT_TRUE(server.Running());
    HttpTransfer::Initialise();
    CloudConfig config;
    config.connectTimeoutMs = 2000;
    std::atomic<bool> never{false};
    HttpResponse answer;
    // The server takes a moment to listen; a refused connection is tried again.
    for (int attempt = 0; attempt < 100; ++attempt) {
        answer = HttpTransfer::Perform({"GET", server.Url(), {}, {}, 1 << 16}, config, never);
        // Matches "Connect" and "connect" alike. Any other error, or none, ends the loop; the
        // pauses add up to at most 5 seconds.
        if (answer.error.find("onnect") == std::string::npos) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    EXPECT_FALSE(answer.answered);
    // Asks for the reason as well, so a server that never came up does not pass as a refusal.
    EXPECT_NE(answer.error.find("certificate"), std::string::npos) << answer.error;
}

}  // namespace

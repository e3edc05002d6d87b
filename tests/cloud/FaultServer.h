#pragma once

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/cloud/HttpTransfer.h"
#include "tests/cloud/CannedServer.h"

// The ways a back end can go wrong that the fault tests put the game through.
enum class Fault {
    // 200 with a body of random bytes.
    RandomBody,
    // 200 with no Content-Length, half of the real answer, then the connection closed.
    CutWithoutLength,
    // 200 with the real answer's Content-Length, half of it, then the connection closed.
    CutWithLength,
    // The request is carried out, then the connection closes before any answer.
    LostAnswer,
    // 500.
    ServerError,
    // The request is taken and never answered.
    Silent,
    // 302 to the real address.
    Redirect,
    // 200 that says it brings 2 GB.
    HugeLength,
};

// A loopback server in front of a real one (`upstream`): requests that `applies` picks get
// the fault, the others are passed on and answered as the real server answers. Started on a
// free port, stopped with the test.
class FaultServer {
public:
    using Picks = std::function<bool(const std::string& method, const std::string& path)>;

    FaultServer(std::string upstream, Fault fault, Picks applies)
        : upstream(std::move(upstream)), fault(fault), applies(std::move(applies)) {
        listener = ListenOnLoopback(&port);
        thread = std::thread([this] { Serve(); });
    }
    ~FaultServer() {
        stopping = true;
        thread.join();
        for (int open : held) {
            close(open);
        }
        close(listener);
    }
    FaultServer(const FaultServer&) = delete;
    FaultServer& operator=(const FaultServer&) = delete;

    // Its address.
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // How many requests got the fault.
    int Faulted() const { return faulted; }

private:
    struct Request {
        std::string method;
        std::string path;
        std::string body;
    };

    // The request head and its body (by its Content-Length), or nothing if it never came.
    static bool ReadRequest(int connection, Request* request) {
        std::string bytes;
        char buffer[4096];
        auto more = [&] {
            pollfd in{connection, POLLIN, 0};
            if (poll(&in, 1, 2000) <= 0) {
                return false;
            }
            const ssize_t got = read(connection, buffer, sizeof buffer);
            if (got <= 0) {
                return false;
            }
            bytes.append(buffer, static_cast<std::size_t>(got));
            return true;
        };
        while (bytes.find("\r\n\r\n") == std::string::npos) {
            if (!more()) {
                return false;
            }
        }
        const std::size_t headEnd = bytes.find("\r\n\r\n") + 4;
        const std::string head = bytes.substr(0, headEnd);
        const std::size_t space = head.find(' ');
        request->method = head.substr(0, space);
        request->path = head.substr(space + 1, head.find(' ', space + 1) - space - 1);
        std::size_t length = 0;
        for (const char* name : {"Content-Length: ", "content-length: "}) {
            if (const std::size_t at = head.find(name); at != std::string::npos) {
                length = std::stoul(head.substr(at + std::string(name).size()));
            }
        }
        // Longer bodies wait for a go-ahead before they come.
        if (head.find("100-continue") != std::string::npos) {
            Send(connection, "HTTP/1.1 100 Continue\r\n\r\n");
        }
        while (bytes.size() - headEnd < length) {
            if (!more()) {
                return false;
            }
        }
        request->body = bytes.substr(headEnd, length);
        return true;
    }

    static void Send(int connection, const std::string& bytes) {
        std::size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t n =
                send(connection, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<std::size_t>(n);
        }
    }

    // The real server's answer.
    HttpResponse PassOn(const Request& request) const {
        HttpRequest passed{request.method,
                           upstream + request.path,
                           {"Content-Type: application/json"},
                           request.body,
                           64u << 20};
        CloudConfig config;
        config.connectTimeoutMs = 2000;
        config.stallTimeoutMs = 5000;
        std::atomic<bool> never{false};
        return HttpTransfer::Perform(passed, config, never);
    }

    static std::string Head(long status, const std::string& extra) {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\n" + extra +
               "Connection: close\r\n\r\n";
    }

    // Answer one request; false to keep the connection open without an answer.
    bool Answer(int connection, const Request& request) {
        if (!applies(request.method, request.path)) {
            const HttpResponse real = PassOn(request);
            Send(connection, CannedServer::Http(static_cast<int>(real.status), real.body));
            return true;
        }
        ++faulted;
        const auto half = [](const std::string& body) { return body.substr(0, body.size() / 2); };
        switch (fault) {
            case Fault::RandomBody: {
                std::string body(4000, '\0');
                for (char& c : body) {
                    c = static_cast<char>(random() & 0xFF);
                }
                Send(connection, CannedServer::Http(200, body, "image/png"));
                return true;
            }
            case Fault::CutWithoutLength: {
                const HttpResponse real = PassOn(request);
                Send(connection, Head(200, "") + half(real.body));
                return true;
            }
            case Fault::CutWithLength: {
                const HttpResponse real = PassOn(request);
                Send(connection,
                     Head(200, "Content-Length: " + std::to_string(real.body.size()) + "\r\n") +
                         half(real.body));
                return true;
            }
            case Fault::LostAnswer:
                PassOn(request);
                return true;
            case Fault::ServerError:
                Send(connection, CannedServer::Http(500, "{\"error\":\"internal\"}"));
                return true;
            case Fault::Silent:
                return false;
            case Fault::Redirect:
                Send(connection, Head(302, "Location: " + upstream + request.path +
                                               "\r\nContent-Length: 0\r\n"));
                return true;
            case Fault::HugeLength:
                Send(connection,
                     Head(200, "Content-Length: 2147483648\r\n") + std::string(1000, 'x'));
                return true;
        }
        return true;
    }

    void Serve() {
        while (!stopping) {
            pollfd ready{listener, POLLIN, 0};
            if (poll(&ready, 1, 20) <= 0) {
                continue;
            }
            const int connection = accept(listener, nullptr, nullptr);
            if (connection < 0) {
                continue;
            }
            Request request;
            if (ReadRequest(connection, &request) && !Answer(connection, request)) {
                held.push_back(connection);
                continue;
            }
            close(connection);
        }
    }

    std::string upstream;
    Fault fault;
    Picks applies;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::atomic<int> faulted{0};
    std::thread thread;
    std::vector<int> held;
    // Seeded: the same bytes every run.
    std::minstd_rand random{27};
};

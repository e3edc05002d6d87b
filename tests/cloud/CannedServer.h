#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A socket listening on the loopback address, at a port the system picks (put into `port`).
inline int ListenOnLoopback(int* port) {
    const int listener = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address);
    socklen_t length = sizeof address;
    getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length);
    *port = ntohs(address.sin_port);
    listen(listener, 128);
    return listener;
}

// A loopback HTTP server of one behaviour for fault tests: it answers every request with the
// same bytes, or cuts the answer short, or accepts and never answers. It records the request
// lines it saw and stops with the test.
class CannedServer {
public:
    enum class Kind { Answer, CutShort, Silent };

    // Answer with these bytes (a whole HTTP answer), or their first `cutAt` then close
    // (CutShort), or nothing at all (Silent).
    CannedServer(Kind kind, std::string answer = {}, std::size_t cutAt = 0)
        : kind(kind), answer(std::move(answer)), cutAt(cutAt) {
        listener = ListenOnLoopback(&port);
        thread = std::thread([this] { Serve(); });
    }
    ~CannedServer() {
        stopping = true;
        thread.join();
        for (int open : held) {
            close(open);
        }
        close(listener);
    }

    // A whole HTTP answer with this status and body.
    static std::string Http(int status, const std::string& body,
                            const std::string& type = "application/json") {
        return "HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: " + type +
               "\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n\r\n" + body;
    }

    // Its address.
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(port); }
    // The first line of every request seen so far.
    std::vector<std::string> Requests() {
        std::lock_guard lock(mutex);
        return requests;
    }
    // Every request seen so far as it came, head and all.
    std::vector<std::string> Whole() {
        std::lock_guard lock(mutex);
        return whole;
    }

private:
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
            std::string request;
            char buffer[4096];
            // Read the request head (bodies are small and come with it).
            while (request.find("\r\n\r\n") == std::string::npos) {
                pollfd in{connection, POLLIN, 0};
                if (poll(&in, 1, 1000) <= 0) {
                    break;
                }
                const ssize_t got = read(connection, buffer, sizeof buffer);
                if (got <= 0) {
                    break;
                }
                request.append(buffer, static_cast<std::size_t>(got));
            }
            {
                std::lock_guard lock(mutex);
                requests.push_back(request.substr(0, request.find("\r\n")));
                whole.push_back(request);
            }
            if (kind == Kind::Silent) {
                held.push_back(connection);
                continue;
            }
            const std::size_t bytes = kind == Kind::CutShort ? cutAt : answer.size();
            ssize_t sent = 0;
            while (sent < static_cast<ssize_t>(bytes)) {
                const ssize_t n =
                    send(connection, answer.data() + sent, bytes - sent, MSG_NOSIGNAL);
                if (n <= 0) {
                    break;
                }
                sent += n;
            }
            close(connection);
        }
    }

    Kind kind;
    std::string answer;
    std::size_t cutAt;
    int listener = -1;
    int port = 0;
    std::atomic<bool> stopping{false};
    std::thread thread;
    std::vector<int> held;
    std::mutex mutex;
    std::vector<std::string> requests;
    std::vector<std::string> whole;
};

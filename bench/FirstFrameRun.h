#pragma once

// Starting the `ludo` program and timing it to its first frame, for the start-up benchmarks.

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

struct Sample {
    double firstFrameMs = 0;
    double peakMb = 0;
};

// The environment of the child: ours with these extra variables.
inline std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env(extra);
    for (char** entry = environ; *entry; ++entry) {
        env.emplace_back(*entry);
    }
    return env;
}

// Start `args` (the program first) with our environment and `extraEnv`; the time from the start
// to its "First frame shown" line and its peak memory, or nothing with `problem` saying why.
inline std::optional<Sample> RunToFirstFrame(std::vector<std::string> args,
                                             const std::vector<std::string>& extraEnv,
                                             std::string* problem) {
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    std::vector<std::string> env = ChildEnvironment(extraEnv);
    std::vector<char*> envp;
    for (auto& e : env) {
        envp.push_back(e.data());
    }
    envp.push_back(nullptr);
    int pipeEnds[2];
    if (pipe(pipeEnds) != 0) {
        *problem = "cannot make a pipe";
        return std::nullopt;
    }
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(pipeEnds[1], 2);
        close(pipeEnds[0]);
        close(pipeEnds[1]);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    close(pipeEnds[1]);
    std::string output;
    std::optional<double> firstFrameMs;
    char buffer[4096];
    pollfd reader{pipeEnds[0], POLLIN, 0};
    while (poll(&reader, 1, -1) > 0) {
        const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        output.append(buffer, static_cast<std::size_t>(got));
        if (!firstFrameMs && output.find("First frame shown") != std::string::npos) {
            firstFrameMs =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                    .count();
        }
    }
    close(pipeEnds[0]);
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || !firstFrameMs) {
        *problem = "ludo did not show a frame and quit cleanly (status " + std::to_string(status) +
                   "):\n" + output;
        return std::nullopt;
    }
    // ru_maxrss is in kilobytes on Linux.
    return Sample{*firstFrameMs, usage.ru_maxrss / 1024.0};
}

// Start-up time and memory of the `ludo` program as a player runs it: a window (run this
// under `xvfb-run -a` where there is no display), the first scene (the splash), the pack's
// pictures; offline, and online with a back end that accepts connections and never answers.
// Measures, over several runs, the time from starting the process to the program's
// "First frame shown" line (written by the frame hook that follows the first present, so it
// includes up to one frame period of pacing), and the peak resident memory of the running
// program (ru_maxrss of the child).

#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/cloud/CannedServer.h"

namespace {

constexpr double startTargetMs = 200;

constexpr double memoryTargetMb = 80;

struct Sample {
    double firstFrameMs = 0;
    double peakMb = 0;
};

// The environment of the child: ours with these extra variables.
std::vector<std::string> ChildEnvironment(const std::vector<std::string>& extra) {
    std::vector<std::string> env(extra);
    for (char** entry = environ; *entry; ++entry) {
        env.emplace_back(*entry);
    }
    return env;
}

std::optional<Sample> RunOnce(const std::string& folder, const std::vector<std::string>& extraEnv,
                              const std::vector<std::string>& extraArgs, std::string* problem) {
    const std::string script = folder + "/startup.txt";
    // Two seconds of the moving demo scene, so the peak covers drawing as well as loading.
    std::ofstream(script) << "wait 2\nquit\n";
    std::vector<std::string> args = {LUDO_BINARY, "--data-dir", folder + "/data", "--script",
                                     script};
    args.insert(args.end(), extraArgs.begin(), extraArgs.end());
    if (extraArgs.empty()) {
        args.insert(args.end(), {"--network", "offline"});
    }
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

// Measure one configuration and print its figures; false if ludo could not run.
bool Measure(const char* title, const std::vector<std::string>& extraEnv, int runs,
             const std::vector<std::string>& extraArgs = {}) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    std::vector<Sample> samples;
    std::string problem;
    // One unmeasured run warms the file cache, as a second start of the game would find it.
    const bool warmed = RunOnce(folder, extraEnv, extraArgs, &problem).has_value();
    for (int i = 0; warmed && i < runs; ++i) {
        auto sample = RunOnce(folder, extraEnv, extraArgs, &problem);
        if (!sample) {
            break;
        }
        samples.push_back(*sample);
    }
    std::filesystem::remove_all(folder);
    if (samples.size() != static_cast<std::size_t>(runs)) {
        std::fprintf(stderr, "%s\n(without a display, run this under xvfb-run -a)\n",
                     problem.c_str());
        return false;
    }
    std::vector<double> starts;
    double peak = 0;
    for (const Sample& s : samples) {
        starts.push_back(s.firstFrameMs);
        peak = std::max(peak, s.peakMb);
    }
    std::sort(starts.begin(), starts.end());
    std::printf("%s\n", title);
    std::printf(
        "  start-up to first frame shown: median %.1f ms, min %.1f, max %.1f over %d runs"
        " (target <= %.0f ms)\n",
        starts[starts.size() / 2], starts.front(), starts.back(), runs, startTargetMs);
    std::printf("  peak resident memory: %.1f MB (target <= %.0f MB)\n", peak, memoryTargetMb);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    if (!Measure("ludo as it runs:", {}, runs)) {
        return 1;
    }
    // For comparison: SDL's software renderer drawing straight into the window, which keeps
    // the system's OpenGL stack (on Xvfb a CPU rasteriser) out of the process.
    if (!Measure("ludo with SDL's software renderer and no OpenGL:",
                 {"SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"}, runs)) {
        return 1;
    }
    // A back end that takes every connection and never says a word.
    CannedServer silent(CannedServer::Kind::Silent);
    return Measure("ludo online, with a back end that never answers:", {}, runs,
                   {"--network", "online", "--backend", silent.Url(), "--storage", silent.Url()})
               ? 0
               : 1;
}

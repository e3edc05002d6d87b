// bench_board_startup [RUNS] [BASELINE]: with BASELINE, another build of `ludo`, both run in turn.
//
// Start-up time and memory of the `ludo` program as a player starts a match: a window (run this
// under `xvfb-run -a` where there is no display) opening a match of four computer seats on
// the board scene, with its music, voices and the pack's pictures.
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

namespace {

constexpr double startTargetMs = 60;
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

std::optional<Sample> RunOnce(const std::string& binary, const std::string& folder,
                              const std::vector<std::string>& extraEnv, std::string* problem) {
    const std::string script = folder + "/startup.txt";
    // Two seconds of the match, so the peak covers drawing and playing as well as loading.
    std::ofstream(script) << "wait 2\nquit\n";
    std::vector<std::string> args = {
        binary,       "--data-dir", folder + "/data",
        "--network",  "offline",    "--scene",
        "BoardScene", "--seats",    "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant",
        "--script",   script};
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
// What runs of one binary gave.
struct Runs {
    std::vector<double> starts;
    double peak = 0;
};

void Print(const char* who, Runs& runs) {
    std::sort(runs.starts.begin(), runs.starts.end());
    std::printf(
        "  %s: start-up to first frame shown: median %.1f ms, min %.1f, max %.1f over %zu runs"
        " (target <= %.0f ms); peak resident memory %.1f MB (target <= %.0f MB)\n",
        who, runs.starts[runs.starts.size() / 2], runs.starts.front(), runs.starts.back(),
        runs.starts.size(), startTargetMs, runs.peak, memoryTargetMb);
}

// Measure one configuration and print its figures, for this build and (in turn, run by run)
// for a baseline build when there is one; false if ludo could not run.
bool Measure(const char* title, const std::vector<std::string>& extraEnv, int count,
             const std::string& baseline) {
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    std::vector<std::string> binaries = {LUDO_BINARY};
    if (!baseline.empty()) {
        binaries.push_back(baseline);
    }
    std::vector<Runs> runs(binaries.size());
    std::string problem;
    bool ok = true;
    // One unmeasured run each warms the file cache, as a second start of the game finds it.
    for (const std::string& binary : binaries) {
        ok = ok && RunOnce(binary, folder, extraEnv, &problem).has_value();
    }
    for (int i = 0; ok && i < count; ++i) {
        for (std::size_t b = 0; ok && b < binaries.size(); ++b) {
            const auto sample = RunOnce(binaries[b], folder, extraEnv, &problem);
            ok = sample.has_value();
            if (ok) {
                runs[b].starts.push_back(sample->firstFrameMs);
                runs[b].peak = std::max(runs[b].peak, sample->peakMb);
            }
        }
    }
    std::filesystem::remove_all(folder);
    if (!ok) {
        std::fprintf(stderr, "%s\n(without a display, run this under xvfb-run -a)\n",
                     problem.c_str());
        return false;
    }
    std::printf("%s\n", title);
    Print("this build", runs[0]);
    if (runs.size() > 1) {
        Print("baseline", runs[1]);
        std::printf(
            "  this build against the baseline, side by side: %.2f times as fast\n",
            runs[1].starts[runs[1].starts.size() / 2] / runs[0].starts[runs[0].starts.size() / 2]);
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 10;
    const std::string baseline = argc > 2 ? argv[2] : "";
    // Sound plays as on a player's machine (SDL's dummy output where a virtual display has
    // no sound device): the mixer opens and the music and voices are heard.
    const std::string sound = "SDL_AUDIODRIVER=dummy";
    if (!Measure("ludo as it runs:", {sound}, runs, baseline)) {
        return 1;
    }
    // For comparison: SDL's software renderer drawing straight into the window, which keeps
    // the system's OpenGL stack (on Xvfb a CPU rasteriser) out of the process.
    return Measure("ludo with SDL's software renderer and no OpenGL:",
                   {sound, "SDL_RENDER_DRIVER=software", "SDL_FRAMEBUFFER_ACCELERATION=0"}, runs,
                   baseline)
               ? 0
               : 1;
}

// Start-up time and memory of the `ludo` program as a player runs it: a window (run this
// under `xvfb-run -a` where there is no display), the first scene (the splash), the pack's
// pictures; offline, and online with a back end that accepts connections and never answers.
// Measures, over several runs, the time from starting the process to the program's
// "First frame shown" line (written by the frame hook that follows the first present, so it
// includes up to one frame period of pacing), and the peak resident memory of the running
// program (ru_maxrss of the child).

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/FirstFrameRun.h"
#include "tests/cloud/CannedServer.h"

namespace {

constexpr double startTargetMs = 200;
constexpr double memoryTargetMb = 80;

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
    return RunToFirstFrame(std::move(args), extraEnv, problem);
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

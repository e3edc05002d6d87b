// bench_board_startup [RUNS] [BASELINE]: with BASELINE, another build of `ludo`, both run in turn.
//
// Start-up time and memory of the `ludo` program as a player starts a match: a window (run this
// under `xvfb-run -a` where there is no display) opening a match of four computer seats on
// the board scene, with its music, voices and the pack's pictures.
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

namespace {

constexpr double startTargetMs = 60;
constexpr double memoryTargetMb = 80;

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
    return RunToFirstFrame(std::move(args), extraEnv, problem);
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

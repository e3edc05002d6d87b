// Whole `ludo` processes playing headless matches of four computer seats, timed from outside
// as a tournament runner would see them: start-up, set-up and every frame included.
//
//   bench_processes [SEEDS] [BASELINE]
//
// Processes, one a seed (`--seed N`), seeds 1 to 20: the sum of the reports' match seconds
//    over the sum of the processes' wall time (target: at least 15,000 times real time).
// Series, `--seeds 1-SEEDS` (default 200) in one process: the reports' seconds over its wall
//    time (target: at least 40,000 times real time), and a check that its reports are the
//    bytes the processes one a seed wrote.
// With BASELINE, another build of `ludo`, the processes one a seed run it too, seed by seed
// in turn with this build, and the ratio of the two is printed, measured side by side.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

namespace {

const char* const seats = "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant";
constexpr int processSeeds = 20;

std::string ReadWhole(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// Wall seconds of one run of a program, its output thrown away; negative if it failed.
double TimeRun(std::vector<std::string> args) {
    std::vector<char*> argv;
    for (auto& a : args) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execv(argv[0], argv.data());
        _exit(127);
    }
    int status = 0;
    waitpid(child, &status, 0);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? wall : -1;
}

double MatchSeconds(const std::string& report) {
    const auto json = nlohmann::json::parse(ReadWhole(report), nullptr, false);
    return json.is_object() && json.contains("seconds") ? json["seconds"].get<double>() : 0;
}

std::vector<std::string> MatchArgs(const std::string& binary, const std::string& folder) {
    return {binary,       "--headless",     "--seats",   seats,
            "--data-dir", folder + "/data", "--network", "offline"};
}

struct Totals {
    double game = 0;
    double wall = 0;
};

// One process a seed, for each binary in turn.
bool Processes(const std::vector<std::string>& binaries, const std::string& folder) {
    std::vector<Totals> totals(binaries.size());
    for (int seed = 1; seed <= processSeeds; ++seed) {
        for (std::size_t b = 0; b < binaries.size(); ++b) {
            const std::string report =
                folder + "/process" + std::to_string(b) + "-seed" + std::to_string(seed) + ".json";
            auto args = MatchArgs(binaries[b], folder);
            args.insert(args.end(), {"--scene", "BoardScene", "--seed", std::to_string(seed),
                                     "--report", report});
            const double wall = TimeRun(args);
            if (wall < 0) {
                std::fprintf(stderr, "%s failed on seed %d\n", binaries[b].c_str(), seed);
                return false;
            }
            totals[b].game += MatchSeconds(report);
            totals[b].wall += wall;
        }
    }
    for (std::size_t b = 0; b < binaries.size(); ++b) {
        std::printf("%s: %d processes, one a seed: %.1f game s in %.3f s wall, %.0fx real time%s\n",
                    b == 0 ? "this build" : "baseline", processSeeds, totals[b].game,
                    totals[b].wall, totals[b].game / totals[b].wall,
                    b == 0 ? " (target >= 15000x)" : "");
    }
    if (binaries.size() > 1) {
        std::printf("this build against the baseline, side by side: %.2f times as fast\n",
                    totals[1].wall / totals[0].wall);
    }
    return true;
}

// One process for the whole series; its reports against those of one process a seed.
bool Series(const std::string& binary, const std::string& folder, int seeds) {
    const std::string reports = folder + "/series";
    std::filesystem::create_directories(reports);
    auto args = MatchArgs(binary, folder);
    args.insert(args.end(), {"--seeds", "1-" + std::to_string(seeds), "--report", reports});
    const double wall = TimeRun(args);
    if (wall < 0) {
        std::fprintf(stderr, "the series failed\n");
        return false;
    }
    double game = 0;
    int same = 0;
    for (int seed = 1; seed <= seeds; ++seed) {
        const std::string report = reports + "/seed" + std::to_string(seed) + ".json";
        game += MatchSeconds(report);
        const std::string single = folder + "/process0-seed" + std::to_string(seed) + ".json";
        same += seed <= processSeeds && ReadWhole(report) == ReadWhole(single);
    }
    std::printf(
        "--seeds 1-%d in one process: %.1f game s in %.3f s wall, %.0fx real time (target >= "
        "40000x); %d of its first %d reports are byte for byte those of one process a seed\n",
        seeds, game, wall, game / wall, same, std::min(seeds, processSeeds));
    return same == std::min(seeds, processSeeds);
}

}  // namespace

int main(int argc, char** argv) {
    const int seeds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    std::vector<std::string> binaries = {LUDO_BINARY};
    if (argc > 2) {
        binaries.emplace_back(argv[2]);
    }
    std::string pattern = (std::filesystem::temp_directory_path() / "ludo-bench-XXXXXX").string();
    const std::string folder = mkdtemp(pattern.data());
    const bool ok = Processes(binaries, folder) && Series(binaries[0], folder, seeds);
    std::filesystem::remove_all(folder);
    return ok ? 0 : 1;
}

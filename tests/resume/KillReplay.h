#pragma once

#include <signal.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "tests/app/LudoProcess.h"

// The kill-and-resume replay: a headless match of one seed played by one process, and the
// same match played by processes killed with SIGKILL at random moments, each followed by
// `ludo --headless --resume`; their reports must be byte-identical.
struct KillReplay {
    // The match's seats.
    std::string seats = "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant";

    struct Outcome {
        // The uninterrupted report and the report of the killed and resumed runs.
        std::string expected;
        std::string got;
        // SIGKILLs that landed, and the runs that resumed.
        int kills = 0;
        int resumes = 0;
        // What went wrong outside the comparison (a run that failed), empty if nothing.
        std::string failure;
    };

    // Play the seed through, then again with `kills` SIGKILLs, drawing the moments from random.
    Outcome Run(std::uint64_t seed, int kills, std::mt19937_64& random) const {
        Outcome outcome;
        const std::vector<std::string> start = {
            "--headless",         "--scene",  "BoardScene", "--seats", seats, "--seed",
            std::to_string(seed), "--report", "r.json"};
        TempDir reference;
        const auto began = std::chrono::steady_clock::now();
        const LudoRun whole = RunLudo(reference, start);
        const double matchSeconds = Seconds(began);
        if (whole.status != 0) {
            outcome.failure = "the uninterrupted run failed: " + whole.err;
            return outcome;
        }
        outcome.expected = ReadWhole(reference / "r.json");
        // A run that finds no save ends at once: how long a process takes to get going.
        TempDir empty;
        const auto probed = std::chrono::steady_clock::now();
        RunLudo(empty, {"--headless", "--resume"});
        const double startSeconds = Seconds(probed);
        // Kills spread over about the first half of the match, so that all of them land.
        const double span = std::max(0.0, matchSeconds - startSeconds) * 0.5 / kills;
        std::uniform_real_distribution<double> extra(0, span);

        TempDir killed;
        for (int guard = 0; guard < kills * 10; ++guard) {
            // Before any save the match starts afresh; after one it resumes.
            const bool saved = ReadWhole(killed / "data/match.json").size() > 0;
            std::vector<std::string> args = start;
            if (saved) {
                args = {"--headless", "--resume", "--report", "r.json"};
                ++outcome.resumes;
            }
            const LudoChild child = StartLudo(killed, args);
            if (outcome.kills < kills) {
                Sleep(startSeconds + extra(random));
                kill(child.pid, SIGKILL);
            }
            const LudoRun run = FinishLudo(child);
            if (run.status == 128 + SIGKILL) {
                ++outcome.kills;
                continue;
            }
            if (run.status != 0) {
                outcome.failure = "a run ended with status " + std::to_string(run.status) + ": " +
                                  run.err.substr(0, 400);
            }
            break;
        }
        outcome.got = ReadWhole(killed / "r.json");
        return outcome;
    }

private:
    static double Seconds(std::chrono::steady_clock::time_point since) {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - since).count();
    }
    static void Sleep(double seconds) {
        timespec wait{
            static_cast<time_t>(seconds),
            static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
        nanosleep(&wait, nullptr);
    }
};

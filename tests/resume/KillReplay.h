#pragma once

#include <signal.h>
#include <sys/wait.h>
#include <time.h>

#include <cstdint>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "tests/app/LudoProcess.h"

// The kill-and-resume replay: a headless match of one seed played by one process, and the
// same match played by processes killed with SIGKILL at random moments, each followed by
// `ludo --headless --resume`; their reports must be byte-identical. A match that ends before
// every kill has landed is played again from the start, until they have.
struct KillReplay {
    // The match's seats.
    std::string seats = "ai:tovrine,ai:plumco,ai:vessaly,ai:gorrant";

    struct Outcome {
        // The uninterrupted report and the report of the killed and resumed runs.
        std::string expected;
        std::string got;
        // SIGKILLs that landed, those that caught a save being written, the runs that resumed
        // and the plays of the match to its end.
        int kills = 0;
        int midWrite = 0;
        int resumes = 0;
        int plays = 0;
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
        const LudoRun whole = RunLudo(reference, start);
        if (whole.status != 0) {
            outcome.failure = "the uninterrupted run failed: " + whole.err;
            return outcome;
        }
        outcome.expected = ReadWhole(reference / "r.json");
        // Each kill lands as the run starts or after its next save, plus up to a millisecond: at
        // a random moment of the start, the restore or play, in the middle of a write or not.
        std::uniform_int_distribution<int> saves(0, 1);
        std::uniform_real_distribution<double> extra(0, 0.001);
        TempDir killed;
        const std::string savePath = killed / "data/match.json";
        for (int guard = 0; guard < kills * 10; ++guard) {
            // Before any save the match starts afresh; after one it resumes.
            const bool saved = !ReadWhole(savePath).empty();
            std::vector<std::string> args = start;
            if (saved) {
                args = {"--headless", "--resume", "--report", "r.json"};
                ++outcome.resumes;
            }
            const LudoChild child = StartLudo(killed, args);
            if (outcome.kills < kills) {
                std::string last = ReadWhole(savePath);
                for (int seen = 0, wanted = saves(random); seen < wanted && Running(child);) {
                    Sleep(0.0002);
                    std::string now = ReadWhole(savePath);
                    if (now != last) {
                        ++seen;
                        last = std::move(now);
                    }
                }
                Sleep(extra(random));
                kill(child.pid, SIGKILL);
            }
            const LudoRun run = FinishLudo(child);
            if (run.status == 128 + SIGKILL) {
                ++outcome.kills;
                outcome.midWrite += WriteLeftBehind(killed / "data") ? 1 : 0;
                continue;
            }
            if (run.status != 0) {
                outcome.failure = "a run ended with status " + std::to_string(run.status) + ": " +
                                  run.err.substr(0, 400);
                break;
            }
            ++outcome.plays;
            outcome.got = ReadWhole(killed / "r.json");
            if (outcome.kills >= kills || outcome.got != outcome.expected) {
                break;
            }
            // The match ended before the kills it still owes: again from the start.
            std::filesystem::remove(savePath);
            std::filesystem::remove(killed / "r.json");
        }
        if (outcome.failure.empty() && outcome.kills < kills) {
            outcome.failure = "only " + std::to_string(outcome.kills) + " of " +
                              std::to_string(kills) + " kills landed";
        }
        return outcome;
    }

private:
    // Whether a killed write left its temporary file beside the save.
    static bool WriteLeftBehind(const std::string& folder) {
        std::error_code ec;
        for (std::filesystem::directory_iterator it(folder, ec), end; !ec && it != end;
             it.increment(ec)) {
            if (it->path().filename().string().starts_with("match.json.tmp-")) {
                return true;
            }
        }
        return false;
    }
    // Whether the run is still going (it is not reaped here).
    static bool Running(const LudoChild& child) {
        siginfo_t info{};
        return waitid(P_PID, static_cast<id_t>(child.pid), &info, WEXITED | WNOHANG | WNOWAIT) ==
                   0 &&
               info.si_pid == 0;
    }
    static void Sleep(double seconds) {
        timespec wait{
            static_cast<time_t>(seconds),
            static_cast<long>((seconds - static_cast<double>(static_cast<time_t>(seconds))) * 1e9)};
        nanosleep(&wait, nullptr);
    }
};

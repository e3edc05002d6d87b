// The kill-and-resume replay at full size: for each seed, a four-computer match played by one
// process and by processes killed with SIGKILL at random moments and resumed each time; the
// reports must be byte-identical. Every seed takes all its KILLS (a match that ends first is
// played again from the start), or fails. Usage: bench_resume_kills [FIRST_SEED LAST_SEED KILLS].
#include <cstdio>
#include <cstdlib>

#include "tests/resume/KillReplay.h"

int main(int argc, char** argv) {
    const std::uint64_t first = argc > 1 ? std::strtoull(argv[1], nullptr, 10) : 1;
    const std::uint64_t last = argc > 2 ? std::strtoull(argv[2], nullptr, 10) : 20;
    const int kills = argc > 3 ? std::atoi(argv[3]) : 50;
    std::mt19937_64 random(first * 7919 + last);
    int same = 0;
    int seeds = 0;
    int totalKills = 0;
    int totalMidWrite = 0;
    for (std::uint64_t seed = first; seed <= last; ++seed) {
        const KillReplay::Outcome outcome = KillReplay{}.Run(seed, kills, random);
        const bool ok =
            outcome.failure.empty() && !outcome.expected.empty() && outcome.got == outcome.expected;
        same += ok ? 1 : 0;
        ++seeds;
        totalKills += outcome.kills;
        totalMidWrite += outcome.midWrite;
        std::printf(
            "seed %llu: %d of %d kills (%d during a write), %d resumes, %d plays, reports "
            "%s%s%s\n",
            static_cast<unsigned long long>(seed), outcome.kills, kills, outcome.midWrite,
            outcome.resumes, outcome.plays, ok ? "byte-identical" : "DIFFER",
            outcome.failure.empty() ? "" : ": ", outcome.failure.c_str());
        std::fflush(stdout);
    }
    std::printf("%d of %d seeds byte-identical, %d of %d kills in all, %d during a write\n", same,
                seeds, totalKills, seeds * kills, totalMidWrite);
    return same == seeds ? 0 : 1;
}

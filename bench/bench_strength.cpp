// The strength table of the computer levels: for each pairing, one seat of a level against
// three of another, N matches on the rules alone, the lone seat rotated through the four
// seat positions equally often. Prints the lone level's win share with its 95% interval and
// each level's average and worst thinking time a move (processor time of one core). The dice come
// from a generator of each match's own seed, so a table is the same on every run.
//
// bench_strength [MATCHES [THREADS [PAIRING...]]], a pairing as LONE-OTHERS, for example
// strong-easy; by default strong-easy, strong-classic and classic-easy.
#include <time.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "match/rules/ComputerChoice.h"
#include "match/rules/EasyChoice.h"
#include "match/rules/FourSeatBoard.h"
#include "match/rules/MatchRules.h"

namespace {

using rules::ComputerLevel;

// The thinking thread's own processor time, so that other programs of a busy machine do not
// count (the browser has only the wall clock).
double Seconds() {
    timespec t{};
#ifdef __EMSCRIPTEN__
    clock_gettime(CLOCK_MONOTONIC, &t);
#else
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
#endif
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Thinking time of one level's moves.
struct Thinking {
    double total = 0;
    double worst = 0;
    long moves = 0;

    void Add(const Thinking& other) {
        total += other.total;
        worst = std::max(worst, other.worst);
        moves += other.moves;
    }
};

struct Pairing {
    ComputerLevel lone = ComputerLevel::Strong;
    ComputerLevel others = ComputerLevel::Easy;
};

struct Tally {
    long loneWins = 0;
    long matches = 0;
    Thinking thinking[3];
};

// One match: the lone level at seat position `lone`, the dice drawn from the match's seed.
// True when the lone level finished first.
bool PlayOne(const rules::Board& board, const Pairing& pairing, int lone, std::uint64_t seed,
             Thinking* thinking) {
    std::vector<rules::SeatState> seats(4);
    for (int s = 0; s < 4; ++s) {
        rules::SeatState& seat = seats[static_cast<std::size_t>(s)];
        seat.kind = SeatKind::Computer;
        seat.character = "seat" + std::to_string(s);
        seat.level = s == lone ? pairing.lone : pairing.others;
    }
    rules::Match match = rules::NewMatch(board, seats);
    match.seed = static_cast<int>(seed & 0x7fffffff);
    std::uint64_t dice = seed * 0x9E3779B97F4A7C15ull;
    rules::MatchEvents events;
    while (match.waiting != rules::Waiting::Over) {
        events.clear();
        if (match.waiting == rules::Waiting::Roll) {
            const int face = static_cast<int>(rules::MixBits(++dice) % 6) + 1;
            const rules::RollPreview preview = rules::PreviewRoll(board, match, face, true);
            const int pick = preview.bringOutChoices > 0
                                 ? static_cast<int>(rules::MixBits(++dice) %
                                                    static_cast<unsigned>(preview.bringOutChoices))
                                 : 0;
            rules::Roll(board, match, face, true, pick, events);
            continue;
        }
        const ComputerLevel level = match.seats[static_cast<std::size_t>(match.current)].level;
        const double start = Seconds();
        const int pawn = rules::ComputerChoice(board, match);
        const double took = Seconds() - start;
        Thinking& t = thinking[static_cast<int>(level)];
        t.total += took;
        t.worst = std::max(t.worst, took);
        ++t.moves;
        if (!rules::Choose(board, match, pawn, events)) {
            std::fprintf(stderr, "seed %llu: the %s choice %d was refused\n",
                         static_cast<unsigned long long>(seed), rules::LevelKey(level).c_str(),
                         pawn);
            std::exit(1);
        }
    }
    return match.ranks.front() == lone;
}

Tally Play(const Pairing& pairing, int matches, int threads) {
    const rules::Board board = rules::FourSeatBoard();
    Tally tally;
    std::mutex lock;
    std::atomic<int> next{0};
    auto worker = [&] {
        Tally mine;
        for (int m = next++; m < matches; m = next++) {
            mine.loneWins +=
                PlayOne(board, pairing, m % 4, static_cast<std::uint64_t>(m) + 1, mine.thinking);
            ++mine.matches;
        }
        std::lock_guard<std::mutex> hold(lock);
        tally.loneWins += mine.loneWins;
        tally.matches += mine.matches;
        for (int l = 0; l < 3; ++l) {
            tally.thinking[l].Add(mine.thinking[l]);
        }
    };
    // One thread plays on this one (a browser build has no others).
    std::vector<std::thread> pool;
    for (int t = 1; t < threads; ++t) {
        pool.emplace_back(worker);
    }
    worker();
    for (std::thread& t : pool) {
        t.join();
    }
    return tally;
}

}  // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int threads = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
    std::vector<Pairing> pairings;
    for (int a = 3; a < argc; ++a) {
        const std::string text = argv[a];
        const std::size_t dash = text.find('-');
        Pairing p;
        if (dash == std::string::npos || !rules::LevelOfKey(text.substr(0, dash), &p.lone) ||
            !rules::LevelOfKey(text.substr(dash + 1), &p.others)) {
            std::fprintf(stderr, "a pairing is LONE-OTHERS of easy, classic, strong: %s\n",
                         text.c_str());
            return 2;
        }
        pairings.push_back(p);
    }
    if (pairings.empty()) {
        pairings = {{ComputerLevel::Strong, ComputerLevel::Easy},
                    {ComputerLevel::Strong, ComputerLevel::Classic},
                    {ComputerLevel::Classic, ComputerLevel::Easy}};
    }
    std::printf("%-26s %8s %7s %17s %28s\n", "pairing", "matches", "wins", "95% interval",
                "thinking a move: mean / worst");
    for (const Pairing& p : pairings) {
        const Tally t = Play(p, matches, threads);
        const double n = static_cast<double>(t.matches);
        const double share = static_cast<double>(t.loneWins) / n;
        // Wilson's interval: sound near 0 and 1 as well.
        const double z = 1.959964;
        const double centre = (share + z * z / (2 * n)) / (1 + z * z / n);
        const double half =
            z * std::sqrt(share * (1 - share) / n + z * z / (4 * n * n)) / (1 + z * z / n);
        const std::string name =
            std::string(rules::LevelName(p.lone)) + " vs three " + rules::LevelName(p.others);
        std::printf("%-26s %8ld %6.1f%% %7.1f%% - %5.1f%%", name.c_str(), t.matches, 100 * share,
                    100 * (centre - half), 100 * (centre + half));
        for (ComputerLevel l : {p.lone, p.others}) {
            const Thinking& k = t.thinking[static_cast<int>(l)];
            std::printf("   %s %.3f / %.3f ms", rules::LevelName(l),
                        k.moves ? 1e3 * k.total / static_cast<double>(k.moves) : 0, 1e3 * k.worst);
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return 0;
}

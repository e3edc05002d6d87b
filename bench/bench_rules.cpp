// Whole matches played on the rules alone, four computer seats choosing at random among their
// legal moves, on one core: the rate a search or a tournament can count on. Target: at least
// 20,000 matches a second.
#include <time.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "match/rules/FourSeatBoard.h"
#include "match/rules/MatchRules.h"

namespace {

// A small fast generator (xorshift*): the bench measures the rules, not its dice.
struct Dice {
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t operator()() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
};

double Seconds() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

}  // namespace

int main(int argc, char** argv) {
    const int matches = argc > 1 ? std::atoi(argv[1]) : 100000;
    const rules::Board board = rules::FourSeatBoard();
    std::vector<rules::SeatState> seats(4);
    for (std::size_t s = 0; s < seats.size(); ++s) {
        seats[s].kind = SeatKind::Computer;
        seats[s].character = "seat" + std::to_string(s);
    }
    Dice random;
    rules::MatchEvents events;
    std::vector<int> choices;
    long actions = 0;
    long rounds = 0;
    const double start = Seconds();
    for (int m = 0; m < matches; ++m) {
        rules::Match match = rules::NewMatch(board, seats);
        while (match.waiting != rules::Waiting::Over) {
            events.clear();
            if (match.waiting == rules::Waiting::Roll) {
                const int face = static_cast<int>(random() % 6) + 1;
                const rules::RollPreview preview = rules::PreviewRoll(board, match, face, true);
                const int pick = preview.bringOutChoices > 0
                                     ? static_cast<int>(random() % static_cast<unsigned>(
                                                                       preview.bringOutChoices))
                                     : 0;
                rules::Roll(board, match, face, true, pick, events);
            } else {
                rules::LegalChoices(board, match, choices);
                rules::Choose(board, match, choices[random() % choices.size()], events);
            }
            ++actions;
        }
        rounds += match.seats[0].stats.rolls;
    }
    const double took = Seconds() - start;
    std::printf(
        "%d matches in %.3f s: %.0f matches a second, %.0f actions a second (%.1f "
        "actions, %.1f rolls of the first seat a match)\n",
        matches, took, matches / took, static_cast<double>(actions) / took,
        static_cast<double>(actions) / matches, static_cast<double>(rounds) / matches);
    return 0;
}

// Plays random matches on the rules alone (linked with nothing but them) and checks every
// state the rules reach. It is built and run with the test suite, so a rule that reaches an
// engine or a scene no longer links.
#include <cstdio>
#include <random>
#include <string>

#include "match/rules/ClassicChoice.h"
#include "match/rules/FourSeatBoard.h"
#include "match/rules/MatchCheck.h"
#include "match/rules/MatchRules.h"

int main() {
    const rules::Board board = rules::FourSeatBoard();
    std::mt19937 random(7);
    std::vector<rules::SeatState> seats(4);
    for (std::size_t s = 0; s < seats.size(); ++s) {
        seats[s].kind = SeatKind::Computer;
        seats[s].character = "seat" + std::to_string(s);
    }
    rules::MatchEvents events;
    for (int m = 0; m < 20; ++m) {
        rules::Match match = rules::NewMatch(board, seats);
        int actions = 0;
        while (match.waiting != rules::Waiting::Over) {
            events.clear();
            const int face = std::uniform_int_distribution<int>(1, 6)(random);
            const rules::RollPreview preview = rules::PreviewRoll(board, match, face, true);
            const int pick =
                preview.bringOutChoices > 0
                    ? static_cast<int>(random() % static_cast<unsigned>(preview.bringOutChoices))
                    : 0;
            const bool done =
                match.waiting == rules::Waiting::Roll
                    ? rules::Roll(board, match, face, true, pick, events)
                    : rules::Choose(board, match, rules::ClassicChoice(board, match), events);
            std::string why;
            if (!done || !rules::CheckMatch(board, match, &why) || ++actions > 100000) {
                std::fprintf(stderr, "match %d, action %d: %s\n", m, actions,
                             done ? why.c_str() : "refused");
                return 1;
            }
        }
    }
    std::puts("the rules play 20 matches on their own");
    return 0;
}

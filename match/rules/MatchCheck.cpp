/*
 * Tests whether a match value is consistent with itself and with its board, stopping at the first
 * contradiction. CheckMatch compares the list sizes, runs CheckSeat on each seat, then
 * CheckSquares and CheckTurn; later steps index by numbers that earlier ones have bounded, so
 * their order matters. A pawn's place is recorded twice, in its seat's at and in the match's
 * squares, and the two are compared in both directions. The match is never changed, and why is
 * written only on failure.
 */
#include "match/rules/MatchCheck.h"

#include <algorithm>
#include <set>

#include "match/rules/MatchRules.h"

namespace rules {

namespace {

// Far more than any match lasts; a figure beyond it is not one a match made.
constexpr int MostOfAFigure = 1'000'000;

// Gives false in every case, so a check can report and leave in one return; with a null why the
// reason is dropped.
bool Fail(std::string* why, const std::string& text) {
    if (why) {
        *why = text;
    }
    return false;
}

// Whether a list names each of 0..count-1 at most once and nothing else.
bool Distinct(const std::vector<int>& list, int count) {
    // The set drops repeats, so equal sizes mean that no number occurs twice.
    const std::set<int> seen(list.begin(), list.end());
    return seen.size() == list.size() &&
           std::all_of(list.begin(), list.end(), [count](int p) { return p >= 0 && p < count; });
}

bool Holds(const std::vector<int>& list, int p) {
    return std::find(list.begin(), list.end(), p) != list.end();
}

bool CheckSeat(const Board& board, const Match& match, int s, std::string* why) {
    const SeatState& seat = match.seats[static_cast<std::size_t>(s)];
    const std::string name = "seat " + std::to_string(s);
    // A seat out of play must have no pawns at all: with a count of 0, at, base and track all have
    // to be empty.
    const int pawns = seat.InPlay() ? board.seats[static_cast<std::size_t>(s)].pawns : 0;
    const int last = RouteLength(board, s) - 1;
    if (static_cast<int>(seat.at.size()) != pawns) {
        return Fail(why, name + " has " + std::to_string(seat.at.size()) + " pawns, not " +
                             std::to_string(pawns));
    }
    if (seat.InPlay() && seat.character.empty()) {
        return Fail(why, name + " is in play without a character");
    }
    if (!Distinct(seat.base, pawns) || !Distinct(seat.track, pawns)) {
        return Fail(why, name + " lists a pawn twice or one it does not have");
    }
    for (int p = 0; p < pawns; ++p) {
        const int at = seat.at[static_cast<std::size_t>(p)];
        const bool inBase = Holds(seat.base, p);
        const bool onTrack = Holds(seat.track, p);
        const std::string pawn = name + " pawn " + std::to_string(p);
        if (inBase && onTrack) {
            return Fail(why, pawn + " is in two places");
        }
        // A pawn in neither list counts as finished and must stand on the last entry. On a route
        // of 57 entries last is 56, so a track pawn may stand at 0 to 55 and a finished one only
        // at 56.
        const bool fits = inBase ? at == -1 : onTrack ? at >= 0 && at < last : at == last;
        if (!fits) {
            return Fail(why, pawn + " stands at " + std::to_string(at) +
                                 ", which its place does not allow");
        }
        // Finished pawns are looked up too, as they stay listed on their finishing square. The
        // lookup comes after the test above, which keeps at within the route.
        if (at >= 0) {
            const auto& square = *SquareAt(board, match, s, at);
            if (std::count(square.begin(), square.end(), PawnRef{s, p}) != 1) {
                return Fail(why, pawn + " is not on the square it stands at");
            }
        }
    }
    // The counter's upper bound is the board's own for this seat: with a sixMax of 3 it may be 1,
    // 2 or 3. Seats out of play are held to it as well.
    const int sixMax = board.seats[static_cast<std::size_t>(s)].sixMax;
    if (seat.sixCounter < 1 || seat.sixCounter > sixMax) {
        return Fail(why, name + " has a six counter of " + std::to_string(seat.sixCounter));
    }
    const SeatStats& f = seat.stats;
    for (int figure : {f.rolls, f.sixes, f.forcedSixes, f.capturesMade, f.capturesSuffered,
                       f.turnsWithoutMove}) {
        if (figure < 0 || figure > MostOfAFigure) {
            return Fail(why, name + " has a figure of " + std::to_string(figure));
        }
    }
    // Forced sixes are counted among the sixes, and sixes among the rolls, so each figure is
    // bounded by the one that contains it.
    if (f.sixes > f.rolls || f.forcedSixes > f.sixes || f.turnsWithoutMove > f.rolls) {
        return Fail(why, name + " has figures that do not add up");
    }
    return true;
}

bool CheckSquares(const Board& board, const Match& match, std::string* why) {
    const int seats = static_cast<int>(match.seats.size());
    std::size_t standing = 0;
    for (std::size_t k = 0; k < match.squares.size(); ++k) {
        std::set<int> owners;
        for (const PawnRef& ref : match.squares[k]) {
            // The seat number is tested before it is used to reach that seat's pawns. A seat out
            // of play has an empty at, so a pawn of such a seat is refused here.
            if (ref.seat < 0 || ref.seat >= seats || ref.pawn < 0 ||
                ref.pawn >=
                    static_cast<int>(match.seats[static_cast<std::size_t>(ref.seat)].at.size())) {
                return Fail(why, "square " + std::to_string(k) + " holds a pawn nobody has");
            }
            owners.insert(ref.seat);
        }
        // Pawns of one seat may share any square; two seats may share only a safe one.
        if (owners.size() > 1 && !board.safe[k]) {
            return Fail(why, "unsafe square " + std::to_string(k) + " holds two seats");
        }
        standing += match.squares[k].size();
    }
    std::size_t placed = 0;
    for (const SeatState& seat : match.seats) {
        placed += static_cast<std::size_t>(
            std::count_if(seat.at.begin(), seat.at.end(), [](int at) { return at >= 0; }));
    }
    // CheckSeat has found each placed pawn on its own square once, so equal totals leave no room
    // for stray entries. With 2 pawns placed and 3 standing, one entry is a pawn listed where it
    // does not stand.
    if (standing != placed) {
        return Fail(why, "its squares hold " + std::to_string(standing) + " pawns, not " +
                             std::to_string(placed));
    }
    return true;
}

bool CheckTurn(const Board& board, const Match& match, std::string* why) {
    const int seats = static_cast<int>(match.seats.size());
    std::vector<int> all = match.players;
    all.insert(all.end(), match.ranks.begin(), match.ranks.end());
    std::vector<int> inPlay;
    for (int s = 0; s < seats; ++s) {
        if (match.seats[static_cast<std::size_t>(s)].InPlay()) {
            inPlay.push_back(s);
        }
    }
    std::sort(all.begin(), all.end());
    // inPlay was built in ascending order, so the sorted list must match it exactly. A seat both
    // racing and ranked appears twice and fails, and a seat in neither list is missed. The loops
    // below index seats by these numbers.
    if (!Distinct(all, seats) || all != inPlay) {
        return Fail(why, "its seats racing and ranked are not the seats in play");
    }
    for (int s : match.players) {
        const SeatState& seat = match.seats[static_cast<std::size_t>(s)];
        if (seat.base.empty() && seat.track.empty()) {
            return Fail(why, "seat " + std::to_string(s) + " races with every pawn home");
        }
    }
    // Ranked seats have brought every pawn home, but for the one left racing at the end.
    const bool over = match.waiting == Waiting::Over && !match.ranks.empty();
    // With ranks 2, 0, 1 in a finished match, only seats 2 and 0 must have every pawn home. over
    // requires a ranked seat, so the subtraction cannot wrap below zero.
    for (std::size_t k = 0; k < match.ranks.size() - (over ? 1 : 0); ++k) {
        const SeatState& seat = match.seats[static_cast<std::size_t>(match.ranks[k])];
        if (!seat.base.empty() || !seat.track.empty()) {
            return Fail(why, "seat " + std::to_string(match.ranks[k]) +
                                 " is ranked with pawns to bring home");
        }
    }
    if (match.die < 0 || match.die > 6) {
        return Fail(why, "its die shows " + std::to_string(match.die));
    }
    if (match.index < -1 || match.index > MostOfAFigure) {
        return Fail(why, "its turn counter is " + std::to_string(match.index));
    }
    // A finished match is settled here, so its current seat is not checked.
    if (match.waiting == Waiting::Over) {
        return match.players.empty() ? true : Fail(why, "it is over with seats still racing");
    }
    if (match.players.size() < 2) {
        return Fail(why, "fewer than two seats race");
    }
    if (std::find(match.players.begin(), match.players.end(), match.current) ==
        match.players.end()) {
        return Fail(why, "the seat to move is not racing");
    }
    // LegalChoices is asked last, once the seat to move is known to be racing. A die of 0 passes
    // the range test above but is refused here, as a choice needs a rolled value.
    if (match.waiting == Waiting::Choice && (match.die < 1 || LegalChoices(board, match).empty())) {
        return Fail(why, "it waits for a choice that no pawn can make");
    }
    return true;
}

}  // namespace

// Both sizes are compared first because the checks that follow index the board and the match by
// the same seat and square numbers.
bool CheckMatch(const Board& board, const Match& match, std::string* why) {
    if (match.seats.size() != board.seats.size()) {
        return Fail(why, "it has " + std::to_string(match.seats.size()) + " seats, the board " +
                             std::to_string(board.seats.size()));
    }
    if (static_cast<int>(match.squares.size()) != board.Squares()) {
        return Fail(why, "it has " + std::to_string(match.squares.size()) + " squares, the board " +
                             std::to_string(board.Squares()));
    }
    std::set<std::string> characters;
    for (int s = 0; s < static_cast<int>(match.seats.size()); ++s) {
        if (!CheckSeat(board, match, s, why)) {
            return false;
        }
        const SeatState& seat = match.seats[static_cast<std::size_t>(s)];
        // Seats out of play are left out, so several of them may have the same empty character.
        if (seat.InPlay() && !characters.insert(seat.character).second) {
            return Fail(why, "seat " + std::to_string(s) + " has a character one another seat has");
        }
    }
    return CheckSquares(board, match, why) && CheckTurn(board, match, why);
}

}  // namespace rules

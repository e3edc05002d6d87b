/*
 * Decides whether a MatchSave fits a board before anything is restored from it. ShapeOf reduces
 * the live seats to plain numbers, and Check compares the save with those, so Check needs no live
 * board. It goes from the seat count to each seat alone, then the racing and ranked lists, the
 * turn, the squares and the random state. Several stages return early on a fault because later
 * ones use the seat and route numbers as subscripts. The caller gets the first fault as the
 * reason.
 */
#include <algorithm>
#include <set>

#include "match/Dice.h"
#include "match/MatchSnapshot.h"
#include "match/Player.h"
#include "match/Point.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"

namespace {

// The first fault found, as the reason a save is refused.
class Faults {
public:
    // The string is the caller's and must outlive this object. Empty means no fault, so it has to
    // be cleared before the first test, and no fault text may be empty.
    explicit Faults(std::string* why) : why(why) {}
    // Record a fault if the condition does not hold; whether it held.
    bool Require(bool condition, const std::string& fault) {
        if (!condition && why->empty()) {
            *why = fault;
        }
        // This is the result of the one condition, whatever was recorded earlier; Any tells about
        // the whole check.
        return condition;
    }
    bool Any() const { return !why->empty(); }

private:
    std::string* why;
};

// Messages count seats from 1, so index 0 reads "seat 1"; the pawn numbers in the messages stay
// zero-based.
std::string SeatName(std::size_t i) {
    return "seat " + std::to_string(i + 1);
}

// A set drops repeats, so 0, 2, 2 shrinks to two entries against three in the list.
bool Distinct(const std::vector<int>& list) {
    return std::set<int>(list.begin(), list.end()).size() == list.size();
}

bool Contains(const std::vector<int>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The pawns of an in-play seat: each in exactly one place, with the indices that place has.
void CheckPawns(const SavedSeat& seat, std::size_t s, int length, Faults& faults) {
    const std::string name = SeatName(s);
    const int count = static_cast<int>(seat.pawns.size());
    auto inRange = [count](const std::vector<int>& list) {
        return std::all_of(list.begin(), list.end(), [count](int p) { return p < count; });
    };
    // Joining base and track lets one test catch a pawn named twice in one list or once in both.
    std::vector<int> both = seat.base;
    both.insert(both.end(), seat.track.begin(), seat.track.end());
    if (!faults.Require(inRange(both) && Distinct(both),
                        name + ": a pawn is listed twice or does not exist")) {
        return;
    }
    for (int p = 0; p < count; ++p) {
        const SavedPawn& pawn = seat.pawns[static_cast<std::size_t>(p)];
        const std::string what = name + " pawn " + std::to_string(p) + ": ";
        if (Contains(seat.base, p)) {
            faults.Require(pawn.start_index == -1 && pawn.nextWaypointIndex == 0,
                           what + "in the base but on the route");
        } else if (Contains(seat.track, p)) {
            // On a route of 57 squares the track is start_index 0 to 55, with the next hop one
            // further. Index 56, the last square, is left to finished pawns.
            faults.Require(pawn.start_index >= 0 && pawn.start_index <= length - 2 &&
                               pawn.nextWaypointIndex == pawn.start_index + 1,
                           what + "on the track at a place the route does not have");
        } else {
            // In neither list means finished: with 57 squares, start_index 56 and
            // nextWaypointIndex 57.
            faults.Require(pawn.start_index == length - 1 && pawn.nextWaypointIndex == length,
                           what + "neither in the base, nor on the track, nor finished");
        }
    }
}

// Meaningful only for a seat in play, since an unused seat has both lists empty too.
bool Finished(const SavedSeat& seat) {
    return seat.base.empty() && seat.track.empty();
}

}  // namespace

// Numbers the squares through Squares, as Capture does, so a route entry can be compared directly
// with the number in a saved square.
BoardShape MatchSnapshot::ShapeOf(const std::vector<Player*>& seats) {
    BoardShape shape;
    const std::vector<Point*> squares = Squares(seats);
    shape.squares = static_cast<int>(squares.size());
    for (const Player* seat : seats) {
        BoardShape::Seat entry;
        for (Object* waypoint : seat->waypoints) {
            const Point* point = waypoint ? waypoint->GetComponent<Point>() : nullptr;
            // A waypoint without a Point is looked up as null, which Squares does not hold, so its
            // entry becomes -1 and the route keeps its full length.
            const auto found = std::find(squares.begin(), squares.end(), point);
            entry.route.push_back(
                found == squares.end() ? -1 : static_cast<int>(found - squares.begin()));
        }
        entry.pawns = static_cast<int>(seat->pawns.size());
        const Dice* die = seat->GetDice();
        // Without a die the limit is 0, a range no count can meet, so Check refuses any save for
        // such a board.
        entry.sixMax = die ? die->SixMax : 0;
        shape.seats.push_back(std::move(entry));
    }
    return shape;
}

// The reason is cleared at the start and is still empty when the save is accepted.
bool MatchSnapshot::Check(const MatchSave& save, const BoardShape& shape, std::string* why) {
    const std::vector<BoardShape::Seat>& seats = shape.seats;
    why->clear();
    Faults faults(why);
    // The loops below index the save's seats by the board's seat numbers, so the two counts must
    // agree first.
    if (!faults.Require(save.seats.size() == seats.size(),
                        "it has " + std::to_string(save.seats.size()) + " seats, the board " +
                            std::to_string(seats.size()))) {
        return false;
    }
    std::set<std::string> characters;
    std::vector<int> inPlay;
    for (std::size_t s = 0; s < seats.size(); ++s) {
        const SavedSeat& seat = save.seats[s];
        const BoardShape::Seat& board = seats[s];
        const std::string name = SeatName(s);
        faults.Require(static_cast<int>(seat.pawns.size()) == board.pawns,
                       name + ": " + std::to_string(seat.pawns.size()) + " pawns, the board has " +
                           std::to_string(board.pawns));
        faults.Require(seat.sixCounter >= 1 && seat.sixCounter <= board.sixMax,
                       name + ": the six guarantee's count is out of its range");
        // Waits does not accept a mover in this state, so a capture made while the match waits
        // does not contain it.
        faults.Require(seat.state != State::Movement, name + ": a pawn is still moving");
        if (faults.Any()) {
            return false;
        }
        if (!seat.inPlay) {
            // An unused seat has its pawns at start_index -1 yet lists none of them in the base;
            // that is how it differs from a seat in play that has not started.
            const bool empty = seat.base.empty() && seat.track.empty() &&
                               std::all_of(seat.pawns.begin(), seat.pawns.end(),
                                           [](const SavedPawn& p) { return p.start_index == -1; });
            faults.Require(empty && seat.state == State::Idle,
                           name + ": out of play but with pawns in the match");
            continue;
        }
        inPlay.push_back(static_cast<int>(s));
        // The insert reports false for a character already taken, and an empty one is refused
        // before it gets into the set.
        faults.Require(!seat.character.empty() && characters.insert(seat.character).second,
                       name + ": no character, or one another seat has");
        CheckPawns(seat, s, static_cast<int>(board.route.size()), faults);
    }
    if (faults.Any()) {
        return false;
    }

    // The seats: racing or ranked, every seat in play once, and counts that add up.
    std::vector<int> both = save.players;
    both.insert(both.end(), save.ranks.begin(), save.ranks.end());
    std::sort(both.begin(), both.end());
    faults.Require(inPlay.size() >= 2, "fewer than two seats in play");
    // The in-play list was filled in ascending order, so the sorted union must equal it. With
    // seats 0, 2 and 3 in play, racing 0, 3 and ranked 2 fit; a seat that is both racing and
    // ranked adds an entry and fails.
    faults.Require(Distinct(save.players) && Distinct(save.ranks) && both == inPlay,
                   "the seats racing and ranked are not the seats in play");
    // The turn counter picks a seat by its position in this list, so the list's order is the order
    // of turns.
    faults.Require(std::is_sorted(save.players.begin(), save.players.end()),
                   "the seats racing are not in seating order");
    faults.Require(save.players.size() >= 2, "fewer than two seats racing: the match is over");
    if (faults.Any()) {
        return false;
    }
    int humans = 0;
    for (int p : save.players) {
        humans += save.seats[static_cast<std::size_t>(p)].isAi ? 0 : 1;
        faults.Require(!Finished(save.seats[static_cast<std::size_t>(p)]),
                       SeatName(static_cast<std::size_t>(p)) + " races with every pawn home");
    }
    for (int r : save.ranks) {
        faults.Require(Finished(save.seats[static_cast<std::size_t>(r)]),
                       SeatName(static_cast<std::size_t>(r)) + " is ranked with pawns to play");
    }
    const int racing = static_cast<int>(save.players.size());
    // Only seats still racing are counted. If 0, 2 and 3 race and 2 is a computer, the save must
    // hold 2 players and 1 AI.
    faults.Require(save.numberOfPlayers == humans && save.numberOfAI == racing - humans,
                   "the seat counts do not add up to the seats racing");

    // Whose turn, and what it waits for.
    const bool current = Contains(save.players, save.current);
    // The counter may exceed the number of seats and is wrapped here. With 0, 2 and 3 racing,
    // index 4 gives 4 % 3 = 1, which is seat 2. The return above for fewer than two racing seats
    // keeps the divisor from being zero.
    faults.Require(current && save.index >= 0 &&
                       save.players[static_cast<std::size_t>(save.index % racing)] == save.current,
                   "the seat to move is not the one the turn counter names");
    if (faults.Any()) {
        return false;
    }
    const SavedSeat& mover = save.seats[static_cast<std::size_t>(save.current)];
    for (std::size_t s = 0; s < seats.size(); ++s) {
        faults.Require(static_cast<int>(s) == save.current || save.seats[s].state == State::Idle,
                       SeatName(s) + " acts out of its turn");
    }
    // A pawn is chosen after the roll, so the die must be locked and show a value, and the seat
    // must be human. In any other state the mover needs the die open.
    if (mover.state == State::Selection) {
        faults.Require(!mover.isAi && !save.allowRoll && save.diceSideThrown >= 1,
                       "a choice of a pawn without a roll to choose for");
    } else {
        faults.Require(save.allowRoll, "a roll awaited while the die is locked");
    }
    // Required in both directions: Restore schedules a computer's roll only from this value, so an
    // idle computer seat without it would get none there.
    faults.Require(save.computerRoll.has_value() == (mover.isAi && mover.state == State::Idle),
                   "a computer's roll pending for a seat that does not wait for one");

    // The squares: every pawn on the board stands once, on the square its place names.
    std::set<int> seen;
    std::vector<std::vector<int>> standing(seats.size());
    for (const SavedSquare& square : save.squares) {
        if (!faults.Require(square.square < shape.squares && seen.insert(square.square).second,
                            "a square that the board does not have, or listed twice")) {
            return false;
        }
        for (const SavedPawnRef& ref : square.pawns) {
            // A negative seat number turns into a huge one in this cast and fails the size test
            // below.
            const std::size_t s = static_cast<std::size_t>(ref.seat);
            if (!faults.Require(s < seats.size() && save.seats[s].inPlay &&
                                    ref.pawn < static_cast<int>(save.seats[s].pawns.size()),
                                "a square holds a pawn that is not in the match")) {
                return false;
            }
            const SavedPawn& pawn = save.seats[s].pawns[static_cast<std::size_t>(ref.pawn)];
            // The route translates the pawn's place into a square: a pawn with start_index 3 must
            // stand on the square numbered route[3]. The sign is tested first because a pawn in
            // the base has no route entry.
            const bool there =
                pawn.start_index >= 0 &&
                seats[s].route[static_cast<std::size_t>(pawn.start_index)] == square.square;
            faults.Require(there && !Contains(standing[s], ref.pawn),
                           SeatName(s) + " pawn " + std::to_string(ref.pawn) +
                               " stands on a square it is not on, or on two");
            standing[s].push_back(ref.pawn);
        }
    }
    for (int s : inPlay) {
        const SavedSeat& seat = save.seats[static_cast<std::size_t>(s)];
        // Finished pawns count as on the board too. With four pawns and one in the base, three
        // must stand on squares, even if one of them has finished.
        const std::size_t onBoard = seat.pawns.size() - seat.base.size();
        faults.Require(
            standing[static_cast<std::size_t>(s)].size() == onBoard,
            SeatName(static_cast<std::size_t>(s)) + ": a pawn on the board stands on no square");
    }
    // This pawn serves only as a measure, so its seat need not be in play; it is tested against
    // the board alone.
    if (save.firstPawn) {
        const std::size_t s = static_cast<std::size_t>(save.firstPawn->seat);
        faults.Require(s < seats.size() && save.firstPawn->pawn < seats[s].pawns,
                       "the pawn measured for stacks is not on the board");
    }
    // The state is tried on a throwaway generator, so the match's own one stays untouched when the
    // save is refused.
    Random probe;
    faults.Require(probe.SetState(save.random), "the random generator's state is not one");
    return !faults.Any();
}

/*
 * Advances a match one roll or one choice at a time and appends what happens to an event list. A
 * roll moves a pawn at once, stops to await a choice, or passes the turn; a choice then runs
 * through the same walking, capturing and finishing code. The waiting state is the gate: Roll and
 * Choose refuse to act in the wrong one before they change anything. A pawn's place is recorded in
 * its seat's at, base and track and in the shared squares, so a move has to keep these in step.
 */
#include "match/rules/MatchRules.h"

#include <algorithm>
#include <cstddef>

namespace rules {

namespace {

// Removes one match and keeps the rest in order; an absent item is ignored. Order matters to the
// callers: Roll's pick is a position in base, and captured pawns go home in arrival order.
template <class List, class Item>
void EraseFirst(List& list, const Item& item) {
    if (auto found = std::find(list.begin(), list.end(), item); found != list.end()) {
        list.erase(found);
    }
}

// Whether there is a seat to move: the match is not over and names one of its seats (the
// seat to move races for as long as the match goes on).
bool Current(const Match& match) {
    // The range test lets callers index seats with current straight afterwards.
    return match.waiting != Waiting::Over && match.current >= 0 &&
           match.current < static_cast<int>(match.seats.size());
}

// The pawn's entry on its own seat's route, -1 while it is in the base. Nothing is range-checked
// here.
int At(const Match& match, PawnRef p) {
    return match.seats[static_cast<std::size_t>(p.seat)].at[static_cast<std::size_t>(p.pawn)];
}

// Route entries belong to a seat but square numbers are shared, which is how pawns of different
// seats meet. The entry must be on the route; Move keeps the -1 of a base pawn away from here.
std::vector<PawnRef>& SquareOf(const Board& board, Match& match, int seat, int entry) {
    const int square =
        board.seats[static_cast<std::size_t>(seat)].route[static_cast<std::size_t>(entry)];
    return match.squares[static_cast<std::size_t>(square)];
}

// The turn passes to the next seat racing; nothing when none is left.
void NextPlayer(Match& match, MatchEvents& events) {
    if (match.players.empty()) {
        return;
    }
    const int from = match.current;
    const int seats = static_cast<int>(match.players.size());
    // index is a position in players, not a seat number, and is kept unreduced. The double modulo
    // also copes with negatives: with 3 racing, -2 steps to -1 and gives position 2.
    ++match.index;
    match.current =
        match.players[static_cast<std::size_t>(((match.index % seats) + seats) % seats)];
    match.waiting = Waiting::Roll;
    events.push_back(
        {.kind = EventKind::TurnPassed, .seat = from, .by = match.current, .value = match.index});
}

// A roll that cannot be used: the turn passes.
void PassTurn(Match& match, int triedPawn, MatchEvents& events) {
    SeatState& seat = match.seats[static_cast<std::size_t>(match.current)];
    ++seat.stats.turnsWithoutMove;
    // A six that cannot be used earns no further roll.
    seat.extraRoll = false;
    events.push_back({.kind = EventKind::NoMove, .seat = match.current, .pawn = triedPawn});
    NextPlayer(match, events);
}

// The caller sets index first, because the event carries it. Clearing extraRoll makes Move hand
// the turn on, although finishing the last pawn had just granted another roll.
void Rank(Match& match, int seat, bool last, MatchEvents& events) {
    std::erase(match.players, seat);
    match.ranks.push_back(seat);
    match.seats[static_cast<std::size_t>(seat)].extraRoll = false;
    events.push_back({.kind = EventKind::Ranked,
                      .seat = seat,
                      .to = match.index,
                      .value = static_cast<int>(match.ranks.size()) - 1,
                      .last = last});
}

// The seat to move has no pawn left: it is ranked, and when one seat is left racing that one
// is ranked too and the match is over. The turn counter is set so that the next hand-over
// goes to the seat after the one ranked.
void CheckForWin(Match& match, MatchEvents& events) {
    const int seat = match.current;
    const SeatState& state = match.seats[static_cast<std::size_t>(seat)];
    if (!state.track.empty() || !state.base.empty()) {
        return;
    }
    const auto found = std::find(match.players.begin(), match.players.end(), seat);
    // A seat that no longer races already has its place and must not be ranked twice.
    if (found == match.players.end()) {
        return;
    }
    const int p = static_cast<int>(found - match.players.begin());
    // Once the seat is erased, its follower slides into position p, and NextPlayer adds one before
    // it looks. With players 0, 1, 2 and seat 1 done, p is 1, index becomes 0, and the next step
    // reaches position 1, now seat 2. For the last position, -1 steps to 0, the front.
    match.index = p == static_cast<int>(match.players.size()) - 1 ? -1 : p - 1;
    Rank(match, seat, false, events);
    if (match.players.size() > 1) {
        return;
    }
    // players is empty here when the ranked seat was the only one racing, and then there is no
    // second seat to rank.
    if (!match.players.empty()) {
        match.current = match.players.front();
        Rank(match, match.current, true, events);
    }
    match.waiting = Waiting::Over;
    events.push_back({.kind = EventKind::Over});
}

// A pawn leaves the base for its entry square: the die in force becomes 1, its walk.
void BringOut(Match& match, int pawn, MatchEvents& events) {
    SeatState& seat = match.seats[static_cast<std::size_t>(match.current)];
    // The pawn's at stays -1 and it joins no square yet, so Move must follow: -1 plus a die of 1
    // lands on entry 0.
    match.die = 1;
    EraseFirst(seat.base, pawn);
    seat.track.push_back(pawn);
    events.push_back({.kind = EventKind::BroughtOut, .seat = match.current, .pawn = pawn});
}

// The chosen pawn walks the die in force and lands: it leaves its square, captures what an
// unsafe square of another seat holds, joins the square, and finishes on the last one; then
// the seat rolls again or the turn passes.
void Move(const Board& board, Match& match, int pawn, MatchEvents& events) {
    const int s = match.current;
    SeatState& seat = match.seats[static_cast<std::size_t>(s)];
    const int from = seat.at[static_cast<std::size_t>(pawn)];
    // The caller has already tested the move, since to indexes the route unchecked below.
    const int to = from + match.die;
    events.push_back({.kind = EventKind::Walked, .seat = s, .pawn = pawn, .from = from, .to = to});
    const PawnRef self{s, pawn};
    // A pawn fresh from the base stands on no square, so there is nothing to leave.
    if (from >= 0) {
        EraseFirst(SquareOf(board, match, s, from), self);
    }
    seat.at[static_cast<std::size_t>(pawn)] = to;
    const int number = board.seats[static_cast<std::size_t>(s)].route[static_cast<std::size_t>(to)];
    std::vector<PawnRef>& square = match.squares[static_cast<std::size_t>(number)];
    const bool safe = board.safe[static_cast<std::size_t>(number)];
    // Looking at the front pawn is enough: a seat landing on an unsafe square clears out another
    // seat's pawns before it joins, so such a square holds one seat's pawns.
    if (!square.empty() && !safe && square.front().seat != s) {
        seat.extraRoll = true;
        // Every pawn standing there goes home, in arrival order.
        while (!square.empty()) {
            // A copy, because the erase below would leave a reference pointing at a different
            // pawn. Movable bars walking onto two or more pawns of another seat, so several are
            // captured together only when a pawn is brought out onto them.
            const PawnRef v = square.front();
            SeatState& victim = match.seats[static_cast<std::size_t>(v.seat)];
            ++seat.stats.capturesMade;
            ++victim.stats.capturesSuffered;
            EraseFirst(victim.track, v.pawn);
            victim.base.push_back(v.pawn);
            victim.at[static_cast<std::size_t>(v.pawn)] = -1;
            square.erase(square.begin());
            events.push_back({.kind = EventKind::Captured,
                              .seat = v.seat,
                              .pawn = v.pawn,
                              .square = number,
                              .by = s});
        }
    }
    square.push_back(self);
    // Entry 0 is left out, so bringing a pawn out reports no Safe event even if that square is
    // safe.
    if (safe && to >= 1) {
        events.push_back({.kind = EventKind::Safe, .seat = s, .pawn = pawn, .square = number});
    }
    // A finished pawn leaves track but keeps its at and its place on the last square. Being in
    // neither track nor base is what CheckForWin reads as done.
    if (to == RouteLength(board, s) - 1) {
        EraseFirst(seat.track, pawn);
        seat.extraRoll = true;
        events.push_back({.kind = EventKind::Finished, .seat = s, .pawn = pawn});
        CheckForWin(match, events);
    }
    if (match.waiting == Waiting::Over) {
        return;
    }
    // Read only now, because a capture or a finish may have set it and Rank may have cleared it
    // since the roll.
    if (!match.seats[static_cast<std::size_t>(s)].extraRoll) {
        NextPlayer(match, events);
    } else {
        match.waiting = Waiting::Roll;
        events.push_back({.kind = EventKind::ExtraRoll, .seat = s});
    }
}

// The extra roll is settled at the time of the roll and stored on the seat, since Choose brings
// the die down to 1 for a pawn leaving the base before Move decides who rolls next.
void AwaitChoice(Match& match, bool extraRoll, MatchEvents& events) {
    match.seats[static_cast<std::size_t>(match.current)].extraRoll = extraRoll;
    match.waiting = Waiting::Choice;
    events.push_back({.kind = EventKind::ChoiceAwaited, .seat = match.current, .value = match.die});
}

}  // namespace

Match NewMatch(const Board& board, const std::vector<SeatState>& seats, int index) {
    Match match;
    match.squares.resize(static_cast<std::size_t>(board.Squares()));
    for (std::size_t s = 0; s < board.seats.size(); ++s) {
        SeatState seat = s < seats.size() ? seats[s] : SeatState{};
        // A seat out of play gets no pawns and is not put in players, but keeps its slot so that
        // seat numbers still match the board's.
        const int pawns = seat.InPlay() ? board.seats[s].pawns : 0;
        seat.at.assign(static_cast<std::size_t>(pawns), -1);
        seat.base.clear();
        seat.track.clear();
        for (int p = 0; p < pawns; ++p) {
            seat.base.push_back(p);
        }
        seat.sixCounter = board.seats[s].sixMax;
        seat.extraRoll = false;
        seat.stats = {};
        if (seat.InPlay()) {
            match.players.push_back(static_cast<int>(s));
        }
        match.seats.push_back(std::move(seat));
    }
    match.index = index;
    if (!match.players.empty()) {
        // index counts among the seats in play: with seats 0 and 2 playing, index 3 gives position
        // 1, seat 2.
        match.current = match.players[static_cast<std::size_t>(index) % match.players.size()];
    } else {
        match.waiting = Waiting::Over;
    }
    return match;
}

int RouteLength(const Board& board, int seat) {
    return static_cast<int>(board.seats[static_cast<std::size_t>(seat)].route.size());
}

// The pointer refers into the match itself, so it shows later moves and must not outlive the
// match.
const std::vector<PawnRef>* SquareAt(const Board& board, const Match& match, int seat, int entry) {
    if (entry < 0 || entry >= RouteLength(board, seat)) {
        return nullptr;
    }
    const int number =
        board.seats[static_cast<std::size_t>(seat)].route[static_cast<std::size_t>(entry)];
    return &match.squares[static_cast<std::size_t>(number)];
}

namespace {

// Unlike SquareAt this does not check the entry, so callers make sure it is on the route first.
bool SafeAt(const Board& board, int seat, int entry) {
    return board.safe[static_cast<std::size_t>(
        board.seats[static_cast<std::size_t>(seat)].route[static_cast<std::size_t>(entry)])];
}

bool Occupied(const std::vector<PawnRef>* square) {
    return square && !square->empty();
}

}  // namespace

namespace {

// The move test with the seat's route and pawn place looked up by the caller.
bool Movable(const Board& board, const Match& match, const std::vector<int>& route, int seat, int s,
             int die) {
    // A finished pawn stands on the last entry, so any die from 1 up takes it past the end and it
    // is refused here.
    const int t = s + die;
    if (t < 0 || t >= static_cast<int>(route.size())) {
        return false;
    }
    // For a base pawn t is not the landing place, as a six brings it to entry 0, so the square at
    // t is not examined for a block.
    if (s == -1) {
        return die == 6;
    }
    const std::size_t number = static_cast<std::size_t>(route[static_cast<std::size_t>(t)]);
    const std::vector<PawnRef>& target = match.squares[number];
    // Two or more pawns of another seat block an unsafe square; a single one can be captured, and
    // the seat's own pawns never block.
    return board.safe[number] || target.size() < 2 || target.front().seat == seat;
}

}  // namespace

bool HasLegalMove(const Board& board, const Match& match, PawnRef pawn, int die) {
    return Movable(board, match, board.seats[static_cast<std::size_t>(pawn.seat)].route, pawn.seat,
                   At(match, pawn), die);
}

bool CanEnterHome(const Board& board, const Match& match, PawnRef pawn, int die) {
    // The last six entries are the home column, finish included. On a route of 57 entries lastRing
    // is 50: from 48 a 2 stops on the ring and a 3 enters.
    const int lastRing = RouteLength(board, pawn.seat) - 7;
    const int s = At(match, pawn);
    return s <= lastRing && s + die > lastRing;
}

bool CanWin(const Board& board, const Match& match, PawnRef pawn, int die) {
    return At(match, pawn) + die == RouteLength(board, pawn.seat) - 1;
}

bool CanKill(const Board& board, const Match& match, PawnRef pawn, int die) {
    const int t = At(match, pawn) + die;
    const std::vector<PawnRef>* target = SquareAt(board, match, pawn.seat, t);
    // A block of two or more also counts as a target here; HasLegalMove is the test that rules it
    // out.
    if (!Occupied(target) || SafeAt(board, pawn.seat, t)) {
        return false;
    }
    return target->front().seat != pawn.seat;
}

bool CanEnterSafe(const Board& board, const Match& match, PawnRef pawn, int die) {
    const int t = At(match, pawn) + die;
    // The null test comes first because SafeAt would index past the route.
    return SquareAt(board, match, pawn.seat, t) && SafeAt(board, pawn.seat, t);
}

bool IsCloseToHome(const Board& board, const Match& match, PawnRef pawn) {
    const int length = RouteLength(board, pawn.seat);
    const int s = At(match, pawn);
    // On a route of 57 entries this accepts 38 to 50, which is 13 entries.
    return length - 20 < s && s <= length - 7;
}

bool RoadSafeFront(const Board& board, const Match& match, PawnRef pawn) {
    const int s = At(match, pawn);
    const int last = RouteLength(board, pawn.seat) - 1;
    // The seat's own pawns count as occupying the road too. Running past the finish ends the
    // search with true, as nothing stands beyond it.
    for (int i = s + 1; i < s + 8; ++i) {
        if (i > last) {
            return true;
        }
        if (Occupied(SquareAt(board, match, pawn.seat, i))) {
            return false;
        }
    }
    return true;
}

bool RoadSafeBack(const Board& board, const Match& match, PawnRef pawn) {
    const int s = At(match, pawn);
    // Stops at entry 0: a pawn at 3 looks at 2, 1 and 0, and one at 0 or in the base looks at
    // nothing and gets true.
    for (int i = s - 1; i >= std::max(0, s - 7); --i) {
        if (Occupied(SquareAt(board, match, pawn.seat, i))) {
            return false;
        }
    }
    return true;
}

// Base pawns are not considered, so Roll tests for them separately on a six.
bool HasTrackMove(const Board& board, const Match& match, int seat, int die) {
    const SeatState& state = match.seats[static_cast<std::size_t>(seat)];
    const std::vector<int>& route = board.seats[static_cast<std::size_t>(seat)].route;
    return std::any_of(state.track.begin(), state.track.end(), [&](int p) {
        return Movable(board, match, route, seat, state.at[static_cast<std::size_t>(p)], die);
    });
}

void LegalChoices(const Board& board, const Match& match, std::vector<int>& out) {
    // Cleared before the early return, so a reused list never shows choices from an earlier call.
    out.clear();
    if (match.waiting != Waiting::Choice || !Current(match)) {
        return;
    }
    const SeatState& seat = match.seats[static_cast<std::size_t>(match.current)];
    const std::vector<int>& route = board.seats[static_cast<std::size_t>(match.current)].route;
    for (std::size_t p = 0; p < seat.at.size(); ++p) {
        if (Movable(board, match, route, match.current, seat.at[p], match.die)) {
            out.push_back(static_cast<int>(p));
        }
    }
}

std::vector<int> LegalChoices(const Board& board, const Match& match) {
    std::vector<int> out;
    LegalChoices(board, match, out);
    return out;
}

RollPreview PreviewRoll(const Board& board, const Match& match, int drawn, bool guarantee) {
    RollPreview preview{drawn, false, 0};
    if (!Current(match)) {
        return preview;
    }
    const SeatState& seat = match.seats[static_cast<std::size_t>(match.current)];
    // A counter starting at 3 falls to 2 and then 1 over two rolls without a six, and the third is
    // forced. The counter is only read here, so previewing twice gives the same answer.
    if (guarantee && drawn != 6 && seat.sixCounter - 1 <= 0) {
        preview.face = 6;
        preview.forced = true;
    }
    if (preview.face == 6 && seat.track.empty()) {
        preview.bringOutChoices = static_cast<int>(seat.base.size());
    }
    (void)board;
    return preview;
}

bool Roll(const Board& board, Match& match, int drawn, bool guarantee, int pick,
          MatchEvents& events) {
    if (match.waiting != Waiting::Roll || !Current(match) || drawn < 1 || drawn > 6) {
        return false;
    }
    // Taken before the counter changes, and both refusals come before the first write, so a false
    // return leaves the match untouched.
    const RollPreview preview = PreviewRoll(board, match, drawn, guarantee);
    if (preview.bringOutChoices > 0 && (pick < 0 || pick >= preview.bringOutChoices)) {
        return false;
    }
    const int s = match.current;
    SeatState& seat = match.seats[static_cast<std::size_t>(s)];
    const int sixMax = board.seats[static_cast<std::size_t>(s)].sixMax;
    if (guarantee) {
        if (preview.forced) {
            ++seat.stats.forcedSixes;
        }
        // Rolls without the guarantee leave the counter as it was, even when they show a six.
        seat.sixCounter = preview.face == 6 ? sixMax : seat.sixCounter - 1;
    }
    match.die = preview.face;
    ++seat.stats.rolls;
    if (match.die == 6) {
        ++seat.stats.sixes;
    }
    events.push_back(
        {.kind = EventKind::Rolled, .seat = s, .value = match.die, .forced = preview.forced});

    // Finished pawns are in neither count. Both are taken before any pawn moves, and the branches
    // below rely on them.
    const std::size_t alive = seat.track.size();
    const std::size_t dead = seat.base.size();
    const bool six = match.die == 6;
    auto moveOnly = [&](bool extraRoll) {
        const int only = seat.track.front();
        if (HasLegalMove(board, match, {s, only}, match.die)) {
            // Set before Move, which may still raise it to true for a capture or a finish.
            seat.extraRoll = extraRoll;
            Move(board, match, only, events);
        } else {
            PassTurn(match, only, events);
        }
    };
    if (alive == 0 && six) {
        // BringOut changes the die to 1, so the extra roll for the six has to be noted on its own.
        seat.extraRoll = true;
        BringOut(match, seat.base[static_cast<std::size_t>(pick)], events);
        Move(board, match, seat.track.front(), events);
    } else if (alive == 0) {
        PassTurn(match, -1, events);
    } else if (alive == 1 && !six) {
        // Without a six no base pawn can leave, so the one pawn on the track is the only option
        // and no choice is asked.
        moveOnly(false);
    } else if (alive == 1 && dead == 0) {
        moveOnly(true);
    } else if (six) {
        // A base pawn can leave on any six, so having one is enough for a choice even when the
        // track pawns are stuck.
        if (HasTrackMove(board, match, s, match.die) || dead > 0) {
            AwaitChoice(match, true, events);
        } else {
            PassTurn(match, -1, events);
        }
    } else if (HasTrackMove(board, match, s, match.die)) {
        AwaitChoice(match, false, events);
    } else {
        PassTurn(match, -1, events);
    }
    return true;
}

void HandOn(Match& match, MatchEvents& events) {
    if (match.waiting != Waiting::Over) {
        NextPlayer(match, events);
    }
}

bool Choose(const Board& board, Match& match, int pawn, MatchEvents& events) {
    if (match.waiting != Waiting::Choice || !Current(match)) {
        return false;
    }
    const int s = match.current;
    const SeatState& seat = match.seats[static_cast<std::size_t>(s)];
    if (pawn < 0 || pawn >= static_cast<int>(seat.at.size()) ||
        !HasLegalMove(board, match, {s, pawn}, match.die)) {
        return false;
    }
    // The legality test above needs the six still in force, so the pawn is brought out only after
    // it; Move then walks the 1 that BringOut leaves.
    if (match.die == 6 && seat.at[static_cast<std::size_t>(pawn)] == -1) {
        BringOut(match, pawn, events);
    }
    Move(board, match, pawn, events);
    return true;
}

}  // namespace rules

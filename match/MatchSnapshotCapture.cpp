/*
 * Turns the live board into a MatchSave and tells when it is quiet enough to do so. Pointers
 * become numbers: a seat is its place in the seats vector, a pawn its place in its seat's pawns,
 * and a square its place in the list Squares builds. AtRest joins Waits, which reads the turn
 * state, with a look for tweens on the objects Watched gathers. Capture does not test for rest
 * itself, so a caller asks AtRest first. The numbers hold only while seats come in the same order.
 */
#include <algorithm>

#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/MatchSnapshot.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/TweenSystem.h"

namespace {

// Linear search by equality, giving -1 when the item is not there. The helpers below pass that -1
// on as "no such seat or pawn".
template <class List, class Item>
int PositionOf(const List& list, const Item& item) {
    const auto found = std::find(list.begin(), list.end(), item);
    return found == list.end() ? -1 : static_cast<int>(found - list.begin());
}

int SeatOf(const std::vector<Player*>& seats, const Handle<Player>& seat) {
    return PositionOf(seats, seat.Get());
}

// Keeps the order of some, not of all: with pawns A, B, C, D and a base list of C, A the result is
// 2, 0.
std::vector<int> Numbers(const std::vector<Pawn*>& all, const std::vector<Pawn*>& some) {
    std::vector<int> out;
    for (const Pawn* pawn : some) {
        out.push_back(PositionOf(all, pawn));
    }
    return out;
}

// A pawn whose player is not among the seats gives {-1, -1}. The seat is tested first because it
// is then used as an index.
SavedPawnRef RefOf(const std::vector<Player*>& seats, const Pawn* pawn) {
    const int seat = PositionOf(seats, pawn->player);
    return {seat, seat < 0 ? -1 : PositionOf(seats[static_cast<std::size_t>(seat)]->pawns, pawn)};
}

}  // namespace

// A square shared by several routes keeps the number of its first appearance. If the first route
// is A, B, C and the second C, D, A, the numbers are A 0, B 1, C 2 and D 3. Empty waypoints and
// those without a Point take no number.
std::vector<Point*> MatchSnapshot::Squares(const std::vector<Player*>& seats) {
    std::vector<Point*> squares;
    for (const Player* seat : seats) {
        for (Object* waypoint : seat->waypoints) {
            Point* point = waypoint ? waypoint->GetComponent<Point>() : nullptr;
            if (point && std::find(squares.begin(), squares.end(), point) == squares.end()) {
                squares.push_back(point);
            }
        }
    }
    return squares;
}

// A match that is over, has fewer than two players left, has no current seat or still has captured
// pawns walking home does not wait.
bool MatchSnapshot::Waits(const GameManger& manager, const std::vector<Player*>& seats) {
    const Player* seat = manager.current_player.Get();
    if (manager.gameOver || manager.players.size() < 2 || !seat || manager.returnsInProgress > 0) {
        return false;
    }
    // For a computer seat allowRoll is not enough: a roll must also be scheduled, which
    // PendingAiRoll shows by a value of 0 or more. Otherwise its roll may already be running.
    const bool waitsForRoll = seat->state == State::Idle && manager.allowRoll &&
                              (!seat->isAi || manager.PendingAiRoll() >= 0);
    const bool waitsForChoice = seat->state == State::Selection && !seat->isAi;
    return (waitsForRoll || waitsForChoice) &&
           std::all_of(seats.begin(), seats.end(), [seat](const Player* other) {
               return other == seat || other->state == State::Idle;
           });
}

std::vector<const Object*> MatchSnapshot::Watched(const std::vector<Player*>& seats) {
    std::vector<const Object*> watched;
    for (const Player* seat : seats) {
        for (const Pawn* pawn : seat->pawns) {
            watched.push_back(pawn->Owner());
        }
    }
    // Squares are watched as well as pawns, so a tween on a square's own object also keeps the
    // match from resting.
    for (const Point* square : Squares(seats)) {
        watched.push_back(square->Owner());
    }
    // The order is by address and says nothing about seats or routes.
    std::sort(watched.begin(), watched.end());
    return watched;
}

// Waits comes first, so the tween system is asked only when the turn state already allows a rest.
// The caller passes the watched list in, which spares rebuilding it through Squares on each call.
[[gnu::hot]] bool MatchSnapshot::AtRest(const GameManger& manager,
                                        const std::vector<Player*>& seats,
                                        const std::vector<const Object*>& watched) {
    return Waits(manager, seats) &&
           !manager.GetEngine().System<TweenSystem>().IsTweeningAny(watched);
}

// Builds the square list anew, with a search for each waypoint. A caller that captures often can
// keep the list and use the other overload.
MatchSave MatchSnapshot::Capture(const GameManger& manager, const std::vector<Player*>& seats,
                                 int board) {
    return Capture(manager, seats, Squares(seats), board);
}

MatchSave MatchSnapshot::Capture(const GameManger& manager, const std::vector<Player*>& seats,
                                 const std::vector<Point*>& squares, int board) {
    MatchSave save;
    save.board = board;
    for (const Player* seat : seats) {
        SavedSeat saved;
        auto holds = [seat](const std::vector<Handle<Player>>& list) {
            return std::any_of(list.begin(), list.end(),
                               [seat](const Handle<Player>& h) { return h.Is(seat); });
        };
        // A ranked seat still counts as in play even when it has left the turn list. A seat in
        // neither list is saved with an empty character name.
        saved.inPlay = holds(manager.players) || holds(manager.ranks);
        saved.isAi = seat->isAi;
        saved.character = saved.inPlay ? seat->player_name : "";
        saved.notMute = seat->notMute;
        saved.state = seat->state;
        saved.hasNextTurn = seat->hasNextTurn;
        saved.stats = seat->stats;
        if (const Dice* die = seat->GetDice()) {
            saved.sixCounter = die->sixCounter;
            if (die->rend) {
                const int face = PositionOf(die->diceSides, die->rend->sprite);
                // A picture that matches none of diceSides is saved as index 5, so a die with a
                // renderer gets a valid face number whatever it shows.
                saved.face = face < 0 ? 5 : face;
            }
        }
        // Base and track hold indices into the seat's pawns, the same order in which the pawns are
        // saved below. A finished pawn is in neither list.
        saved.base = Numbers(seat->pawns, seat->deadPawns);
        saved.track = Numbers(seat->pawns, seat->alivePawns);
        for (const Pawn* pawn : seat->pawns) {
            SavedPawn p;
            p.start_index = pawn->start_index;
            p.nextWaypointIndex = pawn->nextWaypointIndex;
            p.canMove = pawn->canMove;
            p.priority = pawn->priority;
            const auto* tapArea = pawn->Owner()->GetComponent<BoxCollider2D>();
            p.tappable = tapArea && tapArea->enabled;
            p.highlight = pawn->highlight && pawn->highlight->ActiveSelf();
            p.uniqueHighlight = pawn->uniqueHiglight && pawn->uniqueHiglight->ActiveSelf();
            p.position = pawn->Owner()->Position();
            p.scale = pawn->Owner()->localScale;
            // Without a marker the pawn's own position stands in, so position must be filled in
            // before this line.
            p.marker = pawn->movePoint ? pawn->movePoint->Position() : p.position;
            saved.pawns.push_back(p);
        }
        save.seats.push_back(std::move(saved));
    }
    for (const Handle<Player>& seat : manager.players) {
        save.players.push_back(SeatOf(seats, seat));
    }
    for (const Handle<Player>& seat : manager.ranks) {
        save.ranks.push_back(SeatOf(seats, seat));
    }
    save.index = manager.index;
    // With no current seat SeatOf gives -1, which is raised to 0 to keep the saved value usable as
    // an index.
    save.current = std::max(0, SeatOf(seats, manager.current_player));
    save.allowRoll = manager.allowRoll;
    save.diceSideThrown = manager.diceSideThrown;
    save.numberOfPlayers = manager.numberOfPlayers;
    save.numberOfAI = manager.numberOfAI;
    // Only occupied squares are written, each with its number k. Pawns keep their order within the
    // square.
    for (std::size_t k = 0; k < squares.size(); ++k) {
        const Point* square = squares[k];
        if (!square->playersInPoint.empty()) {
            SavedSquare saved{static_cast<int>(k), {}};
            for (const Pawn* pawn : square->playersInPoint) {
                saved.pawns.push_back(RefOf(seats, pawn));
            }
            save.squares.push_back(std::move(saved));
        }
        // The square holds a renderer, which cannot be saved, so it is traced back to the pawn
        // that owns it. The break leaves the inner loop and the condition on firstPawn ends the
        // outer one.
        if (square->firstpawn && !save.firstPawn) {
            // A picture is one pawn's: the first found is the only one.
            for (std::size_t s = 0; s < seats.size() && !save.firstPawn; ++s) {
                for (const Pawn* pawn : seats[s]->pawns) {
                    if (pawn->Owner()->GetComponent<SpriteRenderer>() == square->firstpawn) {
                        save.firstPawn = RefOf(seats, pawn);
                        break;
                    }
                }
            }
        }
    }
    save.random = manager.GetEngine().GetRandom().State();
    save.clock = manager.MatchClock();
    save.start = manager.matchStartTime;
    save.turnCalls = manager.PendingTurnCalls();
    // Zero is a real value here, a roll due now. A negative one means none is scheduled, and
    // computerRoll is then left unset.
    if (const double roll = manager.PendingAiRoll(); roll >= 0) {
        save.computerRoll = roll;
    }
    save.voiceWait = PendingVoiceWait();
    return save;
}

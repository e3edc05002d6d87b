/*
 * Answers questions about a pawn's next move by passing them to the rules. Ask finds the pawn's
 * seat and number and runs the given test on the manager's match and current die value. The
 * answers therefore follow the rules' match, not the pawn's own start_index, which changes only
 * when the walk is played back. RouteLength and PointAt read the scene's route instead.
 */
#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "match/rules/MatchRules.h"
#include "platform/engine/Object.h"

// The move tests are the rules': asked of the match in play with the die in force.
namespace {

template <class Test>
bool Ask(const Pawn& pawn, Test test) {
    const GameManger* manager = GameManger::instance.Get();
    if (!manager) {
        return false;
    }
    const rules::PawnRef ref = manager->RefOf(&pawn);
    // The seat is checked before it indexes seats, and the pawn before the test uses it. A pawn
    // the match does not hold gets false for every question.
    if (ref.seat < 0 || ref.pawn < 0 || ref.seat >= static_cast<int>(manager->match.seats.size()) ||
        ref.pawn >=
            static_cast<int>(manager->match.seats[static_cast<std::size_t>(ref.seat)].at.size())) {
        return false;
    }
    return test(manager->matchBoard, manager->match, ref, manager->diceSideThrown);
}

}  // namespace

int Pawn::RouteLength() const {
    return player ? static_cast<int>(player->waypoints.size()) : 0;
}

Point* Pawn::PointAt(int i) const {
    // Index -1, a pawn in its base, gives nullptr here. RouteLength is 0 without a player, so the
    // player is not touched in that case.
    if (i < 0 || i >= RouteLength() || !player->waypoints[i]) {
        return nullptr;
    }
    return player->waypoints[i]->GetComponent<Point>();
}

bool Pawn::HasLegalMove() const {
    return Ask(*this, rules::HasLegalMove);
}

bool Pawn::CanEnterHome() const {
    return Ask(*this, rules::CanEnterHome);
}

bool Pawn::CanWin() const {
    return Ask(*this, rules::CanWin);
}

bool Pawn::CanKill() const {
    return Ask(*this, rules::CanKill);
}

bool Pawn::CanEnterSafe() const {
    return Ask(*this, rules::CanEnterSafe);
}

bool Pawn::IsCloseToHome() const {
    // This test takes no die value, so the lambda drops it to fit the call in Ask. The two road
    // tests do the same.
    return Ask(*this, [](const rules::Board& b, const rules::Match& m, rules::PawnRef p, int) {
        return rules::IsCloseToHome(b, m, p);
    });
}

bool Pawn::RoadSafeFront() const {
    return Ask(*this, [](const rules::Board& b, const rules::Match& m, rules::PawnRef p, int) {
        return rules::RoadSafeFront(b, m, p);
    });
}

bool Pawn::RoadSafeBack() const {
    return Ask(*this, [](const rules::Board& b, const rules::Match& m, rules::PawnRef p, int) {
        return rules::RoadSafeBack(b, m, p);
    });
}

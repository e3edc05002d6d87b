/*
 * Answers questions about a pawn's next move without changing anything. The target is start_index
 * plus the manager's die value, looked up on the seat's own route, so the answers change as soon
 * as either number does.
 */
#include <algorithm>

#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "platform/engine/Object.h"

namespace {

// Without a manager the die counts as 0, and the target is then the pawn's own index.
int DieInForce() {
    GameManger* manager = GameManger::instance.Get();
    return manager ? manager->diceSideThrown : 0;
}

bool Occupied(const Point* point) {
    return point && !point->playersInPoint.empty();
}

}  // namespace

int Pawn::RouteLength() const {
    return player ? static_cast<int>(player->waypoints.size()) : 0;
}

Point* Pawn::PointAt(int i) const {
    if (i < 0 || i >= RouteLength() || !player->waypoints[i]) {
        return nullptr;
    }
    return player->waypoints[i]->GetComponent<Point>();
}

bool Pawn::HasLegalMove() const {
    const int die = DieInForce();
    const int t = start_index + die;
    // The finish must be hit exactly: on 57 squares, a pawn at 53 may move 3 to index 56 but not
    // 4.
    if (t > RouteLength() - 1) {
        return false;
    }
    const Point* target = PointAt(t);
    if (!target) {
        return false;
    }
    // Two or more pawns bar an unsafe square when the first belongs to another seat; a pawn still
    // in the base is exempt.
    const bool blocked = !target->isPointSafe && target->playersInPoint.size() >= 2 &&
                         target->playersInPoint[0]->player != player && !isDead;
    if (blocked) {
        return false;
    }
    return die == 6 || !isDead;
}

bool Pawn::CanEnterHome() const {
    // With 57 squares the ring ends at index 50. From 48 a die of 3 crosses over, while a 2 stops
    // on the ring.
    const int lastRing = RouteLength() - 7;
    return start_index <= lastRing && start_index + DieInForce() > lastRing;
}

bool Pawn::CanWin() const {
    return start_index + DieInForce() == RouteLength() - 1;
}

bool Pawn::CanKill() const {
    const Point* target = PointAt(start_index + DieInForce());
    if (!Occupied(target) || target->isPointSafe) {
        return false;
    }
    return target->playersInPoint[0]->player != player;
}

bool Pawn::CanEnterSafe() const {
    const Point* target = PointAt(start_index + DieInForce());
    return target && target->isPointSafe;
}

bool Pawn::IsCloseToHome() const {
    const int length = RouteLength();
    // With 57 squares this is index 38 to 50, which makes 13 squares.
    return length - 20 < start_index && start_index <= length - 7;
}

bool Pawn::RoadSafeFront() const {
    const int last = RouteLength() - 1;
    for (int i = start_index + 1; i < start_index + 8; ++i) {
        // Running past the end of the route counts as clear.
        if (i > last) {
            return true;
        }
        if (Occupied(PointAt(i))) {
            return false;
        }
    }
    return true;
}

bool Pawn::RoadSafeBack() const {
    // A pawn in the base or on its first square has nothing behind it; the search does not wrap
    // around the ring.
    if (start_index - 1 < 0) {
        return true;
    }
    for (int i = start_index - 1; i >= std::max(0, start_index - 7); --i) {
        if (Occupied(PointAt(i))) {
            return false;
        }
    }
    return true;
}

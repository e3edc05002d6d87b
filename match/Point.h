#pragma once

#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class Pawn;
class SpriteRenderer;

// A board square: the pawns standing on it in arrival order, and their layout so that all
// of them stay visible. Ring squares are shared by every seat's route.
class Point : public Behaviour {
public:
    // Safe square: no capture and no blocking there.
    bool isPointSafe = false;
    // Pawns on the square in arrival order; entry 0 holds the square for capture and blocking.
    std::vector<Pawn*> playersInPoint;
    // Number of distinct seat colours among playersInPoint.
    int players_count = 0;
    // Kept with the square; not read.
    Vec3 offset;
    // Sprite of one pawn, measured for the height of a stack; looked up 0.5 s after start.
    SpriteRenderer* firstpawn = nullptr;

    // Schedules the lookup of firstpawn.
    void Start() override;

    // Record a pawn's arrival and lay the square out 0.25 s later.
    void AddPawnToPoint(Pawn* pawn);
    // Record a pawn's departure and lay the rest out at once.
    void RemovePawnFromPoint(Pawn* pawn);
    // Whether some pawn on the square has the given pawn's seat colour.
    bool CheckForUinquePlayer(Pawn* pawn) const;
    // How many pawns on the square belong to the given pawn's seat.
    int TypeCountInPoint(Pawn* pawn) const;
    // Lay out every pawn on the square; a lone pawn is left as it is.
    void FitPawnsInPoint();
    // Lay out every pawn but the current seat's chosen one, a lone pawn included.
    void AfterSelectFitInPoint();

    // Seconds from an arrival to its layout.
    static constexpr float FitDelay = 0.25f;
    // Seconds from start to the lookup of firstpawn.
    static constexpr float FirstPawnDelay = 0.5f;

private:
    void Fit(bool skipLonePawn, const Pawn* skip);
};

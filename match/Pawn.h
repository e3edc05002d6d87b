#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/ParticleEffect.h"
#include "platform/engine/Routine.h"

class MatchSound;
class GameManger;
class Object;
class Player;
class Point;

// A pawn: its place on its seat's route, the rules of its next move, its walk square by
// square, its landing (capture, safe square, finish) and its walk back to base when captured.
class Pawn : public Behaviour {
public:
    // Ordinary marker: the pawn may move now.
    Object* highlight = nullptr;
    // Marker shown instead for a move that finishes or enters the home column.
    Object* uniqueHiglight = nullptr;
    // The point the pawn walks towards, one square at a time (an object of its own).
    Object* movePoint = nullptr;
    // The pawn's own spot in its seat's base.
    Object* homePoint = nullptr;
    // Owning seat.
    Player* player = nullptr;
    // Rest size: the x of the local scale at start.
    float player_original_scale = 1;
    // Index of the next square to hop to; start_index + 1 after a move, 0 in the base.
    int nextWaypointIndex = 0;
    // The pawn's square as an index into its seat's waypoints; -1 in the base.
    int start_index = -1;
    // The pawn is in the base.
    bool isDead = true;
    // Hop latch: a new hop may start although the pawn is not on its marker.
    bool canMove = true;
    // The computer's score class for this move; 0 best, 7 worst.
    int priority = 0;
    // The seat colour's hop effect.
    ParticleEffect moveEffect;
    // The match manager.
    GameManger* gameManager = nullptr;
    // The match's sound player (the audio manager, once it has registered).
    Handle<MatchSound> audioManager;

    // Takes the rest size, the managers and the hop effect.
    void Start() override;
    // A human seat's choice of this pawn.
    void OnTap() override;
    // Whether a tap would choose this pawn now.
    bool AcceptsTap() const override;
    // Hand the choice of this pawn to the rules and start playing it back (its walk, a pawn
    // brought out, its voice lines); false when the rules refuse it.
    bool Chosen();

    // Whether the pawn may move with the current die value.
    bool HasLegalMove() const;
    // Whether the move crosses from the ring into the home column.
    bool CanEnterHome() const;
    // Whether the move ends exactly on the finishing square.
    bool CanWin() const;
    // Whether the target square is unsafe and held by another seat.
    bool CanKill() const;
    // Whether the target square is safe.
    bool CanEnterSafe() const;
    // Whether the pawn stands on the last 13 squares of its lap.
    bool IsCloseToHome() const;
    // Whether the 7 squares ahead are empty.
    bool RoadSafeFront() const;
    // Whether the 7 squares behind are empty.
    bool RoadSafeBack() const;

    // Advance the walk by one frame; runs the landing when the last hop starts.
    void Move();
    // The walk of a captured pawn back to its base.
    Routine Die();

    // Whether the pawn is finished: off both lists of its seat and not in the base.
    bool IsFinished() const;
    // Whether the pawn stands on its marker.
    bool OnMarker() const;
    // The square at entry i of the seat's route, or nullptr.
    Point* PointAt(int i) const;
    // Length of the seat's route.
    int RouteLength() const;

    // Seconds of one hop.
    static constexpr float HopSeconds = 0.25f;
    // Milliseconds the phone buzzes on a capture (with vibration on).
    static constexpr int CaptureBuzz = 120;
    // Scale target of the hop's punch.
    static constexpr float HopPunchScale = 0.1846524f;
    // Speed of a captured pawn along the squares, and on its last leg into the base.
    static constexpr float ReturnSpeed = 20.0f;
    static constexpr float ReturnLastLegSpeed = 5.0f;

private:
    void StartHop();
    void Land();
    void SetTappable(bool on);
    static Routine Return(Handle<Pawn> self);
};

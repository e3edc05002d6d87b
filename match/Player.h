#pragma once

#include <string>
#include <vector>

#include "match/PlayersColors.h"
#include "match/State.h"
#include "match/rules/ComputerLevel.h"
#include "match/rules/SeatStats.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Math.h"

class Dice;
class Object;
class Pawn;
class SpriteRenderer;

// A seat: its pawns in the base and on the track, its route, its phase within the turn, the
// markers of a human seat and the computer's choice of a pawn.
class Player : public Behaviour {
public:
    // Shown only while it is this seat's turn.
    Object* turn_indicator = nullptr;
    // The seat's portrait on the board.
    SpriteRenderer* image = nullptr;
    // The seat's rank badge, shown when it finishes.
    SpriteRenderer* rankIcon = nullptr;
    // When false the seat's character voice lines are not played.
    bool notMute = true;
    // Computer seat.
    bool isAi = false;
    // How the computer chooses for the seat (a computer seat only).
    rules::ComputerLevel level = rules::ComputerLevel::Classic;
    // The seat's colour.
    PlayersColors player_color = PlayersColors::Red;
    // The seat's character key: selects its voice set and its portrait on the results panel.
    std::string player_name;
    // Kept with the seat; not read.
    bool is_safe = true;
    // The seat's phase.
    State state = State::Idle;
    // When the current move ends the seat rolls again.
    bool hasNextTurn = false;
    // Pawns in the base (the scene lists every pawn here).
    std::vector<Pawn*> deadPawns;
    // Pawns on the track.
    std::vector<Pawn*> alivePawns;
    // The pawn chosen to move this turn; empty between moves.
    Pawn* selected_pawn = nullptr;
    // Direction in which this seat's pawns are pushed on a shared square; set from the colour.
    Vec3 pawnsOffset;
    // The seat's route: entry 0 the entry square, the last six the home column; each entry
    // carries a Point.
    std::vector<Object*> waypoints;

    // What the seat has done in the match so far.
    SeatStats stats;
    // Every pawn of the seat, taken from deadPawns at start.
    std::vector<Pawn*> pawns;

    // Sets pawnsOffset from the colour and records the seat's pawns.
    void Start() override;
    // The per-frame step: walk the chosen pawn, or let the computer choose.
    void Update() override;

    // The computer's choice of a pawn by class order (nothing for a human seat).
    void SelectPawn();
    // Whether some pawn on the track may move with the current die value.
    bool PlayerHasLegalMoves() const;
    // Show the markers on the movable pawns on the track (human seats).
    void HighlightAlivePawns();
    // Show the markers on the pawns in the base (human seats).
    void HightLightDeadPawns();
    // Hide every marker of the seat and lay its pawns' squares out again (human seats).
    void StopHighlight();
    // Take the seat out of the match: hide its pawns, leave players, show the blank portrait.
    void RemovePlayer();

    // Pawns brought home so far.
    int FinishedPawns() const;
    // The seat's number in the match's seating order, or -1.
    int SeatNumber() const;
    // The seat's die among its children, or nullptr.
    Dice* GetDice() const;
    // The pawn's place in the colour's corner of a shared square.
    static Vec3 OffsetFor(PlayersColors color);
};

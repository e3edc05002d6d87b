#pragma once

#include <optional>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Sprite.h"

class MatchSound;
class GameManger;
class Player;
class SpriteRenderer;

// A seat's die: a tap starts a roll for the seat whose turn it is; the roll shows eleven
// random faces, applies the six guarantee and decides what the seat does with the value.
class Dice : public Behaviour {
public:
    // The seat this die belongs to.
    Player* player = nullptr;
    // Face pictures (entry k shows face k+1), copied from the match manager at start.
    std::vector<SpritePtr> diceSides;
    // Shows the current face (the die's own renderer).
    SpriteRenderer* rend = nullptr;
    // The match manager.
    GameManger* gameManger = nullptr;
    // The match's sound player (the audio manager, once it has registered).
    Handle<MatchSound> audioManager;
    // Rolls without a six after which a six is forced.
    int SixMax = 3;
    // Rolls left before a six is forced.
    int sixCounter = 3;

    // Takes the managers, the renderer and the faces, and shows the six.
    void Start() override;
    // A tap rolls when the match runs, the die is free and it is this seat's turn.
    void OnTap() override;
    // Whether a tap would start a roll now.
    bool AcceptsTap() const override;

    // A new roll routine for this die; it ends quietly if the die is destroyed meanwhile.
    Routine RollTheDice();
    // The same for a roll decided elsewhere (an online room's reveals): the die tumbles and
    // lands on `drawn`, and a six that brings a pawn out brings out the `pick`-th; nothing is
    // drawn from the game's random generator.
    Routine RollTheDice(int drawn, int pick);
    // Play back what the roll did, as the rules decided it: a pawn brought out and walking,
    // the only move walking, the seat choosing (markers and "Six" for a human seat), or the
    // turn handed on when the roll cannot be used.
    void RollOutcome();
    // Show face index f (0..5).
    void ShowFace(int f);

    // Seconds between two faces of a roll.
    static constexpr double FaceSeconds = 0.05;
    // Faces shown by one roll.
    static constexpr int FacesPerRoll = 11;
    // Milliseconds the phone buzzes on a six (with vibration on).
    static constexpr int SixBuzz = 60;

private:
    // A roll's face and pick given beforehand.
    struct Given {
        int drawn = 1;
        int pick = 0;
    };
    static Routine Roll(Handle<Dice> die, std::optional<Given> given);
    void StartSwell();
};

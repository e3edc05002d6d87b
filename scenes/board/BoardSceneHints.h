#pragma once

#include <array>
#include <string>

#include "platform/engine/Behaviour.h"

class Object;
class TextLabel;

// Short hints for a new player, at the moments they apply: "Tap the die", "A six brings a
// pawn out", "Tap a marked pawn", "Stars are safe". Each shows at most twice, counted in the
// settings under "HintsShown" (two bits a hint), and none once a match has been played to its
// end. Only human seats get them; the match goes on exactly as without.
class BoardSceneHints : public Behaviour {
public:
    // The card that shows a hint and its line.
    Object* card = nullptr;
    TextLabel* label = nullptr;

    // The settings key of the counts.
    static constexpr const char* SettingsKey = "HintsShown";
    // Times each hint shows at most.
    static constexpr int MostShown = 2;
    // Seconds a hint stays.
    static constexpr double ShownSeconds = 2.5;
    // The hints, in the order of their counts.
    static constexpr std::array<const char*, 4> Lines = {"Tap the die", "A six brings a pawn out",
                                                         "Tap a marked pawn", "Stars are safe"};

    void Update() override;

private:
    enum Hint { TapDie, SixBringsOut, TapPawn, StarsSafe };
    // Shows the hint if it has shown fewer than MostShown times; false when it may not.
    bool Offer(Hint hint);
    int Count(int counts, Hint hint) const { return (counts >> (2 * hint)) & 3; }

    double shownAt = -1;
    // What was offered for the turn it is now (a hint shows once a moment).
    int turnSeen = -1;
    bool dieOffered = false;
    bool pawnOffered = false;
    bool sixOffered = false;
    bool starOffered = false;
    bool ended = false;
};

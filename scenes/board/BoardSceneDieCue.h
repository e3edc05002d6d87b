#pragma once

#include "platform/engine/Behaviour.h"

class Object;
class Player;

// How a seat's die speaks to the players: only the die of the seat to move looks live (the
// others are dimmed, whatever face they still show); a human seat's die glows while it waits
// for the tap; and a roll that leaves no legal move shows a short "no move" notice over the
// die. It only looks at the match; the turn goes on exactly as the rules pass it.
class BoardSceneDieCue : public Behaviour {
public:
    // The seat the die belongs to.
    Player* seat = nullptr;
    // The glow behind the die.
    Object* glow = nullptr;
    // The "no move" notice.
    Object* notice = nullptr;

    // Seconds the notice stays, the last of them fading out.
    static constexpr double NoticeSeconds = 1.2;
    static constexpr double NoticeFadeSeconds = 0.4;
    // Tint of a die whose seat is not to move.
    static constexpr float DimShade = 0.55f;
    static constexpr float DimAlpha = 0.6f;

    // Whether it is this seat's turn in a match that runs.
    bool InPlay() const;
    // Whether a human seat's die waits for its tap.
    bool WaitsForTap() const;

    // Takes the seat's count of turns without a move as it stands.
    void Start() override;
    // Take the count as it stands now, with no notice for it (a match put back by a resume).
    void TakeCount();
    // Sets the tint, the glow and the notice for this frame.
    void LayOut() override;

private:
    void ShowNotice(float alpha);

    int turnsSeen = 0;
    double noticeAt = -1;
};

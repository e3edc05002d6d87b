#pragma once

#include "platform/engine/Behaviour.h"
#include "platform/engine/KeptComponent.h"

class GameManger;
class Object;
class Player;
class SpriteRenderer;

// How a seat's die speaks to the players: only the die of the seat to move looks live (the
// others are dimmed, whatever face they still show); a human seat's die glows while it waits
// for the tap; and a roll that leaves no legal move shows a short "no move" notice over the
// die. It only looks at the match; the turn goes on exactly as the rules pass it. The glow and
// the notice are the cue's own: it changes them only when what they show changes.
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
    // InPlay and WaitsForTap for the given live manager (nullptr: none).
    bool InPlay(const GameManger* manager) const;
    bool WaitsForTap(const GameManger* manager, bool inPlay) const;
    void ShowGlow(bool shown);
    void ShowNotice(float alpha);

    int turnsSeen = 0;
    double noticeAt = -1;
    // What the glow and the notice were last set to (-1: not set yet).
    int glowShown = -1;
    float noticeAlpha = -1;
    KeptComponent<SpriteRenderer> face;
    KeptComponent<SpriteRenderer> noticePicture;
};

#pragma once

#include <memory>
#include <string>
#include <vector>

#include "match/rules/HouseRules.h"
#include "scenes/ManagerObjects.h"
#include "scenes/board/BoardSceneSeats.h"

class Object;
class Player;
class Scene;

// What a board scene opened from the command line starts with.
struct BoardSceneOptions {
    // The seats of a match started straight on the board (no main menu before it).
    std::vector<SeatChoice> seats;
    // File the match report goes to when the match ends; empty for none.
    std::string report;
    // Resume the match saved in the data folder instead of starting one.
    bool resume = false;
    // Save the match at every rest, so that a killed app can resume it.
    bool keepMatch = true;
    // The house rules of the match started on the board.
    rules::HouseRules rules = {};
};

// Builds the board scene "BoardScene" from the board layout and the game data.
//
// Object names a script can tap or check (C is Red, Green, Blue or Yellow):
//   "Dice-C"            the seat's die (a child of "Seat-C")
//   "Pawn-C-0".."-3"    the seat's pawns; "Pawn-C-i-Mark" and "Pawn-C-i-Special" their markers
//   "Talk-C"            the seat's voice toggle ("Talk-C-On" / "Talk-C-Off" its indicators)
//   "Portrait-C", "Turn-C", "Rank-C"   the seat's portrait, turn indicator and rank badge
//   "Name-C"            the seat's character name beside its portrait
//   "Square-ID"         a board square (ID as in the board file, e.g. "r0", "red_finish")
//   "Pause"             the pause button (tag "pause"); the back key does the same
//   "PausePanel"        the pause panel: "PauseVolume" and "PauseMusic" (sliders),
//                       "PauseBoard-0".. (the board chosen), "PauseResume", "PauseClose",
//                       "PauseRestart", "PauseMainMenu"
//   "ResultsPanel"      the results panel (first child of "GameOver", tag "gameover"), with
//                       slots "RankSlot-1".."RankSlot-4" (tag "rank"), each with
//                       "RankSlot-k-Portrait", "RankSlot-k-Name" and "RankSlot-k-Badge", and
//                       the buttons "ResultsRestart" and "ResultsMainMenu"
//   "Dice-C-NoMoveCard" why a roll gave no move ("Dice-C-NoMoveText"), over the seat's base
//   "CapturedPop"       "Captured!" over the square of a capture
//   "HintCard"          a new player's hint ("HintText")
//   "WinBanner"         a human seat's finish (scenes/WinBanner.h), with "WinBannerSeeResults"
//                       and "WinBannerWatch" when only computer seats are left racing
//   "PauseHowToPlay"    opens "HowToPlay" over the pause panel
//   "ResultsDiceCheck"  an online room's dice check on the results panel
//   "ResultsWinner"     the winner's line on the results panel; "RankSlot-k-Human" marks a
//                       human seat's row
//   "Board"             the board picture (tag "board")
//   "Outline"           the play area the camera keeps on screen (drawn invisibly)
class BoardScene {
public:
    // The scene's name.
    static constexpr const char* sceneName = "BoardScene";

    // Fill a fresh scene with the board, its seats, the panels and the managers. When no match
    // manager lives yet (the scene opened first), the scene starts its own match from
    // options.seats, or resumes the saved one with options.resume.
    static void Build(Scene& scene, const std::shared_ptr<const SceneData>& data,
                      const BoardSceneOptions& options);

    // The pack's pictures the build shows (decoded ahead of a background load).
    static std::vector<std::string> Pictures(const SceneData& data);

    // Width of a pawn's move marker at the pawn's rest size, in world units (a square is 0.6).
    static constexpr float markerSize = 0.74f;
    // Full size of the play area (board, portraits, dice) in world units.
    static constexpr float playWidth = 9.3f;
    static constexpr float playHeight = 13.9f;
};

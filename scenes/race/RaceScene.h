#pragma once

#include <array>
#include <memory>
#include <string>

#include "pack/RaceLayoutFile.h"
#include "scenes/ManagerObjects.h"

class Scene;

// Builds the race scene "Race": two players race their tokens along a track of waypoints,
// taking turns to throw one die.
//
// Object names a script can tap or check:
//   "Player1", "Player2"                  the tokens
//   "Player1MoveText", "Player2MoveText"  the turn indicators
//   "RaceDice"                            the die (takes a tap only when a throw may start)
//   "WhoWinsText"                         the winner, on "WinCard" with "Replay"
//   "Back"                                back to the main menu (Escape too)
//   "WinBanner"                           the winner's character, with confetti
//   "Track", "Outline"                    the track picture; the area the camera keeps on screen
class RaceScene {
public:
    // The scene's name.
    static constexpr const char* sceneName = "Race";

    // Fill a fresh scene with the track, the tokens, the die, the texts and the controls.
    static void Build(Scene& scene, const std::shared_ptr<const SceneData>& data,
                      const std::shared_ptr<const RaceLayout>& race);

    // The characters of the next races, by key (the first two seats of the main menu); an
    // empty or unknown key takes the pack's first characters.
    static void ChooseCharacters(const std::string& first, const std::string& second);
    // The keys the race is run with, as the pack knows them.
    static std::array<std::string, 2> Characters(const SceneData& data);

    // The play area in world units: 9 x 16, the interface canvas's shape, so that the world
    // and the canvas scale alike at any screen shape (60 canvas units a world unit).
    static constexpr float playWidth = 9;
    static constexpr float playHeight = 16;
};

#pragma once

#include <vector>

#include "match/MatchSeating.h"
#include "platform/engine/Handle.h"

class GameManger;
class ImageWidget;
class Object;
class SliderWidget;

// The board scene's in-match menu: pause and resume with the two sound sliders, restart with
// the same choices and the way back to the main menu, each way out after a full-screen advert
// when one is loaded. Holds the scene's seats in seating order (the first load takes them) and
// shows, among its own board objects, the board chosen in the main menu. Showing and hiding
// the panels is left to the scene's controls.
class EndMenu : public MatchSeating {
public:
    // The live in-match menu of the board scene.
    static inline Handle<EndMenu> instance;

    // The menu's board objects, one per board of the main menu's carousel, in its order.
    std::vector<Object*> AllBoards;
    // The menu's board picture widget.
    ImageWidget* board = nullptr;
    // Sound-effects volume.
    SliderWidget* volume = nullptr;
    // Music volume.
    SliderWidget* music = nullptr;
    // The match manager, taken when the menu first starts.
    Handle<GameManger> gameManger;

    // Claims the single instance (a second menu removes itself).
    void Awake() override;
    // Takes the match manager and shows the board object of the chosen board.
    void Start() override;
    // Gives up the instance.
    void OnDestroy() override;

    // Show the stored volumes on the sliders, play at them, and stop game time.
    void PauseGame();
    // Store the sliders' values and let game time run again.
    void ResumeGame();
    // Play the match again with the same choices, after an advert if one is loaded.
    void Restart();
    // Go back to the main menu, after an advert if one is loaded.
    void BackToMain();
    // Show the stored volumes on the sliders.
    void InitialVandM();
    // Store the sliders' values as the volumes.
    void SetVolumeAndMusic();
    // The effects channel plays at v from now on.
    void ChangeVolume(float v);
    // The music channel plays at v from now on.
    void CHangeMusic(float v);

private:
    // Stop the match and go on as isRestart says, after the full-screen advert if one is
    // loaded (the advertising layer goes on then).
    static void LeaveAfterAdvert(GameManger& manager);
};

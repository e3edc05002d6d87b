#pragma once

#include <string>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Handle.h"

class GameManger;
class ImageWidget;
class Object;
class SliderWidget;
class SwitchWidget;
class TextLabel;
class UIPlayer;

// The controller of the main menu: which seats take part (two to four), human or computer for
// each, a character for each (each at most once) and the board. The characters not held by
// another seat form the pool that the carousel runs over; the current seat's own character is
// in the pool at the carousel's position. Its methods are written by concern: the carousel and
// the current seat (MainMenu.cpp), the seats' on/off and kind (MainMenuSeats.cpp) and the
// other controls (MainMenuControls.cpp).
class MainMenu : public Behaviour {
public:
    // The live main menu.
    static inline Handle<MainMenu> instance;

    // The four seat widgets in seat order; widget i belongs to the board's seat i.
    std::vector<UIPlayer*> uIPlayers;
    // The seat being edited.
    UIPlayer* currentPlayer = nullptr;
    // Middle of the character carousel: the current seat's portrait.
    ImageWidget* midImage = nullptr;
    // Preview of the pool entry before the middle one; its parent object is its holder.
    ImageWidget* leftImage = nullptr;
    // Preview of the pool entry after the middle one; its parent object is its holder.
    ImageWidget* rightImage = nullptr;
    // The name picture of the middle character.
    ImageWidget* midName = nullptr;
    // The display name of the middle character; its object carries a right-to-left shaper.
    TextLabel* midText = nullptr;
    // Shows the current seat's frame picture.
    ImageWidget* highlight = nullptr;
    // The human switch.
    SwitchWidget* player = nullptr;
    // The computer switch.
    SwitchWidget* ai = nullptr;
    // The board objects of the board carousel.
    std::vector<Object*> allBoardsObj;
    // The board picture widget; its picture is the board the match is played on.
    ImageWidget* board = nullptr;
    // Sound-effects volume.
    SliderWidget* volume = nullptr;
    // Music volume.
    SliderWidget* music = nullptr;
    // The match manager, taken when the menu first starts.
    Handle<GameManger> gameManger;

    // The single-instance rule (a second menu removes itself).
    void Awake() override;
    // Takes the match manager, sets the menu up, shows the carried board and the stored sound
    // values (and plays at them).
    void Start() override;
    // Gives up the instance.
    void OnDestroy() override;

    // Set the menu up: every character in the pool, seat k with character k, seat 0 current.
    void InitMenu();
    // The first selection of a seat (InitMenu selects seat 0 with it).
    void FirstSelect(int index);
    // Make a seat that is on the current seat; its character goes to the end of the pool.
    void SelectPlayer(int index);
    // Give a seat's character back to the pool and move the current mark off it if needed.
    void DeSelectPlayer(int index);
    // Step the current seat's character along the pool by -1 or +1; no wrap at either end.
    void ChangePlayerImage(int direction);

    // Turn a seat on (at most four): it keeps its kind and becomes current.
    void ToggleOn(int index);
    // Turn a seat off (at least two stay on).
    void ToggleOff(int index);
    // Flip a seat on or off in the counts alone: no limit, portrait, pool or selection.
    void ToggleONOF(int index);
    // The current seat becomes human (the human switch).
    void TogglePlayer();
    // The current seat becomes a computer seat (the computer switch).
    void ToggleAI();
    // Step a computer seat's level: Easy, Classic, Strong, then Easy again.
    void StepLevel(int index);
    // Start the current seat's endless pulse.
    void AnimateCurrentPlayer();
    // End the current seat's pulse, back at unit scale.
    void StopAnimatingcurrentPlayer();
    // Show the current seat's kind on the two switches without acting on them; the scene's
    // switches call it after their action so that the pair always shows the seat's kind.
    void ShowKind();

    // Show a character's display name in midText through its shaper.
    void SelectCharcaterName(const std::string& englishName);
    // Write a character's display name into midText directly.
    void FirstSelectCharcaterName(const std::string& englishName);

    // Hand the seat widgets to the match manager.
    void CarryOnInfo();
    // Hand the board objects to the match manager.
    void CarryBoardInfo();
    // Start the match.
    void StartGAme();
    // Show the board at the match manager's board_index; the board widget takes its picture.
    void ChangeBoard();
    // Step the board carousel by -1 or +1 (it wraps).
    void ChangeBoardDirection(int d);
    // Open a web address in the browser; an empty one does nothing.
    void GoToWebPage(const std::string& url);
    // Close the app.
    void ExitGame();
    // Quick start against the computer: the first seat human, the other three on and played by
    // the computer, through the seat operations above; the first seat is current after.
    void PlayTheComputer();

    // Show the stored volume and music on the sliders.
    void InitialVandM();
    // Store the sliders' values.
    void SetVolumeAndMusic();
    // The effects channel plays at v from now on.
    void ChangeVolume(float v);
    // The music channel plays at v from now on.
    void CHangeMusic(float v);

private:
    // The seat widget at a position, or nullptr when there is none.
    UIPlayer* Seat(int index) const;
    // Seats that are on, from the counts.
    int SeatsOn() const;
    // Whether a seat shows the empty portrait.
    bool ShowsBlank(const UIPlayer& seat) const;
    // Show or hide a preview's holder.
    static void ShowHolder(ImageWidget* preview, bool shown);
    // Show pool entry k in the middle (portrait, name picture) and give it to the current seat.
    void ShowMiddle(std::size_t k);
    // The previews around pool position k.
    void ShowPreviews(std::size_t k);
    // Append a seat's portrait and name picture to the pool.
    void AddToPool(const UIPlayer& seat);
};

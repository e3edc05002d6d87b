#pragma once

#include <memory>
#include <vector>

#include "platform/engine/Behaviour.h"
#include "platform/engine/Routine.h"

class BoardSceneAnchor;
class Object;
class Player;
class Scene;
class TextLabel;
struct SceneData;

// Plays an online room's match on the board: the seats are the room's, every action the room
// applied is played back as a local one would be (the die lands on the face the reveals
// gave, the chosen pawn walks), a tap on this device's seat goes to the room, the seat to
// move sees its last ten seconds counted down, and a back end that is gone is said once
// before the way back to the menu.
class BoardSceneOnline : public Behaviour {
public:
    // The board's seats in seating order (the room's seat s is seats[s]).
    std::vector<Player*> seats;
    std::shared_ptr<const SceneData> data;
    // The countdown over the seat to move, and the card that tells of trouble.
    TextLabel* countdown = nullptr;
    BoardSceneAnchor* countdownPlace = nullptr;
    Object* troubleCard = nullptr;
    TextLabel* troubleText = nullptr;

    // Add the online match's objects to a board scene: "RoomCountdown" over the die of the
    // seat to move, "RoomTroubleCard" with "RoomTroubleText" and "RoomTroubleMenu".
    static void Build(Scene& scene, const std::shared_ptr<const SceneData>& data,
                      const std::vector<Player*>& seats);

    // Sets the seats up once they have run their own start steps.
    void Start() override;
    // Plays back what the room applied, keeps the countdown and watches for trouble.
    void Update() override;

    // Actions the board may fall behind the room before it shows the match as it stands
    // instead of playing each back.
    static constexpr std::size_t LagLimit = 6;
    // Seconds the board may wait to play the room's next action before it shows the room's
    // match as it stands (longer than any walk home of captured pawns).
    static constexpr int StuckSeconds = 10;
    // Seconds of a turn the countdown shows.
    static constexpr int CountdownSeconds = 10;
    // Seconds the trouble card shows before the menu comes back by itself.
    static constexpr float TroubleSeconds = 4;

    // The dice check of the results panel, in the player's language.
    static std::string DiceCheckText(int verified, const std::vector<std::string>& faults);

private:
    Routine SetUp();
    // Put the room's match as it stands on the board (the first look, or a rejoin).
    void Catch();
    // Play back the oldest action waiting, when the board is ready for it; true if it did.
    bool PlayNext();
    void Countdown();
    void Trouble();

    bool ready = false;
    // Game seconds the board has waited to play the room's next action.
    double waiting = 0;
    bool caught = false;
    bool troubled = false;
    bool ended = false;
};

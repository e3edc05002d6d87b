#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "match/room/RoomDocuments.h"
#include "platform/engine/Behaviour.h"

class ButtonWidget;
class ImageWidget;
struct SceneData;
class Object;
class TextLabel;

// The room screen's behaviour: make a room or join one by its code (typed on its pad of the
// code's letters), then the room as devices take its seats; the room's maker sets the seats
// left open to the computer or off and starts it, and every device goes to the board.
class RoomScreen : public Behaviour {
public:
    // The three pages: make or join, the code pad, the room.
    Object* choosePage = nullptr;
    Object* joinPage = nullptr;
    Object* lobbyPage = nullptr;
    // The code typed so far, and the room's code in large letters.
    TextLabel* typed = nullptr;
    TextLabel* code = nullptr;
    // A seat's line, and the control that sets an open seat (the maker's device only).
    std::array<TextLabel*, 4> seatLines{};
    std::array<ButtonWidget*, 4> seatKinds{};
    // The portrait of the character a seat plays.
    std::array<ImageWidget*, 4> seatPortraits{};
    // The pack's data, for the portraits.
    std::shared_ptr<const SceneData> data;
    ButtonWidget* start = nullptr;
    ButtonWidget* rejoin = nullptr;
    // What is going on, or what went wrong.
    TextLabel* status = nullptr;

    // Acts on what the command line asked for, and offers the room last played.
    void Start() override;
    // Follows the room: its seats, its start, its trouble.
    void Update() override;

    // The controls' work.
    void Create();
    void ShowPad();
    void Type(char letter);
    void Erase();
    void Join();
    void Rejoin();
    void ToggleSeat(int seat);
    void StartRoom();
    void Back();

private:
    void Show(Object* page);
    void ShowLobby();
    void ShowTyped();
    std::string Character() const;

    std::string entered;
    // The maker's choice for each seat left open: true for the computer.
    std::array<bool, 4> computer{true, true, true, true};
    bool boardAsked = false;
    // The room and choices the page shows.
    std::optional<room::Room> shown;
    std::array<bool, 4> shownChoices{};
    int seenStage = -1;
};

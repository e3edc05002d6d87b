/*
 * Runs the room screen of online play, showing one of three pages at a time. Start picks the first
 * page and carries out a room request from the command line. After that the controls either edit
 * state held here, the typed code in entered and the seat choices in computer, or pass a request
 * to OnlineRoom without waiting for its result. Update reads OnlineRoom's stage each frame and
 * turns its changes into pages and status text, and ShowLobby redraws the seats from the room
 * OnlineRoom holds.
 */
#include "scenes/room/RoomScreen.h"

#include "match/CharacterNames.h"
#include "match/GameManger.h"
#include "match/online/OnlineRoom.h"
#include "match/room/RoomCode.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"
#include "scenes/ManagerObjects.h"

namespace {

// The characters of the pack, for a device that came to the room without a menu choice.
constexpr const char* DefaultCharacter = "tovrine";

// The text sits on a child object of the button, so each direct child with a label gets it; deeper
// ones are not searched.
void SetCaption(ButtonWidget* button, const std::string& text) {
    if (!button) {
        return;
    }
    for (Object* child : button->Owner()->Children()) {
        if (auto* label = child->GetComponent<TextLabel>()) {
            label->text = text;
        }
    }
}

}  // namespace

void RoomScreen::Start() {
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    const std::string last = room.LastRoom();
    if (rejoin) {
        rejoin->Owner()->SetActive(!last.empty());
        SetCaption(rejoin, Tr("Rejoin {code}", {{"code", last}}));
    }
    Show(choosePage);
    // The command line's room, once: a return to this screen asks again.
    const std::string asked = room.launch.room;
    room.launch.room.clear();
    if (asked == "new") {
        Create();
    } else if (!asked.empty()) {
        entered = asked;
        Join();
    } else if (room.GetStage() == OnlineRoom::Stage::Lobby) {
        ShowLobby();
    }
}

std::string RoomScreen::Character() const {
    const OnlineRoom& room = OnlineRoom::Of(GetEngine());
    return room.launch.character.empty() ? DefaultCharacter : room.launch.character;
}

void RoomScreen::Show(Object* page) {
    for (Object* each : {choosePage, joinPage, lobbyPage}) {
        if (each) {
            each->SetActive(each == page);
        }
    }
}

void RoomScreen::Create() {
    OnlineRoom::Of(GetEngine()).Create(Character());
}

void RoomScreen::ShowPad() {
    entered.clear();
    ShowTyped();
    Show(joinPage);
}

void RoomScreen::Type(char letter) {
    if (entered.size() < static_cast<std::size_t>(room::RoomCodeLength)) {
        entered += letter;
    }
    ShowTyped();
}

void RoomScreen::Erase() {
    if (!entered.empty()) {
        entered.pop_back();
    }
    ShowTyped();
}

void RoomScreen::ShowTyped() {
    if (typed) {
        // Underscores fill the places still empty: with a code length of six, two letters typed
        // are followed by four underscores. Type stops at the full length, so the unsigned
        // subtraction does not wrap for a typed code.
        typed->text = entered + std::string(room::RoomCodeLength - entered.size(), '_');
    }
}

void RoomScreen::Join() {
    const std::string code = room::ReadRoomCode(entered);
    if (code.empty()) {
        if (status) {
            status->text = Tr("A room code has six letters and digits.");
        }
        return;
    }
    OnlineRoom::Of(GetEngine()).Join(code, Character());
}

void RoomScreen::Rejoin() {
    entered = OnlineRoom::Of(GetEngine()).LastRoom();
    Join();
}

// Seats count from 0 here, as indexes into computer. The choice stays on this device until
// StartRoom sends it.
void RoomScreen::ToggleSeat(int seat) {
    computer[static_cast<std::size_t>(seat)] = !computer[static_cast<std::size_t>(seat)];
    ShowLobby();
}

void RoomScreen::StartRoom() {
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    const room::Room* lobby = room.Lobby();
    if (!lobby || !room.Owner()) {
        return;
    }
    // One entry for each open seat, in seat order, not one for each seat. With seats human, open,
    // human, open and choices true for seat 1 and false for seat 3, the list is "computer", "off".
    std::vector<std::string> open;
    for (std::size_t s = 0; s < lobby->seats.size(); ++s) {
        if (lobby->seats[s].kind == "open") {
            open.push_back(computer[s] ? "computer" : "off");
        }
    }
    if (start) {
        // Turned off before the request goes out, so a second tap does not send it again; it stays
        // off until ShowLobby next sets it.
        start->interactable = false;
    }
    room.Start(open);
}

void RoomScreen::Back() {
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    room.Leave();
    room.Forget();
    GetEngine().LoadScene(GameManger::mainMenuScene);
}

void RoomScreen::ShowLobby() {
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    const room::Room* lobby = room.Lobby();
    if (!lobby) {
        return;
    }
    Show(lobbyPage);
    if (code) {
        code->text = lobby->code;
    }
    // Counts humans, computers and the open seats whose choice is the computer. A maker alone with
    // three open seats left at their default makes 4, so the room can start; with all three set to
    // off it makes 1 and it cannot.
    int inPlay = 0;
    for (std::size_t s = 0; s < seatLines.size() && s < lobby->seats.size(); ++s) {
        const room::RoomSeat& seat = lobby->seats[s];
        const bool open = seat.kind == "open";
        std::string line;
        if (seat.kind == "human") {
            const std::string name =
                CharacterNames::DisplayName(seat.character).value_or(seat.character);
            line = static_cast<int>(s) == room.Seat() ? Tr("{name} (you)", {{"name", name}}) : name;
            ++inPlay;
        } else if (open) {
            line = Tr("Waiting for a player");
            inPlay += computer[s] ? 1 : 0;
        } else {
            line = seat.kind == "computer" ? Tr("Computer") : Tr("Off");
            inPlay += seat.kind == "computer" ? 1 : 0;
        }
        if (seatLines[s]) {
            seatLines[s]->text = line;
        }
        if (ImageWidget* portrait = seatPortraits[s]) {
            // Null without pack data, for a seat with no character and when FindCharacter finds
            // none; the portrait is then hidden, so it does not go on showing an earlier player's
            // picture.
            const CharacterData* character = data && !seat.character.empty()
                                                 ? data->game.FindCharacter(seat.character)
                                                 : nullptr;
            portrait->Owner()->SetActive(character != nullptr);
            if (character) {
                portrait->sprite = GetEngine().GetAssets().LoadSprite(character->portrait, 256);
            }
        }
        if (ButtonWidget* kind = seatKinds[s]) {
            kind->Owner()->SetActive(open && room.Owner());
            SetCaption(kind, computer[s] ? Tr("Computer") : Tr("Off"));
        }
    }
    if (start) {
        start->Owner()->SetActive(room.Owner());
        start->interactable = inPlay >= 2 && lobby->state == "open";
    }
    if (status && room.GetStage() == OnlineRoom::Stage::Lobby) {
        status->text = room.Owner() ? Tr("Read the code out to your friends.")
                                    : Tr("Waiting for the room's maker to start.");
    }
}

[[gnu::hot]] void RoomScreen::Update() {
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    // The keyboard types into the code pad too: its letters, the key that takes one back,
    // and Enter to join.
    if (joinPage && joinPage->ActiveSelf()) {
        const std::string alphabet = room::RoomCodeAlphabet;
        for (const char typed : GetEngine().GetInput().Typed()) {
            if (typed == '\b') {
                Erase();
            } else if (typed == '\n') {
                Join();
            } else if (alphabet.find(typed) != std::string::npos) {
                Type(typed);
            }
        }
    }
    const int stage = static_cast<int>(room.GetStage());
    // Compared before seenStage is overwritten, so a stage counts as changed for one frame. Failed
    // therefore opens the choose page once; done each frame, it would close the code pad as soon
    // as the player opened it again.
    const bool changed = stage != seenStage;
    seenStage = stage;
    switch (room.GetStage()) {
        case OnlineRoom::Stage::None:
            break;
        case OnlineRoom::Stage::Connecting:
            if (changed && status) {
                status->text = Tr("Connecting...");
            }
            break;
        case OnlineRoom::Stage::Failed:
            if (changed && status) {
                status->text = Tr(room.trouble);
            }
            if (changed) {
                Show(choosePage);
            }
            break;
        case OnlineRoom::Stage::Lobby:
            // Written again only when the room or the maker's choices changed.
            if (const room::Room* lobby = room.Lobby();
                lobby && (changed || !shown || *lobby != *shown || computer != shownChoices)) {
                // Kept as copies, since the next frame compares contents; a pointer to the room
                // would show no difference if OnlineRoom changed it in place.
                shown = *lobby;
                shownChoices = computer;
                ShowLobby();
            }
            break;
        case OnlineRoom::Stage::Playing:
            if (!boardAsked) {
                // Set before the call, so PlayOnline is asked for once however many frames the
                // stage stays Playing.
                boardAsked = true;
                if (GameManger* manager = GameManger::instance.Get()) {
                    manager->PlayOnline();
                }
            }
            break;
    }
}

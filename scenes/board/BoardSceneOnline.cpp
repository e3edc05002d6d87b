/*
 * Plays an online room's applied actions on the board, one after another, as the board becomes
 * free to show them. Build makes the widgets and the component, SetUp ties the match manager to
 * the room, and Update then runs the rest: Catch copies the room's whole match onto the board, and
 * PlayNext takes single actions from the front of room.applied. The room's replay can be ahead of
 * the board; the queue holds what the board has yet to show. If the board lags too far or cannot
 * play an action, Catch brings it level again.
 */
#include "scenes/board/BoardSceneOnline.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/PlayerInfo.h"
#include "match/online/OnlineRoom.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Scene.h"
#include "platform/engine/ui/ButtonWidget.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"
#include "platform/tween/Tween.h"
#include "scenes/ManagerObjects.h"
#include "scenes/SceneWidgets.h"
#include "scenes/board/BoardSceneAnchor.h"

namespace {

// Any text other than the two known kinds counts as a seat out of play.
SeatKind KindOf(const room::RoomSeat& seat) {
    return seat.kind == "human"      ? SeatKind::Human
           : seat.kind == "computer" ? SeatKind::Computer
                                     : SeatKind::Off;
}

}  // namespace

// Creates the component, the countdown label and the trouble card, both hidden until needed. The
// seats must be in the room's seat order, since SetUp pairs them with choices made in that order.
void BoardSceneOnline::Build(Scene& scene, const std::shared_ptr<const SceneData>& data,
                             const std::vector<Player*>& seats) {
    Assets& assets = scene.GetEngine().GetAssets();
    auto* online = scene.CreateObject("RoomPlay")->AddComponent<BoardSceneOnline>();
    online->seats = seats;
    online->data = data;
    TextLabel* countdown =
        SceneWidgets::AddLabel(scene, "RoomCountdown", nullptr, {0, 0}, {96, 72}, 54);
    countdown->bold = true;
    countdown->outline = true;
    countdown->color = Color::Rgb(255, 96, 72);
    online->countdown = countdown;
    // Countdown later moves this anchor to the die of the seat whose turn it is.
    online->countdownPlace = countdown->Owner()->AddComponent<BoardSceneAnchor>();
    countdown->Owner()->SetActive(false);

    Object* card = SceneWidgets::AddShade(scene, "RoomTroubleCard", nullptr);
    ImageWidget* panel =
        SceneWidgets::AddImage(scene, "RoomTroublePanel", card,
                               assets.LoadSprite(data->game.ui.at("panel")), {0, 0}, {440, 260});
    panel->preserveAspect = false;
    panel->sliceBorder = 56;
    TextLabel* text =
        SceneWidgets::AddLabel(scene, "RoomTroubleText", panel->Owner(), {0, 40}, {380, 110}, 26);
    text->color = Color::Rgb(50, 40, 60);
    online->troubleText = text;
    SceneWidgets::AddButton(scene, "RoomTroubleMenu", panel->Owner(),
                            assets.LoadSprite(data->game.ui.at("button")), {0, -70}, {260, 72},
                            "Main menu", 27)
        ->onClick = [] {
        // The manager is looked up at the click rather than captured, so the button does nothing
        // if it is gone by then.
        if (GameManger* manager = GameManger::instance.Get()) {
            manager->LoadMainScene();
        }
    };
    card->SetActive(false);
    online->troubleCard = card;
}

void BoardSceneOnline::Start() {
    StartRoutine(SetUp());
}

Routine BoardSceneOnline::SetUp() {
    // The setup relies on the seats, dice and squares having run their own start steps.
    co_await NextFrame{};
    GameManger* manager = GameManger::instance.Get();
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    const room::Room* lobby = room.Lobby();
    // Without a lobby or a seat of our own there is nothing to play, so the player is sent back to
    // the main scene. ready stays false, which keeps Update idle meanwhile.
    if (!manager || !lobby || room.Seat() < 0) {
        Log::Error("Online room: the board opened without a room to play");
        if (manager) {
            manager->LoadMainScene();
        }
        co_return;
    }
    manager->onlineRequested = false;
    Assets& assets = GetEngine().GetAssets();
    std::vector<PlayerInfo> choices;
    // The loop below counts the seats afresh, so both totals must start at zero.
    manager->numberOfPlayers = 0;
    manager->numberOfAI = 0;
    for (const room::RoomSeat& seat : lobby->seats) {
        PlayerInfo info;
        info.kind = KindOf(seat);
        if (info.kind != SeatKind::Off) {
            info.playerName = seat.character;
            if (const CharacterData* character = data->game.FindCharacter(seat.character)) {
                info.image = assets.LoadSprite(character->portrait, 256);
            }
            ++(info.kind == SeatKind::Computer ? manager->numberOfAI : manager->numberOfPlayers);
        }
        // Seats that are off are added too, with no name or picture, so that an index in choices
        // stays the room's seat index.
        choices.push_back(std::move(info));
    }
    // A board picture already chosen is kept; otherwise the first board in the data is used.
    if (!manager->board_sprite) {
        manager->board_sprite = assets.LoadSprite(data->game.boards.front().picture);
    }
    // The player's own roll and choice go to the room and do not move the board directly; the
    // board plays what arrives in room.applied. These functions hold a reference to the room, so
    // it must outlive them.
    GameManger::OnlinePlay play;
    play.seat = room.Seat();
    play.roll = [&room] { room.Roll(); };
    play.choose = [&room](int pawn) { room.Choose(pawn); };
    play.Idle = [&room] { return room.applied.empty(); };
    manager->online = std::move(play);
    manager->SetUpOnlineMatch(seats, choices, manager->board_sprite);
    // A room's match is played once: no restart is offered.
    for (const char* restart : {"PauseRestart", "ResultsRestart"}) {
        if (Object* control = GetEngine().FindByName(restart, true)) {
            control->SetActive(false);
        }
    }
    // Comes after SetUpOnlineMatch, so the room is given the board as that call left it.
    room.UseBoard(manager->matchBoard);
    // The computer's seats wait until the board has shown what came before.
    room.boardReady = [&room] {
        // With no manager there is nothing left to show, so an empty queue alone is enough.
        const GameManger* shown = GameManger::instance.Get();
        return room.applied.empty() && (!shown || AtRest(*shown));
    };
    // Set last: until then Update returns at once and cannot touch a match that is half set up.
    ready = true;
}

// Puts the room's present match on the board in one step. It serves the first display, a board
// that lags and one that is stuck. With no replay yet it leaves caught unset, so Update tries
// again next frame.
void BoardSceneOnline::Catch() {
    GameManger* manager = GameManger::instance.Get();
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    const room::RoomReplay* replay = room.Replay();
    if (!manager || !replay) {
        return;
    }
    caught = true;
    // What was applied before the board could show it is shown as it stands, not replayed.
    room.applied.clear();
    manager->ShowOnlineMatch(replay->Match());
    Log::Info("Online room " + room.Code() + ": the board shows the match at action " +
              std::to_string(replay->NextNumber() - 1));
}

// Takes at most one action from the queue. True means the queue moved on; false means it is empty,
// the match is over, or the front action has to wait. Update measures the stuck time from that
// answer. The caller must have checked that a manager exists.
bool BoardSceneOnline::PlayNext() {
    GameManger* manager = GameManger::instance.Get();
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    if (room.applied.empty() || manager->gameOver) {
        return false;
    }
    const room::AppliedAction& step = room.applied.front();
    const room::Action& action = step.action;
    Player* seat = manager->SeatOf(action.seat);
    // Handled before the turn checks, because a drop changes nothing on the board and may arrive
    // during another seat's turn.
    if (action.kind == "drop") {
        Log::Info("Online room: seat " + std::to_string(action.seat + 1) +
                  " is played by the computer from now on");
        room.applied.pop_front();
        return true;
    }
    // The board may still be on an earlier turn than the room, so the action waits until its seat
    // is the current one here too.
    if (!seat || manager->match.current != action.seat) {
        return false;
    }
    if (!AtRest(*manager)) {
        return false;
    }
    if (action.kind == "roll") {
        Dice* die = seat->GetDice();
        if (manager->match.waiting != rules::Waiting::Roll || !die) {
            return false;
        }
        // When more actions than LagLimit are queued, showing them singly would keep the board
        // behind, so it jumps to the room's match.
        if (room.applied.size() > LagLimit) {
            Catch();
            return true;
        }
        // Copied out first, because step refers to the queue's front element and pop_front
        // destroys it.
        const int drawn = step.drawn;
        const int pick = step.pick;
        room.applied.pop_front();
        // The roll runs on over later frames as a routine of the manager, with the face already
        // drawn by the room.
        manager->StartRoutine(die->RollTheDice(drawn, pick));
        return true;
    }
    // Whatever is neither a drop nor a roll is taken as a choice of pawn.
    if (manager->match.waiting != rules::Waiting::Choice) {
        return false;
    }
    if (room.applied.size() > LagLimit) {
        Catch();
        return true;
    }
    Pawn* pawn = manager->PawnOf({action.seat, action.pawn});
    room.applied.pop_front();
    if (!pawn || !pawn->Chosen()) {
        Log::Error("Online room: the board could not play the choice of action " +
                   std::to_string(action.n));
    }
    return true;
}

// Tells whether the board is ready for the next action. No current seat or a finished match counts
// as ready, since nothing more has to settle.
bool BoardSceneOnline::AtRest(const GameManger& manager) {
    Player* seat = manager.SeatOf(manager.match.current);
    if (!seat || manager.gameOver) {
        return true;
    }
    switch (manager.match.waiting) {
        case rules::Waiting::Roll:
            // All three must hold: rolling is allowed, no pawn is still on its way back, and the
            // manager's current player has caught up with the match's current seat.
            return manager.allowRoll && manager.returnsInProgress == 0 &&
                   manager.current_player.Is(seat);
        case rules::Waiting::Choice:
            return seat->state == State::Selection;
        case rules::Waiting::Over:
            return true;
    }
    return true;
}

// Shows the seconds left for a human seat near the end of its turn. It needs an empty queue: only
// then does the board show the same turn as the room's match, which is where the current seat is
// read from.
void BoardSceneOnline::Countdown() {
    GameManger* manager = GameManger::instance.Get();
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    const room::RoomReplay* replay = room.Replay();
    if (!countdown) {
        return;
    }
    const rules::Match* match = replay ? &replay->Match() : nullptr;
    bool shown = false;
    if (match && match->waiting != rules::Waiting::Over && !manager->gameOver &&
        !replay->ComputerPlayed(match->current) && room.applied.empty()) {
        const double waited =
            std::chrono::duration<double>(room.clock() - room.lastApplied).count();
        // Adding 0.999 before the cast rounds up: 4.2 seconds left become 5.199 and show 5, while
        // exactly 4 become 4.999 and show 4. Once the time is used up the result is 0 or less and
        // the label hides.
        const int left = static_cast<int>(OnlineRoom::TurnSeconds - waited + 0.999);
        if (left <= CountdownSeconds && left > 0) {
            shown = true;
            // The text is written when the number changes, not on each frame.
            if (const std::string text = std::to_string(left); countdown->text != text) {
                countdown->text = text;
            }
            if (Player* seat = manager->SeatOf(match->current); seat && countdownPlace) {
                if (Dice* die = seat->GetDice()) {
                    countdownPlace->world = die->Owner()->Position();
                }
            }
        }
    }
    if (countdown->Owner()->ActiveSelf() != shown) {
        countdown->Owner()->SetActive(shown);
    }
}

// Reacts once to a failed room, with troubled as the latch: it shows the reason and starts the
// delayed return to the menu. The delay ignores the time scale, so a paused match leaves as well.
void BoardSceneOnline::Trouble() {
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    if (troubled || room.GetStage() != OnlineRoom::Stage::Failed) {
        return;
    }
    troubled = true;
    if (troubleText) {
        troubleText->text = Tr(room.trouble);
    }
    if (troubleCard) {
        troubleCard->SetActive(true);
    }
    // The board stays as it stood; the menu comes back by itself (local play is untouched).
    Tween::DelayedCall(Owner(), TroubleSeconds, [] {
        if (GameManger* manager = GameManger::instance.Get()) {
            Log::Info("Online room: back to the menu");
            manager->LoadMainScene();
        }
    }).SetIgnoreTimeScale(true);
}

std::string BoardSceneOnline::DiceCheckText(int verified, const std::vector<std::string>& faults) {
    int roll = 0;
    int seat = 0;
    // Just the first fault is read. A text starting "roll 12: seat 3" fills both numbers and makes
    // sscanf return 2, the count of values it converted.
    if (!faults.empty() &&
        std::sscanf(faults.front().c_str(), "roll %d: seat %d", &roll, &seat) == 2) {
        // The whole reason is in the log and the report; the panel names the roll and seat.
        return Tr("Dice check failed: roll {roll}, seat {seat}",
                  {{"roll", std::to_string(roll)}, {"seat", std::to_string(seat)}});
    }
    return Tr("Dice check: all {count} faces verified", {{"count", std::to_string(verified)}});
}

// The order matters. Trouble runs before the manager check, so a failure shows even without a
// match. Catch must succeed before any action is played, and Countdown follows PlayNext so that it
// sees the queue as this frame leaves it.
[[gnu::hot]] void BoardSceneOnline::Update() {
    if (!ready) {
        return;
    }
    GameManger* manager = GameManger::instance.Get();
    OnlineRoom& room = OnlineRoom::Of(GetEngine());
    Trouble();
    if (!manager) {
        return;
    }
    if (!caught) {
        Catch();
    }
    if (caught) {
        // Game time: a paused board waits as long as it is paused.
        if (PlayNext() || room.applied.empty()) {
            // Time adds up only while an action is queued and cannot be played; one that goes
            // through, or an empty queue, starts the count again.
            waiting = 0;
        } else if ((waiting += GetEngine().GetTime().deltaTime) > StuckSeconds) {
            // The board cannot play what the room did: show where the room stands rather than
            // stand still.
            Log::Error(
                "Online room: the board fell out of step with the room; it shows the "
                "room's match as it stands");
            Catch();
            waiting = 0;
        }
    }
    Countdown();
    // The latch keeps the room from being forgotten, and the check from being logged, on each
    // later frame.
    if (manager->gameOver && !ended) {
        ended = true;
        // A finished room is not offered for a rejoin.
        room.Forget();
        if (const room::RoomReplay* replay = room.Replay()) {
            Log::Info(replay->DiceCheckLine());
            if (Object* line = GetEngine().FindByName("ResultsDiceCheck", true)) {
                if (auto* label = line->GetComponent<TextLabel>()) {
                    label->text = DiceCheckText(replay->VerifiedFaces(), replay->DiceFaults());
                    label->rightToLeft = Translator::RightToLeft();
                }
            }
        }
    }
}

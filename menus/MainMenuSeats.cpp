/*
 * Keeps each seat's on/off state and kind in line with the manager's two counts, whose sum is the
 * number of seats taking part. Turning a seat on or off also moves its character through
 * SelectPlayer or DeSelectPlayer, while a change of kind shifts one from one count to the other.
 * The current seat's pulse is started and stopped here as well.
 */
#include "match/GameManger.h"
#include "match/UIPlayer.h"
#include "menus/MainMenu.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/ImageWidget.h"
#include "platform/engine/ui/SwitchWidget.h"
#include "platform/tween/Tween.h"

namespace {

// One leg of the current seat's pulse: up to this scale, then back, without end.
constexpr float pulseScale = 1.2f;
constexpr float pulseSeconds = 1.0f;

// The count of a seat's kind.
int& CountOf(GameManger& manager, const UIPlayer& seat) {
    // Returns a reference so that callers can change the count in place. It follows the seat's
    // kind at the moment of the call.
    return seat.isPlayer ? manager.numberOfPlayers : manager.numberOfAI;
}

}  // namespace

int MainMenu::SeatsOn() const {
    const GameManger* manager = gameManger.Get();
    return manager ? manager->numberOfPlayers + manager->numberOfAI : 0;
}

void MainMenu::ToggleOn(int index) {
    GameManger* manager = gameManger.Get();
    UIPlayer* seat = Seat(index);
    if (!manager || !seat || SeatsOn() == 4 || seat->isActive) {
        return;
    }
    // Must precede SelectPlayer, which ignores a seat that is off.
    seat->isActive = true;
    SelectPlayer(index);
    ++CountOf(*manager, *seat);
}

void MainMenu::ToggleOff(int index) {
    GameManger* manager = gameManger.Get();
    UIPlayer* seat = Seat(index);
    // With three seats on, one may leave; with two, none may.
    if (!manager || !seat || SeatsOn() < 3 || !seat->isActive) {
        return;
    }
    StopAnimatingcurrentPlayer();
    // Cleared before DeSelectPlayer so that its search for a new current seat passes this one
    // over.
    seat->isActive = false;
    DeSelectPlayer(index);
    --CountOf(*manager, *seat);
}

void MainMenu::ToggleONOF(int index) {
    GameManger* manager = gameManger.Get();
    UIPlayer* seat = Seat(index);
    if (!manager || !seat) {
        return;
    }
    seat->isActive = !seat->isActive;
    CountOf(*manager, *seat) += seat->isActive ? 1 : -1;
}

void MainMenu::TogglePlayer() {
    GameManger* manager = gameManger.Get();
    if (!manager || !currentPlayer || currentPlayer->isPlayer) {
        return;
    }
    currentPlayer->isPlayer = true;
    // One count goes up and the other down, so the number of seats on stays the same.
    ++manager->numberOfPlayers;
    --manager->numberOfAI;
}

void MainMenu::ToggleAI() {
    GameManger* manager = gameManger.Get();
    if (!manager || !currentPlayer || !currentPlayer->isPlayer) {
        return;
    }
    currentPlayer->isPlayer = false;
    --manager->numberOfPlayers;
    ++manager->numberOfAI;
}

void MainMenu::ShowKind() {
    if (!currentPlayer) {
        return;
    }
    // Set without notifying, so that showing the kind doesn't trigger the switches' own actions.
    if (player) {
        player->SetIsOnWithoutNotify(currentPlayer->isPlayer);
    }
    if (ai) {
        ai->SetIsOnWithoutNotify(!currentPlayer->isPlayer);
    }
}

void MainMenu::AnimateCurrentPlayer() {
    if (!currentPlayer || !currentPlayer->background) {
        return;
    }
    // A loop count of -1 has no end, so the pulse goes on until StopAnimatingcurrentPlayer kills
    // it.
    Tween::Scale(currentPlayer->background->Owner(), Vec3::One(pulseScale), pulseSeconds)
        .SetEase(Ease::Linear)
        .SetLoops(-1, LoopType::PingPong);
}

// Acts on currentPlayer, so it must run before the mark moves to another seat; otherwise the old
// seat would go on pulsing.
void MainMenu::StopAnimatingcurrentPlayer() {
    if (!currentPlayer || !currentPlayer->background) {
        return;
    }
    Object* pulsing = currentPlayer->background->Owner();
    Tween::Scale(pulsing, Vec3::One(1), 0);
    Tween::KillAll(pulsing);
}

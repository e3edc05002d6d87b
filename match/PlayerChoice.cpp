#include "match/GameManger.h"
#include "match/MatchSound.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/rules/ComputerChoice.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/tween/Tween.h"

// The computer's choice is the rules' one for the seat's level; the seat plays it back: a pawn
// brought out of the base, or the chosen pawn, starts walking on the next frame.
void Player::SelectPawn() {
    if (!isAi) {
        return;
    }
    GameManger* manager = GameManger::instance.Get();
    // An online room's computer seats are played by the room.
    if (!manager || manager->online || SeatNumber() != manager->match.current) {
        return;
    }
    std::vector<int> classes(pawns.size(), -1);
    const int choice = rules::ComputerChoice(manager->matchBoard, manager->match, &classes);
    for (std::size_t p = 0; p < pawns.size(); ++p) {
        if (classes[p] >= 0) {
            pawns[p]->priority = classes[p];
        }
    }
    Pawn* chosen = choice < 0 ? nullptr : pawns[static_cast<std::size_t>(choice)];
    const bool entersHome = chosen && !chosen->isDead && chosen->CanEnterHome();
    if (!chosen || !manager->ApplyChoice(chosen)) {
        manager->NextPlayer();
        return;
    }
    if (manager->TakeEvent(rules::EventKind::BroughtOut)) {
        manager->diceSideThrown = 1;
        chosen->isDead = false;
        alivePawns.push_back(chosen);
        std::erase(deadPawns, chosen);
        Log::Info("Revived a pawn");
    }
    manager->TakeEvent(rules::EventKind::Walked);
    selected_pawn = chosen;
    if (entersHome) {
        RequestSound(player_name, "Home", notMute);
    }
    Tween::Scale(selected_pawn->Owner(), Vec3::One(selected_pawn->player_original_scale), 0);
    state = State::Movement;
    StopHighlight();
}

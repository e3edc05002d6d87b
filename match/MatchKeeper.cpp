#include "match/MatchKeeper.h"

#include "match/GameManger.h"
#include "match/MatchSaveFile.h"
#include "match/MatchSnapshot.h"
#include "match/Player.h"

std::vector<bool> MatchKeeper::RestSignature() const {
    std::vector<bool> signature;
    for (const Player* seat : seats) {
        signature.push_back(seat->notMute);
    }
    if (const GameManger* manager = GameManger::instance.Get()) {
        signature.resize(signature.size() + manager->PendingTurnCalls().size(), true);
    }
    return signature;
}

void MatchKeeper::Update() {
    GameManger* manager = GameManger::instance.Get();
    if (watched.empty()) {
        watched = MatchSnapshot::Watched(seats);
    }
    if (!manager || !MatchSnapshot::AtRest(*manager, seats, watched)) {
        saved = false;
        return;
    }
    std::vector<bool> signature = RestSignature();
    if (saved && signature == savedSignature) {
        return;
    }
    saved = true;
    savedSignature = std::move(signature);
    ++savesAsked;
    // Only the taking of the match is on the frame; its text is made with the write.
    manager->SavedMatch().Write(MatchSnapshot::Capture(*manager, seats, manager->board_index));
}

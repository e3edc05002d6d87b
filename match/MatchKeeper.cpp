#include "match/MatchKeeper.h"

#include "match/GameManger.h"
#include "match/MatchSaveFile.h"
#include "match/MatchSnapshot.h"
#include "match/Player.h"

void MatchKeeper::TakeSignature(RestSignature& out) const {
    out.voices.clear();
    for (const Player* seat : seats) {
        out.voices.push_back(seat->notMute);
    }
    const GameManger* manager = GameManger::instance.Get();
    out.turnCalls = manager ? manager->PendingTurnCallCount() : 0;
}

[[gnu::hot]] void MatchKeeper::Update() {
    GameManger* manager = GameManger::instance.Get();
    if (watched.empty()) {
        watched = MatchSnapshot::Watched(seats);
        squares = MatchSnapshot::Squares(seats);
    }
    if (!manager || !MatchSnapshot::AtRest(*manager, seats, watched)) {
        saved = false;
        return;
    }
    TakeSignature(signature);
    if (saved && signature == savedSignature) {
        return;
    }
    saved = true;
    std::swap(savedSignature, signature);
    ++savesAsked;
    // Only the taking of the match is on the frame; its text is made with the write.
    manager->SavedMatch().Write(
        MatchSnapshot::Capture(*manager, seats, squares, manager->board_index));
}

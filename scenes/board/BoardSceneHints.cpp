#include "scenes/board/BoardSceneHints.h"

#include "match/GameManger.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Object.h"
#include "platform/engine/storage/Settings.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"

// True once the hint is dealt with for this moment: shown now, or shown often enough before.
bool BoardSceneHints::Offer(Hint hint) {
    Settings& settings = GetEngine().GetSettings();
    const int counts = settings.GetInt(SettingsKey, 0);
    const int shown = Count(counts, hint);
    if (shown >= MostShown) {
        return true;
    }
    if (card->ActiveSelf()) {
        // Another hint shows: this one waits for the card.
        return false;
    }
    settings.SetInt(SettingsKey, (counts & ~(3 << (2 * hint))) | ((shown + 1) << (2 * hint)));
    label->text = Tr(Lines[static_cast<std::size_t>(hint)]);
    label->rightToLeft = Translator::RightToLeft();
    card->SetActive(true);
    shownAt = GetEngine().GetTime().time;
    return true;
}

void BoardSceneHints::Update() {
    if (!card || !label) {
        return;
    }
    const double now = GetEngine().GetTime().time;
    if (card->ActiveSelf() && now - shownAt >= ShownSeconds) {
        card->SetActive(false);
    }
    const GameManger* manager = GameManger::instance.Get();
    if (!manager || ended) {
        return;
    }
    if (manager->gameOver) {
        // The first match played to its end: the player knows the game now.
        ended = true;
        GetEngine().GetSettings().SetInt(SettingsKey, 0xff);
        card->SetActive(false);
        return;
    }
    const Player* seat = manager->current_player.Get();
    // Only the turns of seats played on this device get hints (in a room, its own seat).
    if (!seat || seat->isAi || !manager->PlayedHere(seat)) {
        return;
    }
    if (manager->index != turnSeen) {
        turnSeen = manager->index;
        dieOffered = pawnOffered = sixOffered = false;
    }
    if (!dieOffered && manager->allowRoll && seat->state == State::Idle) {
        dieOffered = Offer(TapDie);
    }
    if (!sixOffered && manager->diceSideThrown == 6 && !seat->deadPawns.empty() &&
        seat->state == State::Selection) {
        sixOffered = Offer(SixBringsOut);
    }
    if (!pawnOffered && seat->state == State::Selection) {
        pawnOffered = Offer(TapPawn);
    }
    if (!starOffered && !seat->alivePawns.empty() && seat->state == State::Idle &&
        manager->allowRoll) {
        starOffered = Offer(StarsSafe);
    }
}

/*
 * A tap flips the player's notMute flag, through the match manager if one exists, and the two
 * indicators are then set from that flag.
 */
#include "audio/PlayerTalk.h"

#include "match/GameManger.h"
#include "match/Player.h"
#include "platform/engine/Object.h"

// Only stores the pointers; neither indicator changes until ShowVoice runs.
void PlayerTalk::SetIndicators(Object* talkIndicator, Object* muteIndicator) {
    talk = talkIndicator;
    mute = muteIndicator;
}

void PlayerTalk::ToggleTalk() {
    if (!player) {
        return;
    }
    if (GameManger* manager = GameManger::instance.Get()) {
        manager->SetVoice(player, !player->notMute);
    } else {
        player->notMute = !player->notMute;
    }
    // Must follow the change, since ShowVoice reads notMute afresh.
    ShowVoice();
}

void PlayerTalk::ShowVoice() {
    if (!player) {
        return;
    }
    if (talk) {
        talk->SetActive(player->notMute);
    }
    if (mute) {
        mute->SetActive(!player->notMute);
    }
}

void PlayerTalk::OnTap() {
    // Nothing on the board reacts to taps once the match is over.
    if (GameManger* manager = GameManger::instance.Get(); manager && manager->gameOver) {
        return;
    }
    ToggleTalk();
}

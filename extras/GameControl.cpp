/*
 * Runs a two-player race from static state that callers can read without an instance. Start looks
 * up the texts and tokens by name and records where each token stands; MovePlayer then merely
 * raises a token's moveAllowed. The walking happens in Update, which moves both tokens, stops one
 * whose throw is used up, and then tests for a win. The turn has no variable of its own: it is
 * whichever move text is active, so hiding or showing those texts changes who may move.
 */
#include "extras/GameControl.h"

#include <string>

#include "extras/FollowThePath.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/ui/TextLabel.h"
#include "platform/text/Translator.h"

namespace {

// The object of that name in the running scenes, shown or hidden; logged when it is missing.
Handle<Object> Find(Engine& engine, const char* name) {
    Object* found = engine.FindByName(name, true);
    if (!found) {
        Log::Error(std::string("GameControl: the race has no object named \"") + name + "\"");
        return {};
    }
    return found->GetHandle();
}

FollowThePath* PathOf(const Handle<Object>& token) {
    return token ? token->GetComponent<FollowThePath>() : nullptr;
}

void ShowWinner(Object& text, const char* line) {
    text.SetActive(true);
    auto* label = text.GetComponent<TextLabel>();
    // Update calls this in each frame after a win, so comparing with the translated line keeps the
    // log to one entry.
    if (label && label->text != Tr(line)) {
        label->text = Tr(line);
        Log::Info(std::string("Race: ") + line);
    }
}

}  // namespace

void GameControl::MovePlayer(int playerToMove) {
    if (playerToMove != 1 && playerToMove != 2) {
        return;
    }
    if (FollowThePath* token = Token(playerToMove)) {
        token->moveAllowed = true;
    }
}

FollowThePath* GameControl::Token(int player) {
    if (player == 1) {
        return PathOf(player1);
    }
    return player == 2 ? PathOf(player2) : nullptr;
}

bool GameControl::AnyTokenWalking() {
    for (int player : {1, 2}) {
        if (const FollowThePath* token = Token(player); token && token->moveAllowed) {
            return true;
        }
    }
    return false;
}

// Player 1's text is tested first, so 1 is the answer if both texts show.
int GameControl::PlayerToMove() {
    if (player1MoveText && player1MoveText->ActiveSelf()) {
        return 1;
    }
    return player2MoveText && player2MoveText->ActiveSelf() ? 2 : 0;
}

void GameControl::Start() {
    Engine& engine = GetEngine();
    whoWinsTextShadow = Find(engine, "WhoWinsText");
    player1MoveText = Find(engine, "Player1MoveText");
    player2MoveText = Find(engine, "Player2MoveText");
    player1 = Find(engine, "Player1");
    player2 = Find(engine, "Player2");
    // Every race starts clean, however often the race is entered in a run: each move counts
    // from the waypoint its token starts on.
    diceSideThrown = 0;
    gameOver = false;
    int* startWaypoints[] = {&player1StartWaypoint, &player2StartWaypoint};
    for (int player : {1, 2}) {
        FollowThePath* token = Token(player);
        *startWaypoints[player - 1] = token ? token->waypointIndex : 0;
        if (token) {
            token->moveAllowed = false;
            // The token's own update would otherwise add a second walk to the one Update makes.
            token->walksOnItsOwn = false;
        }
    }
    if (whoWinsTextShadow) {
        whoWinsTextShadow->SetActive(false);
    }
    if (player1MoveText) {
        player1MoveText->SetActive(true);
    }
    if (player2MoveText) {
        player2MoveText->SetActive(false);
    }
}

void GameControl::Update() {
    FollowThePath* token1 = Token(1);
    FollowThePath* token2 = Token(2);
    // The walks come first, so that a token is stopped in the frame it reaches its waypoint
    // and never steps on toward the next one.
    const float seconds = GetEngine().GetTime().deltaTime;
    for (FollowThePath* token : {token1, token2}) {
        if (token) {
            token->Walk(seconds);
        }
    }
    if (!token1 || !token2 || !whoWinsTextShadow || !player1MoveText || !player2MoveText) {
        return;
    }
    StopWhenThrowUsed(1, *token1, player1StartWaypoint, *player1MoveText, *player2MoveText);
    StopWhenThrowUsed(2, *token2, player2StartWaypoint, *player2MoveText, *player1MoveText);
    // The index equals the count once the last waypoint is reached: with 10 waypoints, arriving on
    // number 9 makes it 10. A throw larger than the remaining distance therefore wins too.
    if (token1->waypointIndex == static_cast<int>(token1->waypoints.size())) {
        ShowWinner(*whoWinsTextShadow, "Player 1 Wins");
        gameOver = true;
    }
    if (token2->waypointIndex == static_cast<int>(token2->waypoints.size())) {
        ShowWinner(*whoWinsTextShadow, "Player 2 Wins");
        // Must follow the stop checks: when the winning throw is used up exactly, they have just
        // shown player 1's text again.
        player1MoveText->SetActive(false);
        player2MoveText->SetActive(false);
        gameOver = true;
    }
}

void GameControl::StopWhenThrowUsed(int player, FollowThePath& token, int& startWaypoint,
                                    Object& ownText, Object& otherText) {
    // waypointIndex is the waypoint ahead, hence the strict comparison. From start 0 with a throw
    // of 3, reaching waypoint 3 makes the index 4, and 4 > 3 stops the token with 3 as its new
    // start. It then rests at start + 1, so the other player's throw of 1 or more does not trigger
    // this again.
    if (token.waypointIndex > startWaypoint + diceSideThrown) {
        const bool wasWalking = token.moveAllowed;
        token.moveAllowed = false;
        ownText.SetActive(false);
        otherText.SetActive(true);
        startWaypoint = token.waypointIndex - 1;
        if (wasWalking) {
            Log::Info("Race: Player " + std::to_string(player) + " stops on waypoint " +
                      std::to_string(startWaypoint));
        }
    }
}

/*
 * Readies the scene for a local match and holds the steps that online and resumed matches share
 * with it. The choices are first paired with the board's seats, and a pairing that leaves no seat
 * in play ends the set-up there. After BeginMatch the opening seat is read from the match, shown
 * as the one to move and, if a computer holds it, set rolling.
 */
#include "match/GameManger.h"

#include <cstddef>

#include "match/Dice.h"
#include "match/MatchSaveFile.h"
#include "match/Player.h"
#include "match/SeatControl.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"

namespace {

// A seat out of play shows only its blank portrait: its die and its seat controls (the voice
// toggle) go out of sight.
void HideSeatControls(Player& seat) {
    for (Object* child : seat.Owner()->Children()) {
        if (child->GetComponent<Dice>() || child->GetComponent<SeatControl>()) {
            child->SetActive(false);
        }
    }
}

}  // namespace

void GameManger::SetUpMatch(const std::vector<Player*>& seats,
                            const std::vector<PlayerInfo>& choices, SpritePtr boardPicture) {
    ResetMatchState();
    // A local match: no room plays it.
    online.reset();
    // A new match: the one saved before it is not resumed any more.
    SavedMatch().Remove();
    allowRoll = true;
    if (!PairSeats(seats, choices)) {
        return;
    }
    BeginMatch(seats);
    // The rules' current seat is a position in seating, so this waits until BeginMatch has run.
    current_player = seating[static_cast<std::size_t>(match.current)];
    Player* first = current_player.Get();
    if (first->turn_indicator) {
        first->turn_indicator->SetActive(true);
    }
    // A computer's die has its tap area switched off by PairSeats, so an opening computer seat
    // needs its roll started from here.
    if (ComputerRollsNow()) {
        if (Dice* die = first->GetDice()) {
            StartRoutine(die->RollTheDice());
        }
    }
    FindResultsPanel();
    PaintBoard(std::move(boardPicture));
    ranks.clear();
}

bool GameManger::PairSeats(const std::vector<Player*>& seats,
                           const std::vector<PlayerInfo>& choices) {
    players.clear();
    for (Player* seat : seats) {
        players.push_back(seat->HandleAs<Player>());
    }
    playersInfo.clear();
    std::size_t removed = 0;
    for (std::size_t i = 0; i < choices.size(); ++i) {
        const PlayerInfo& choice = choices[i];
        // Choices that are off are kept too, so a position in playersInfo is not a position in
        // players.
        playersInfo.push_back(choice);
        if (i - removed >= players.size()) {
            Log::Error("Match setup: no seat left for choice " + std::to_string(i));
            break;
        }
        // The index relies on RemovePlayer taking the seat out of players, which moves later seats
        // down by one. With the choices human, off, computer, the third has i = 2 and removed = 1
        // and so gets players[1], the board's third seat.
        Player* seat = players[i - removed].Get();
        if (choice.kind != SeatKind::Off) {
            seat->player_name = choice.playerName;
            if (seat->image) {
                seat->image->sprite = choice.image;
            }
            seat->isAi = choice.kind == SeatKind::Computer;
            seat->level = choice.level;
            if (Dice* die = seat->GetDice()) {
                if (auto* tapArea = die->Owner()->GetComponent<BoxCollider2D>()) {
                    tapArea->enabled = !seat->isAi;
                }
            }
        } else {
            seat->RemovePlayer();
            HideSeatControls(*seat);
            ++removed;
        }
    }
    if (players.empty()) {
        Log::Error("Match setup: no seat is in play");
        return false;
    }
    return true;
}

// EndMatch shows the panel through this handle. Without a tagged holder or a first child,
// gameOverMenu keeps the value it had.
void GameManger::FindResultsPanel() {
    if (Object* holder = GetEngine().FindWithTag("gameover")) {
        if (Object* panel = holder->Child(0)) {
            gameOverMenu = panel->GetHandle();
        }
    }
}

// A null picture leaves the board with the sprite it already shows.
void GameManger::PaintBoard(SpritePtr boardPicture) {
    if (Object* board = GetEngine().FindWithTag("board")) {
        if (auto* picture = board->GetComponent<SpriteRenderer>(); picture && boardPicture) {
            picture->sprite = std::move(boardPicture);
        }
    }
}

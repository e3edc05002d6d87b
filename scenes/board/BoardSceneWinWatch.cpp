/*
 * Compares the length of the match manager's ranking with the length seen last, and handles each
 * new entry once. A human finisher gets a banner, with an action to play the match to its end when
 * the players still listed are all computers.
 */
#include "scenes/board/BoardSceneWinWatch.h"

#include <algorithm>

#include "match/CharacterNames.h"
#include "match/GameManger.h"
#include "match/Player.h"
#include "platform/engine/Engine.h"
#include "platform/engine/SpriteRenderer.h"
#include "scenes/WinBanner.h"
#include "scenes/board/BoardSceneMatchEnd.h"
#include "scenes/board/BoardSceneSkipAhead.h"

[[gnu::hot]] void BoardSceneWinWatch::Update() {
    GameManger* manager = GameManger::instance.Get();
    if (!manager || !banner || manager->ranks.size() == ranksSeen) {
        return;
    }
    const std::size_t from = ranksSeen;
    ranksSeen = manager->ranks.size();
    // When the ranking has become shorter this loop runs zero times, and only the remembered
    // length changes.
    for (std::size_t k = from; k < ranksSeen; ++k) {
        const Player* seat = manager->ranks[k].Get();
        // The seat ranked last when the match ends has not finished: no banner for it.
        const bool last = manager->gameOver && k + 1 == ranksSeen && k > 0;
        // With four ranks and the game over, k = 3 is skipped; a lone entry at k = 0 is not
        // treated as last.
        if (!seat || seat->isAi || last) {
            continue;
        }
        SpritePtr portrait = seat->image ? seat->image->sprite : nullptr;
        const std::string name =
            CharacterNames::DisplayName(seat->player_name).value_or(seat->player_name);
        const std::string line = BoardSceneMatchEnd::WinnerLine(name, k);
        // An online room's match plays on at the room's pace: it cannot be played ahead.
        const bool computersLeft =
            !manager->online && !manager->gameOver && !manager->players.empty() &&
            std::all_of(manager->players.begin(), manager->players.end(),
                        [](const Handle<Player>& p) { return p.Get() && p.Get()->isAi; });
        // An empty player list is ruled out above because all_of is true for it.
        if (computersLeft) {
            banner->Show(portrait, line,
                         [&engine = GetEngine()] { BoardSceneSkipAhead::PlayToTheEnd(engine); });
        } else {
            banner->Show(portrait, line);
        }
    }
}

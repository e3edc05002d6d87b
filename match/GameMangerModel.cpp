/*
 * Ties the rules' numeric match state to the pawns, squares and seats of the board scene. Starting
 * a match numbers the seats and squares and builds a fresh rules state from them; showing a match
 * goes the other way and writes that state over the scene. Rolls and choices go to the rules
 * first, and the events they report are queued so that they can be taken one at a time, in order.
 * Seat numbers are positions in the seating list and pawn numbers are positions in a seat's pawn
 * list, so both must be filled before numbers and objects can be converted.
 */
#include <algorithm>
#include <cstdint>
#include <set>
#include <string>

#include "match/Dice.h"
#include "match/GameManger.h"
#include "match/Pawn.h"
#include "match/Player.h"
#include "match/Point.h"
#include "match/rules/EasyChoice.h"
#include "match/rules/MatchRules.h"
#include "platform/engine/BoxCollider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Object.h"
#include "platform/engine/Random.h"
#include "platform/engine/SpriteRenderer.h"

namespace {

// The board's squares numbered as the rules number them: in the order the seats' routes
// first reach them, seat by seat. A route entry without a square gets a number of its own.
std::vector<Point*> SquaresOf(const std::vector<Player*>& seats,
                              std::vector<std::vector<int>>* routes = nullptr) {
    // With routes A, B, C and then B, D, the squares are A, B, C, D and the routes become 0, 1, 2
    // and 1, 3.
    std::vector<Point*> squares;
    for (const Player* seat : seats) {
        std::vector<int> route;
        for (Object* waypoint : seat->waypoints) {
            Point* point = waypoint ? waypoint->GetComponent<Point>() : nullptr;
            // A missing point skips the search, so two gaps never share a number even though both
            // are stored as null.
            auto found = point ? std::find(squares.begin(), squares.end(), point) : squares.end();
            if (found == squares.end()) {
                squares.push_back(point);
                // Adding to the vector may move its storage, so the iterator is taken again from
                // the new end.
                found = squares.end() - 1;
            }
            route.push_back(static_cast<int>(found - squares.begin()));
        }
        if (routes) {
            routes->push_back(std::move(route));
        }
    }
    return squares;
}

// The match's own seed for its easy seats: a hash of the random generator's state as the
// match starts (read, never drawn from, so the dice stay as they were), the same on every
// platform for the same state.
int SeedOf(const std::string& state) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const char c : state) {
        // Plain char is signed on some platforms and unsigned on others; without the cast, bytes
        // above 127 would hash differently.
        hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
    }
    // The mask clears the sign bit, so the seed is never negative.
    return static_cast<int>(rules::MixBits(hash) & 0x7fffffff);
}

// Keeps the order of the numbers. They are used as indexes without a check, so each must be a
// valid position in the seat's pawns.
std::vector<Pawn*> PawnsOf(const Player& seat, const std::vector<int>& numbers) {
    std::vector<Pawn*> out;
    for (int p : numbers) {
        out.push_back(seat.pawns[static_cast<std::size_t>(p)]);
    }
    return out;
}

}  // namespace

// Expects the players list, the turn index and the house rules to be set already, since the new
// match is built from them. The order of the seats given here fixes the seat and square numbers
// for the whole match.
void GameManger::BeginMatch(const std::vector<Player*>& seats) {
    seating.clear();
    matchBoard = {};
    std::vector<std::vector<int>> routes;
    const std::vector<Point*> squares = SquaresOf(seats, &routes);
    std::vector<rules::SeatState> chosen;
    for (std::size_t s = 0; s < seats.size(); ++s) {
        Player* seat = seats[s];
        seating.push_back(seat->HandleAs<Player>());
        // The order of this list gives the pawns their numbers. It is filled only when empty,
        // because the dead list is rewritten as the match is shown and could not keep the numbers
        // stable.
        if (seat->pawns.empty()) {
            seat->pawns = seat->deadPawns;
        }
        const Dice* die = seat->GetDice();
        matchBoard.seats.push_back(
            {std::move(routes[s]), static_cast<int>(seat->pawns.size()), die ? die->SixMax : 3});
        // Every seat of the board gets an entry, even one nobody plays, so that seat numbers match
        // positions on the board; seats outside the players list are marked Off.
        const bool inPlay = std::any_of(players.begin(), players.end(),
                                        [seat](const Handle<Player>& h) { return h.Is(seat); });
        rules::SeatState state;
        state.kind = !inPlay ? SeatKind::Off : seat->isAi ? SeatKind::Computer : SeatKind::Human;
        state.level = seat->level;
        state.character = inPlay ? seat->player_name : "";
        state.voice = seat->notMute;
        chosen.push_back(std::move(state));
    }
    // Runs parallel to the square numbers; a route entry without a square counts as not safe.
    for (const Point* square : squares) {
        matchBoard.safe.push_back(square && square->isPointSafe);
    }
    // The seed and the house rules are set after this assignment, which replaces the whole match.
    match = rules::NewMatch(matchBoard, chosen, index);
    match.seed = SeedOf(GetEngine().GetRandom().State());
    match.rules = houseRules;
    playback.clear();
}

// Rebuilds the scene from the match alone, without changing the match, so earlier positions,
// highlights and queued events do not matter.
void GameManger::ShowMatch() {
    std::vector<Player*> seats;
    for (const Handle<Player>& seat : seating) {
        seats.push_back(seat.Get());
    }
    // Checked before anything is changed, and before the squares are numbered, which reads through
    // every seat pointer.
    if (seats.size() != match.seats.size() ||
        std::find(seats.begin(), seats.end(), nullptr) != seats.end()) {
        Log::Error("The match cannot be shown: its seats are not on this board");
        return;
    }
    const std::vector<Point*> squares = SquaresOf(seats);
    players.clear();
    numberOfPlayers = 0;
    numberOfAI = 0;
    for (int s : match.players) {
        players.push_back(seating[static_cast<std::size_t>(s)]);
        // The conditional picks which counter is incremented: computer seats go to one, all others
        // to the other.
        ++(match.seats[static_cast<std::size_t>(s)].kind == SeatKind::Computer ? numberOfAI
                                                                               : numberOfPlayers);
    }
    ranks.clear();
    for (int s : match.ranks) {
        ranks.push_back(seating[static_cast<std::size_t>(s)]);
    }
    index = match.index;
    current_player = seating[static_cast<std::size_t>(match.current)];
    diceSideThrown = match.die;
    allowRoll = match.waiting == rules::Waiting::Roll;
    // Set before the seats are handled below, because the turn indicators stay off once the match
    // is over.
    gameOver = match.waiting == rules::Waiting::Over;
    playback.clear();
    for (Point* square : squares) {
        if (square) {
            // The pawns are added again further down; without this they would be listed twice.
            square->playersInPoint.clear();
            square->players_count = 0;
        }
    }
    for (std::size_t s = 0; s < seats.size(); ++s) {
        Player& seat = *seats[s];
        const rules::SeatState& state = match.seats[s];
        const bool moving = static_cast<int>(s) == match.current;
        seat.stats = state.stats;
        seat.hasNextTurn = state.extraRoll;
        seat.selected_pawn = nullptr;
        seat.state =
            moving && match.waiting == rules::Waiting::Choice ? State::Selection : State::Idle;
        seat.isAi = state.kind == SeatKind::Computer;
        seat.level = state.level;
        seat.notMute = state.voice;
        if (seat.turn_indicator) {
            seat.turn_indicator->SetActive(moving && !gameOver);
        }
        if (Dice* die = seat.GetDice()) {
            die->sixCounter = state.sixCounter;
        }
        // A seat out of play keeps its pawns and their lists as they are.
        if (!state.InPlay()) {
            continue;
        }
        seat.deadPawns = PawnsOf(seat, state.base);
        seat.alivePawns = PawnsOf(seat, state.track);
        for (std::size_t p = 0; p < seat.pawns.size() && p < state.at.size(); ++p) {
            Pawn& pawn = *seat.pawns[p];
            const int at = state.at[p];
            // The value -1 means the pawn is in its base, so its next waypoint is 0; a pawn at 5
            // goes on to 6.
            pawn.start_index = at;
            pawn.isDead = at == -1;
            pawn.nextWaypointIndex = at + 1;
            pawn.canMove = true;
            if (pawn.highlight) {
                pawn.highlight->SetActive(false);
            }
            if (pawn.uniqueHiglight) {
                pawn.uniqueHiglight->SetActive(false);
            }
            Object* body = pawn.Owner();
            const bool onTrack =
                std::find(state.track.begin(), state.track.end(), p) != state.track.end();
            // A base pawn without a home point stays where it is.
            const Vec3 spot = at == -1
                                  ? (pawn.homePoint ? pawn.homePoint->Position() : body->Position())
                                  : seat.waypoints[static_cast<std::size_t>(at)]->Position();
            body->SetPosition(spot);
            body->localScale = Vec3::One(pawn.player_original_scale);
            if (pawn.movePoint) {
                pawn.movePoint->SetPosition(spot);
            }
            if (auto* tapArea = body->GetComponent<BoxCollider2D>()) {
                // Base pawns can be tapped in every seat in play, track pawns only in the seat to
                // move. A pawn in neither group cannot be tapped.
                tapArea->enabled = at == -1 || (onTrack && moving);
            }
        }
    }
    // Relies on the squares being numbered here exactly as when the match began, which needs the
    // same seats in the same order.
    for (std::size_t k = 0; k < match.squares.size() && k < squares.size(); ++k) {
        Point* square = squares[k];
        if (!square || match.squares[k].empty()) {
            continue;
        }
        // Counts colours, not pawns: two red pawns and one green give 2.
        std::set<PlayersColors> colours;
        for (const rules::PawnRef& ref : match.squares[k]) {
            Pawn* pawn = PawnOf(ref);
            square->playersInPoint.push_back(pawn);
            colours.insert(pawn->player->player_color);
        }
        square->players_count = static_cast<int>(colours.size());
        square->AfterSelectFitInPoint();
    }
    for (std::size_t k = 0; k < ranks.size(); ++k) {
        Player* seat = ranks[k].Get();
        if (seat && seat->rankIcon) {
            // With more ranked seats than icons, the extra seats keep their present sprite but are
            // still shown.
            if (k < ranksIcons.size()) {
                seat->rankIcon->sprite = ranksIcons[k];
            }
            seat->rankIcon->Owner()->SetActive(true);
        }
    }
    // Comes last because the loop over the seats switches every highlight off. Base pawns are lit
    // only on a six.
    if (Player* mover = current_player.Get(); mover && mover->state == State::Selection) {
        if (diceSideThrown == 6) {
            mover->HightLightDeadPawns();
        }
        mover->HighlightAlivePawns();
    }
}

// In an online match this is false even for a computer seat.
bool GameManger::ComputerRollsNow() const {
    const Player* seat = current_player.Get();
    return !online && seat && seat->isAi && !gameOver && allowRoll &&
           match.waiting == rules::Waiting::Roll;
}

// If the rules refuse the roll, the queue is left alone and the listener is not called.
bool GameManger::ApplyRoll(int drawn, bool guarantee, int pick) {
    rules::MatchEvents events;
    if (!rules::Roll(matchBoard, match, drawn, guarantee, pick, events)) {
        return false;
    }
    // Replaces the queue, so events of an earlier move that were not taken are dropped. It is
    // filled before the listener runs.
    playback.assign(events.begin(), events.end());
    if (onRules) {
        onRules(events);
    }
    return true;
}

bool GameManger::ApplyChoice(const Pawn* pawn) {
    rules::MatchEvents events;
    const rules::PawnRef ref = RefOf(pawn);
    // A null pawn or one from an unknown seat has seat -1, so it is turned down here before the
    // rules are asked.
    if (ref.seat != match.current || !rules::Choose(matchBoard, match, ref.pawn, events)) {
        return false;
    }
    playback.assign(events.begin(), events.end());
    if (onRules) {
        onRules(events);
    }
    return true;
}

// Looks only at the front of the queue. An event of another kind stays there, so callers must ask
// for the kinds in the order they happened.
std::optional<rules::MatchEvent> GameManger::TakeEvent(rules::EventKind kind) {
    if (playback.empty() || playback.front().kind != kind) {
        return std::nullopt;
    }
    rules::MatchEvent event = playback.front();
    playback.pop_front();
    return event;
}

// Gives null both for a number out of range and for a seat whose object has gone.
Player* GameManger::SeatOf(int seat) const {
    if (seat < 0 || seat >= static_cast<int>(seating.size())) {
        return nullptr;
    }
    return seating[static_cast<std::size_t>(seat)].Get();
}

Pawn* GameManger::PawnOf(rules::PawnRef pawn) const {
    const Player* seat = SeatOf(pawn.seat);
    if (!seat || pawn.pawn < 0 || pawn.pawn >= static_cast<int>(seat->pawns.size())) {
        return nullptr;
    }
    return seat->pawns[static_cast<std::size_t>(pawn.pawn)];
}

int GameManger::SeatNumber(const Player* seat) const {
    for (std::size_t s = 0; s < seating.size(); ++s) {
        if (seat && seating[s].Is(seat)) {
            return static_cast<int>(s);
        }
    }
    return -1;
}

bool GameManger::PlayedHere(const Player* seat) const {
    return !online || SeatNumber(seat) == online->seat;
}

// The reverse of PawnOf. An unknown seat gives -1 for both numbers; a pawn missing from its seat's
// list keeps the seat number and gets pawn -1.
rules::PawnRef GameManger::RefOf(const Pawn* pawn) const {
    const int seat = pawn ? SeatNumber(pawn->player) : -1;
    if (seat < 0) {
        return {-1, -1};
    }
    const auto& pawns = pawn->player->pawns;
    const auto found = std::find(pawns.begin(), pawns.end(), pawn);
    return {seat, found == pawns.end() ? -1 : static_cast<int>(found - pawns.begin())};
}

void GameManger::SetVoice(Player* seat, bool on) {
    seat->notMute = on;
    if (const int s = SeatNumber(seat); s >= 0 && s < static_cast<int>(match.seats.size())) {
        // Stored in the match as well, since showing the match copies the voice setting back over
        // the seat and would otherwise undo the change.
        match.seats[static_cast<std::size_t>(s)].voice = on;
    }
}
